// The data folder, the master copy and the settings read from it.
#include "ShellDbFixture.h"

#include "DataFiles.h"
#include "FileRoutines.h"
#include "HLError.h"
#include "DatabaseCatalog.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "DatabaseSetup.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"

#include "Catalog.h"
#include "Recordset.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace {

// Runs `read` on a read-only connection to `file` (the build's master must not be written).
template <typename Read>
auto readOnly(const QString &file, Read read)
{
    // The counter gives each call its own connection name; adding a connection under a name in use
    // would replace the existing one.
    static int n = 0;
    const QString name = QString("startup_ro_%1").arg(++n);
    // The result type is whatever `read` returns, default-constructed, so a file that cannot be
    // opened gives an empty list or string. It must be a plain value, not a query that still needs
    // the connection.
    decltype(read(std::declval<QSqlDatabase &>())) result;
    {
        // The handle lives in an inner block so that it is gone before removeDatabase runs; Qt
        // warns that a connection is still in use when a handle to it remains.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open())
            result = read(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Every table's definition and rows, one line each, in a fixed order.
QStringList contentOf(const QString &file)
{
    return readOnly(file, [](QSqlDatabase &db) {
        QStringList lines, tables;
        QSqlQuery q(db);
        // Sorting by name makes two files comparable even if their tables were created in a
        // different order.
        q.exec("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (q.next()) {
            tables << q.value(0).toString();
            lines << q.value(0).toString() + ": " + q.value(1).toString();
        }
        // The definitions of all tables come first in the list, then the rows table by table in
        // rowid order, so a difference in either one shows up in a single list comparison.
        for (const QString &table : tables) {
            QSqlQuery rows(db);
            rows.exec(QString("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            while (rows.next()) {
                QStringList values;
                // Null is written as a marker so that it does not compare equal to an empty text.
                for (int i = 0; i < rows.record().count(); ++i)
                    values << (rows.value(i).isNull() ? QString("<null>") : rows.value(i).toString());
                lines << table + "| " + values.join('|');
            }
        }
        return lines;
    });
}

QString integrityOf(const QString &file)
{
    return readOnly(file, [](QSqlDatabase &db) {
        QSqlQuery q(db);
        // SQLite answers a sound file with the single row "ok" and a damaged one with rows
        // describing the problems, of which the first is returned. A file that cannot be opened
        // gives an empty string instead of "unreadable".
        return q.exec("PRAGMA integrity_check") && q.next() ? q.value(0).toString() : QString("unreadable");
    });
}

} // namespace

class StartupTest : public ShellDbFixture {};

TEST_F(StartupTest, MasterCopyIsMadeAfreshAndDeletedAtClose)
{
    startUp();
    const QString copy = QDir(mdbs).filePath("tempmaster.mdb");
    EXPECT_TRUE(QFile::exists(copy));
    // DatabasePath carries a trailing slash while AppPath and HomePath do not; code that joins
    // file names to them depends on this.
    EXPECT_EQ(DatabasePath, mdbs + "/");
    EXPECT_EQ(AppPath, programFolder);
    EXPECT_EQ(HomePath, programFolder);
    EXPECT_FALSE(DatabaseFolderChosen);
    EXPECT_TRUE(TempMasterConnection.isOpen());
    EXPECT_EQ(QFileInfo(TempMasterConnection.filePath()).fileName(), "tempmaster.mdb");
    EXPECT_EQ(HelpFile, QDir(programFolder).filePath("HLHELP/tavrin-en.qch"));
    EXPECT_TRUE(AbstractLoading);
    EXPECT_FALSE(AbstractOpen);
    shutDown();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(copy + "-wal"));
    // The master itself is never written.
    QFile built(builtMaster()), ours(QDir(mdbs).filePath("MASTER.MDB"));
    // The comparison is by bytes, not by rows, so a change to the file header, such as another
    // journal mode, would fail the test too.
    ASSERT_TRUE(built.open(QIODevice::ReadOnly) && ours.open(QIODevice::ReadOnly));
    EXPECT_EQ(built.readAll(), ours.readAll());
}

TEST_F(StartupTest, MissingMasterInTheProgramFolderAsksForTheFolderFirst)
{
    QFile::remove(QDir(mdbs).filePath("MASTER.MDB"));
    const QString data = makeFolder("data", true);
    // One answer is queued on purpose: a second question would find the queue empty, count as
    // Cancel and end the program.
    folderDialog.answers << data;
    SetupDatabases();
    EXPECT_EQ(folderDialog.asked, 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << "the dialog comes before any message";
    EXPECT_TRUE(DatabaseFolderChosen);
    EXPECT_EQ(FolderSelectMode, "DB");
    EXPECT_EQ(DatabasePath, data + "/");
    EXPECT_EQ(HomePath, data) << "a folder other than the program's MDBS becomes HomePath";
    EXPECT_TRUE(FileExists(data + "/TAVRIN.MDB"));
}

TEST_F(StartupTest, AFolderWithoutMasterIsRefusedUntilOneWithMasterIsChosen)
{
    QFile::remove(QDir(mdbs).filePath("MASTER.MDB"));
    const QString empty = makeFolder("empty", false);
    const QString data = makeFolder("data", true);
    // The empty folder is chosen twice, so the three questions give two refusals, and the third
    // answer is accepted without a message.
    folderDialog.answers << empty << empty << data;
    SetupDatabases();
    EXPECT_EQ(folderDialog.asked, 3);
    ASSERT_EQ(messages.shown().size(), 2);
    for (const auto &shown : messages.shown()) {
        EXPECT_EQ(shown.text, TextByNumber(1713));
        EXPECT_EQ(shown.buttons(), MsgStyle::OKOnly);
    }
    EXPECT_EQ(DatabasePath, data + "/");
    EXPECT_TRUE(snapshot(empty).isEmpty()) << "nothing is written into a refused folder";
}

TEST_F(StartupTest, CancellingTheFolderQuestionEndsTheProgram)
{
    QFile::remove(QDir(mdbs).filePath("MASTER.MDB"));
    // No answer was queued, so the scripted dialog returns an empty string, which stands for
    // Cancel.
    EXPECT_THROW(SetupDatabases(), ProgramEnd);
    EXPECT_EQ(folderDialog.asked, 1);
}

TEST_F(StartupTest, TheFolderQuestionSetsTheDataFolderAndHome)
{
    struct Case {
        QString chosen;
        QString home;
    };
    // This folder has no master, which does not matter here: AskDatabaseFolder is called by itself
    // and the checks concern the paths it sets.
    const QString data = makeFolder("data", false);
    const QList<Case> cases = {
        {mdbs, programFolder},
        {mdbs + "/", programFolder},
        {programFolder + "/mdbs", programFolder}, // compared without regard to case
        {data, data},
    };
    for (const Case &c : cases) {
        folderDialog.answers << c.chosen;
        AskDatabaseFolder();
        EXPECT_EQ(HomePath, c.home) << c.chosen.toStdString();
        // cleanPath drops a trailing slash and one is then added, so "<program>/MDBS" and
        // "<program>/MDBS/" both give DatabasePath "<program>/MDBS/" and DefaultDbFolder
        // "<program>/MDBS". The spelling chosen is kept: "<program>/mdbs" stays in lower case
        // although it is recognised as the program's own folder.
        EXPECT_EQ(DatabasePath, QDir::cleanPath(c.chosen) + "/") << c.chosen.toStdString();
        EXPECT_EQ(DefaultDbFolder, QDir::cleanPath(c.chosen));
    }
}

TEST_F(StartupTest, AMasterInUseIsRefusedOnceAndAFailureAfterTheQuestionRestartsOnce)
{
    // An empty MASTER.LDB beside the master is enough to have it taken as in use; no process needs
    // to hold the file.
    QFile ldb(QDir(mdbs).filePath("MASTER.LDB"));
    ASSERT_TRUE(ldb.open(QIODevice::WriteOnly));
    ldb.close();
    // The path chosen after the in-use message is a file, no folder: the
    // master cannot be put there (said), its copy fails, and the restart asks
    // again from the master test.
    const QString noMaster = QDir(root.path()).filePath("nomaster");
    QFile notAFolder(noMaster);
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString data = makeFolder("data", true);
    folderDialog.answers << noMaster << data;
    SetupDatabases();
    // Two answers lead to three messages. The lock gives the in-use message and the first
    // question; the path chosen there gives text 1963, as the master cannot be put into a file.
    // After the restart that path has no master, which gives text 1713 and the second question,
    // and `data` ends the sequence.
    ASSERT_EQ(messages.shown().size(), 3);
    EXPECT_EQ(messages.shown()[0].text, "Database in use; select another database or cancel");
    EXPECT_TRUE(messages.shown()[1].text.startsWith(TextByNumber(1963)));
    EXPECT_EQ(messages.shown()[2].text, TextByNumber(1713));
    EXPECT_EQ(DatabasePath, data + "/");
    EXPECT_TRUE(TempMasterConnection.isOpen());
}

TEST_F(StartupTest, AFailureBeforeAnyQuestionReachesTheCaller)
{
    QFile master(QDir(mdbs).filePath("MASTER.MDB"));
    ASSERT_TRUE(master.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file exists, so no folder question is due, but 8192 bytes of 'x' are no SQLite database
    // and it cannot be opened. With no question asked beforehand there is no restart either, and
    // the error leaves SetupDatabases.
    master.write(QByteArray(8192, 'x'));
    master.close();
    EXPECT_THROW(SetupDatabases(), hl::HLError) << "the connection manager reports the failed open";
    EXPECT_EQ(folderDialog.asked, 0);
    EXPECT_FALSE(FileExists(mdbs + "/TAVRIN.MDB"));
}

// Rebuilds a table of the program's master without NOT NULL constraints and
// with only the columns listed, so a test can store Nulls or drop columns.
static void loosenTable(db::Connection &c, const QString &table, const QString &columns)
{
    // CREATE TABLE AS SELECT takes over column names and rows but no constraints, defaults or
    // keys. The old table has to be dropped before the rename, because its name must be free.
    c.Execute("CREATE TABLE loose AS SELECT " + columns + " FROM " + table);
    c.Execute("DROP TABLE " + table);
    c.Execute("ALTER TABLE loose RENAME TO " + table);
}

TEST_F(StartupTest, SettingsAndLanguageComeFromTheMasterCopy)
{
    struct Case {
        const char *name;
        std::function<void(db::Connection &)> change;
        bool protect, pid, autoUpgrade, compact, suppressInit;
        int language;
    };
    const QList<Case> cases = {
        {"as shipped", [](db::Connection &) {}, false, false, false, false, false, 1033},
        {"every setting on",
         [](db::Connection &c) {
             // Only the preference rows with TVDefault set are changed, so the case also shows
             // that the settings are read from such a row. Yes/no values are stored as -1 for yes
             // and 0 for no.
             c.Execute("UPDATE Preferences SET DBProtect = -1, PID = -1, AutoUpgrade = -1 WHERE TVDefault <> 0");
             c.Execute("UPDATE Database_Version SET LANGINDEX = 1034, COMPACT = -1, SuppressInit = -1");
         },
         true, true, true, true, true, 1034},
        {"Nulls read as off",
         [](db::Connection &c) {
             // Both tables are rebuilt with all their columns first, since the updates below store
             // Nulls that NOT NULL constraints would reject.
             loosenTable(c, "Preferences", "*");
             loosenTable(c, "Database_Version", "*");
             c.Execute("UPDATE Preferences SET DBProtect = NULL, PID = NULL, AutoUpgrade = NULL");
             c.Execute("UPDATE Database_Version SET LANGINDEX = NULL, COMPACT = NULL, SuppressInit = NULL");
         },
         false, false, false, false, false, 1033},
        {"optional columns missing",
         [](db::Connection &c) {
             // The dropped columns are DBProtect, PID, AutoUpgrade and SuppressInit. The first
             // three are then read as off, but a missing SuppressInit is read as on, unlike a Null
             // one, which is off. The case without a version row expects the same.
             loosenTable(c, "Preferences", "ConfigName, TVDefault");
             loosenTable(c, "Database_Version", "database_version, LANGINDEX, COMPACT");
         },
         false, false, false, false, true, 1033},
        {"no version row",
         [](db::Connection &c) { c.Execute("DELETE FROM Database_Version"); },
         false, false, false, false, true, 1033},
    };
    // The databases exist already, so no creation clears the compaction setting.
    startUp();
    shutDown();
    const QString master = QDir(mdbs).filePath("MASTER.MDB");
    // The master's bytes are kept before any case changes it, to be written back at the start of
    // each round.
    const QByteArray shipped = snapshot(mdbs).value("MASTER.MDB");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(master);
            // Without this rewrite the changes of one case would carry over into the next; a
            // column dropped by one would still be missing in the other.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(shipped);
        }
        db::Connection m = openFile(master);
        c.change(m);
        // The connection is closed before the start so that the changes are in the file and the
        // test's own connection does not hold the master when the program copies it.
        m.Close();
        // The language is put back by hand because the second case leaves 1034 behind, and the
        // Null case after it must come out as 1033.
        TextLanguage = 1033;
        // The settings are read while the databases are set up, so OpenDatabases is not needed for
        // these checks.
        SetupDatabases();
        EXPECT_EQ(DBProtectPref, c.protect);
        EXPECT_EQ(UsePID, c.pid);
        EXPECT_EQ(PIDLabel, c.pid ? "PID" : "SSN");
        EXPECT_EQ(PIDColumn, c.pid ? "PID" : "SOCSEC");
        EXPECT_EQ(AutoUpgradePref, c.autoUpgrade);
        EXPECT_EQ(CompactFlag, c.compact);
        EXPECT_EQ(SuppressInitFlag, c.suppressInit);
        EXPECT_EQ(TextLanguage, c.language);
        EXPECT_EQ(LanguageID, c.language);
        // The locale is 1 for language 1034 and 0 for the others, so it must follow the language
        // in both directions from case to case.
        EXPECT_EQ(ConnectionManager->Locale(), c.language == 1034 ? 1 : 0);
        // A master without a version row gets one in its copy only.
        EXPECT_EQ(TempMasterConnection.scalar("SELECT COUNT(*) FROM Database_Version").toInt(), 1);
        shutDown();
    }
}

TEST_F(StartupTest, FolderOptionsOfTheAbstractsDatabase)
{
    startUp();
    ApplyFolderOptions();
    EXPECT_EQ(DefaultDbFolder, DatabasePath) << "a Null folder setting gives the data folder";
    EXPECT_EQ(DefaultBackupFolder, DatabasePath);
    EXPECT_FALSE(SelectFolderAtStart);
    EXPECT_EQ(folderDialog.asked, 0);

    // Asking at every start: the program's own MDBS keeps the open databases.
    RegistryConnection.Execute("UPDATE DBOption SET SelectFolder = -1, defaultbk = '/backups'");
    // This keeps hold of the connection as it is now, so that the check below can tell whether the
    // databases stayed open or were opened again.
    const db::Connection opened = RegistryConnection;
    // The chosen folder is the one already in use, which is the case where nothing should be
    // reopened.
    folderDialog.answers << mdbs;
    ApplyFolderOptions();
    EXPECT_TRUE(SelectFolderAtStart);
    EXPECT_EQ(DefaultBackupFolder, "/backups");
    EXPECT_EQ(folderDialog.asked, 1);
    EXPECT_TRUE(RegistryConnection.sameAs(opened));

    // Another folder is set up and opened.
    const QString data = makeFolder("data", true);
    folderDialog.answers << data;
    ApplyFolderOptions();
    EXPECT_EQ(folderDialog.asked, 2);
    EXPECT_EQ(DatabasePath, data + "/") << "the chosen folder is kept although the program's MDBS has a master";
    // The path is taken from the open connection, not from the globals, to show that the databases
    // themselves moved to the new folder.
    EXPECT_EQ(QFileInfo(RegistryConnection.filePath()).path(), data);
    EXPECT_TRUE(FileExists(data + "/TAVRIN.MDB"));
}

// The folder question takes an empty folder: the program's master is copied
// into it and its databases are made there, instead of asking again.
TEST_F(StartupTest, AFolderChosenAtTheQuestionGetsTheProgramsMasterAndIsRecorded)
{
    // The lock file stays for both rounds of the loop, so each start goes through the in-use
    // message and the folder question. It is removed before the last part, which needs a start
    // without a question.
    QFile ldb(QDir(mdbs).filePath("MASTER.LDB"));
    ASSERT_TRUE(ldb.open(QIODevice::WriteOnly));
    ldb.close();
    const QString empty = makeFolder("empty", false);
    // A master there already, and a copy cut short by an earlier attempt.
    const QString stale = makeFolder("stale", false);
    db::createDatabase(QDir(stale).filePath("master.mdb")); // an empty database
    QFile cut(QDir(stale).filePath("copymasterfromhome.mdb"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write("torn");
    cut.close();

    for (const QString &folder : {empty, stale}) {
        SCOPED_TRACE(folder.toStdString());
        // Each round acts as a new run of the program; the folder and the paths chosen in the
        // round before must not remain in the globals.
        ResetProgramState();
        SetProgramFolder(programFolder);
        messages.clear();
        folderDialog.answers << folder;
        startUp();
        // A single message means that the chosen folder was not refused for lacking a master: the
        // copy was made before the master was looked for there.
        ASSERT_EQ(messages.shown().size(), 1) << messages.shown().last().text.toStdString();
        EXPECT_EQ(messages.shown()[0].text, "Database in use; select another database or cancel");
        EXPECT_EQ(DatabasePath, folder + "/");
        EXPECT_EQ(HomePath, folder);
        EXPECT_EQ(DefaultDbFolder, folder);
        EXPECT_TRUE(FileExists(folder + "/TAVRIN.MDB"));
        // The copy is written under this temporary name first. The file must be gone afterwards in
        // both rounds, including the one that began with a torn leftover of that name.
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath("copymasterfromhome.mdb")));
        shutDown();
        // The copy is compacted (VACUUM INTO), so its bytes may differ from the
        // master's: what must match is every table with every row, whole.
        const QString copied = ResolveDataFile(folder + "/master.mdb");
        EXPECT_EQ(integrityOf(copied), "ok");
        const QStringList copiedRows = contentOf(copied), builtRows = contentOf(builtMaster());
        // contentOf gives an empty list for a file it cannot open, so without this check two
        // unreadable files would count as equal.
        EXPECT_FALSE(builtRows.isEmpty());
        EXPECT_EQ(copiedRows, builtRows) << "a complete copy of the program's master";
    }

    // With the abstracts database open, the folder is recorded in its settings.
    QFile::remove(ldb.fileName());
    ResetProgramState();
    SetProgramFolder(programFolder);
    startUp();
    const QString other = makeFolder("other", false);
    EXPECT_EQ(UseDatabaseFolder(other), MasterCopy::Copied);
    EXPECT_EQ(RegistryConnection.scalar("SELECT defaultdb FROM DBOption").toString(), other);
}

TEST_F(StartupTest, AMasterThatCannotBeCopiedIsKeptAndTheFailureSaid)
{
    startUp();
    shutDown();
    const QString data = makeFolder("data", true);
    QFile kept(QDir(data).filePath("master.mdb"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The bytes are taken before the failing copy, to compare with what the folder holds
    // afterwards.
    const QByteArray before = kept.readAll();
    kept.close();
    // The program's master is no database: the copy is refused whole.
    QFile master(QDir(mdbs).filePath("MASTER.MDB"));
    ASSERT_TRUE(master.open(QIODevice::WriteOnly | QIODevice::Truncate));
    master.write(QByteArray(8192, 'x'));
    master.close();

    EXPECT_EQ(UseDatabaseFolder(data), MasterCopy::Failed);
    ASSERT_EQ(messages.shown().size(), 1);
    // The message is text 1963, the folder in the platform's notation, and text 1964 at the end;
    // what stands between them is not checked.
    EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(1963) + QDir::toNativeSeparators(data)));
    EXPECT_TRUE(messages.shown()[0].text.endsWith(TextByNumber(1964)));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before) << "the folder's own master is kept";
    EXPECT_FALSE(QFile::exists(QDir(data).filePath("copymasterfromhome.mdb")));
    EXPECT_EQ(DatabasePath, data + "/") << "the folder is taken all the same";

    // Without a master of its own the program has nothing to copy.
    QFile::remove(master.fileName());
    messages.clear();
    // A missing program master has its own result, distinct from Failed, and shows no message. The
    // folder still has its own master from before.
    EXPECT_EQ(UseDatabaseFolder(data), MasterCopy::NoProgramMaster);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// "In use" is what another program's lock says: journals that another tool
// left beside the master, or beside a database removed by hand, stop no start.
TEST_F(StartupTest, JournalsLeftBesideFilesAreNoLockAndAreNeverApplied)
{
    startUp();
    // This row is a marker: if the old log were applied to the new database later on, the row
    // could come back and the count of 0 below would fail.
    RegistryConnection.Execute("INSERT INTO Abstracts (AbsRefID, NameX) VALUES (5, 'Kept,In,Log')");
    // The abstracts database's write-ahead log while it is open: then the file is removed by hand.
    const QString tavrin = RegistryDbFile;
    // The journals are read while the database is open, because SQLite normally removes both files
    // when the last connection closes.
    QMap<QString, QByteArray> journals;
    for (const char *suffix : {"-wal", "-shm"}) {
        QFile f(tavrin + suffix);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << suffix;
        journals.insert(suffix, f.readAll());
    }
    shutDown();
    QFile::remove(tavrin);
    for (auto it = journals.cbegin(); it != journals.cend(); ++it) {
        // Two journals in two places make four files: beside the database that was removed, and
        // beside the master, which never had them. The first pair must not be replayed into the
        // new database, the second must not pass for a lock.
        for (const QString &file : {tavrin + it.key(), QDir(mdbs).filePath("MASTER.MDB") + it.key()}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
    }
    messages.clear();
    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(RegistryConnection.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Abstracts").toInt(), 0) << "a new, empty database";
    EXPECT_TRUE(QFile::exists(tavrin + "-wal.orphan")) << "set aside, not deleted";
    EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath("Copy of Tavrin.mdb")));
    shutDown();
}

TEST_F(StartupTest, AMasterAnotherProgramHoldsOpenIsInUse)
{
    // The file is held by a process of its own, since the lock that counts here is another
    // program's.
    QProcess holder;
    holder.start(DATABASE_HOLDER, {QDir(mdbs).filePath("MASTER.MDB")});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    // The holder writes "ready" before the start is tried; without this wait the program could
    // reach the master before it is held.
    ASSERT_EQ(holder.readLine().trimmed(), "ready");
    const QString data = makeFolder("data", true);
    folderDialog.answers << data;
    startUp();
    // The holder is released after startUp has returned, so the master stays in use during the
    // whole start. Closing its input comes first, then the wait of up to 30 seconds for it to end.
    holder.closeWriteChannel();
    holder.waitForFinished(30000);
    ASSERT_GE(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Database in use; select another database or cancel");
    EXPECT_EQ(DatabasePath, data + "/");
}

// The program copies the master file alone: it ships in rollback-journal mode.
TEST_F(StartupTest, TheShippedMasterIsInRollbackJournalMode)
{
    QFile master(builtMaster());
    ASSERT_TRUE(master.open(QIODevice::ReadOnly));
    // Twenty bytes reach just past offsets 18 and 19 of the SQLite header, where the two format
    // versions are. In write-ahead mode recent changes may sit in a separate log, which a copy of
    // the main file alone would miss.
    const QByteArray header = master.read(20);
    ASSERT_EQ(header.size(), 20);
    EXPECT_EQ(header.at(18), 1) << "file format write version: 1 rollback journal, 2 write-ahead log";
    EXPECT_EQ(header.at(19), 1) << "file format read version";
}

TEST_F(StartupTest, TheDatabasesAndTheMasterCopyAreKeptToTheOwnerOrTheSharedGroup)
{
    // Qt reports the rights of the owner and of the current user as separate flags. The checks
    // compare whole sets, so both must be named for files the test user owns.
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const QFile::Permissions group = QFile::ReadGroup | QFile::WriteGroup;
    struct Case {
        const char *folder;
        QFile::Permissions folderRights;
        QFile::Permissions fileRights;
    };
    // In Unix terms a folder with 0705 must give files with 0600: the rights of others are not
    // passed on. A folder with 0770 is shared by its group and gives 0660.
    const Case cases[] = {
        {"readable by all", owner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther, owner},
        {"group-writable", owner | QFile::ExeOwner | group | QFile::ExeGroup, owner | group},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(QFile::setPermissions(mdbs, c.folderRights));
        // Files left from the round before would keep the rights they were made with, so the
        // second case would test the first one's files.
        for (const char *name : {"Tavrin.mdb", "Catvals.mdb", "Control.mdb"})
            RemoveDatabaseFile(QDir(mdbs).filePath(name)); // made afresh from the master
        startUp();
        for (const char *name : {"tempmaster.mdb", "Tavrin.mdb", "Catvals.mdb", "Control.mdb"}) {
            const QString file = ResolveDataFile(QDir(mdbs).filePath(name));
            ASSERT_TRUE(QFile::exists(file)) << name;
            // The journals hold database content too and need the same rights. They are checked
            // before the shutdown, while they may still exist, and skipped when absent.
            for (const QString &f : {file, file + "-wal", file + "-shm"})
                if (QFile::exists(f))
                    EXPECT_EQ(QFile::permissions(f), c.fileRights) << f.toStdString();
        }
        shutDown();
    }
}
