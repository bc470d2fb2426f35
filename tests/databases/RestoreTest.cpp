// Restoring the abstracts database from a backup archive.
#include "ShellDbFixture.h"

#include "DataFiles.h"
#include "DatabaseCatalog.h"
#include "DatabaseOpening.h"
#include "DatabaseRestore.h"
#include "DatabaseSetup.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "ZipHost.h"

#include <QFile>
#include <functional>
#include <zip.h>

// Each test starts with the three databases open and the title bar of the abstracts database set
// to 'current'. A backup carries another title, so reading the title bar afterwards tells which of
// the two files is in place. Archives and copies are made under root and not in mdbs, which keeps
// them out of the folder snapshots.
class RestoreTest : public ShellDbFixture
{
protected:
    void SetUp() override
    {
        ShellDbFixture::SetUp();
        startUp();
        RegistryConnection.Execute("UPDATE DBOption SET Titlebar = 'current'");
        messages.clear();
    }
    QString tavrin() const { return QDir(mdbs).filePath("Tavrin.mdb"); }
    // Stores the given file as TAVRIN.MDB whatever its own name is. The path is the same at each
    // call, so a test has one such archive at a time.
    QString archiveOf(const QString &database)
    {
        const QString archive = QDir(root.path()).filePath("backup.zip");
        ZipHost::createArchive(archive, {{database, "TAVRIN.MDB"}});
        return archive;
    }
    // A backup of the current database with another title bar.
    QString backupWithTitle(const QString &title)
    {
        const QString copy = QDir(root.path()).filePath("TAVRIN.MDB");
        // The copy is made from the database in use, and only the copy gets the new title.
        CompactDatabaseInto(RegistryDbFile, copy);
        execOnFile(copy, "UPDATE DBOption SET Titlebar = ?", {title});
        return archiveOf(copy);
    }
    QString titlebar() { return RegistryConnection.scalar("SELECT Titlebar FROM DBOption").toString(); }
    // Compares the names of all files but the bytes of Tavrin.mdb only. The files of the master
    // copy and those SQLite keeps beside the database, named "Tavrin.mdb-...", come and go with
    // the connections and are left out on both sides.
    void expectFolderKept(const QMap<QString, QByteArray> &before)
    {
        QMap<QString, QByteArray> after = snapshot(mdbs);
        QMap<QString, QByteArray> was = before;
        for (auto *files : {&was, &after})
            for (const QString &file : files->keys())
                if (file.startsWith("tempmaster.mdb") || file.startsWith("Tavrin.mdb-"))
                    files->remove(file);
        EXPECT_EQ(after.keys(), was.keys());
        EXPECT_EQ(after.value("Tavrin.mdb"), was.value("Tavrin.mdb")) << "the current database is untouched";
    }
};

TEST_F(RestoreTest, AGoodArchiveTakesThePlaceOfTheCurrentDatabaseWhichIsKept)
{
    RestoreZipFile = backupWithTitle("from the backup");
    // The first free number is offered. Once the restore has used 001, the same call gives 002.
    EXPECT_EQ(NextKeptRestoreName(), "Tavrin.001");
    RestoreDatabase(NextKeptRestoreName());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(RegistryConnection.isOpen());
    EXPECT_EQ(titlebar(), "from the backup");
    // The replaced database is opened rather than just looked for, to show that it is still usable
    // and holds the old title.
    db::Connection kept = openFile(QDir(mdbs).filePath("Tavrin.001"));
    EXPECT_EQ(kept.scalar("SELECT Titlebar FROM DBOption").toString(), "current");
    kept.Close();
    EXPECT_EQ(NextKeptRestoreName(), "Tavrin.002");
    EXPECT_FALSE(QFileInfo::exists(QDir(mdbs).filePath("restore.tmp")));
}

TEST_F(RestoreTest, ABadArchiveEndsTheProgramWithTheCurrentDatabaseInPlace)
{
    struct Case {
        const char *name;
        std::function<QString()> archive;
        int firstText; // 1564: extraction; 1566: after it
    };
    const QString outside = QDir(root.path()).filePath("escape.mdb");
    // The number tells how far the restore got. A refused entry name or damaged data stops the
    // extraction (1564). An archive that extracts but does not yield exactly one usable TAVRIN.MDB
    // fails after it (1566).
    const QList<Case> cases = {
        {"an entry that leaves the data folder",
         [&] {
             const QString path = QDir(root.path()).filePath("evil.zip");
             // The first entry is a good database, so the only reason to refuse this archive is
             // the second name, which climbs out of the folder.
             ZipHost::createArchive(path, {{RegistryDbFile, "TAVRIN.MDB"}, {RegistryDbFile, "../../escape.mdb"}});
             return path;
         },
         1564},
        {"an archive whose TAVRIN.MDB is no database",
         [&] {
             const QString junk = QDir(root.path()).filePath("JUNK.MDB");
             QFile f(junk);
             f.open(QIODevice::WriteOnly);
             // 4500 bytes that pack and unpack without error, so the failure comes only when the
             // file is opened as a database.
             f.write(QByteArray("not a database ").repeated(300));
             f.close();
             return archiveOf(junk);
         },
         1566},
        {"an archive whose database entry is damaged (one byte changed)",
         [&] {
             const QString path = QDir(root.path()).filePath("flipped.zip");
             ZipHost::ArchiveOptions stored;
             stored.level = 0; // stored: the byte lands in the database's own data
             ZipHost::createArchive(path, {{RegistryDbFile, "TAVRIN.MDB"}}, {}, stored);
             QFile f(path);
             f.open(QIODevice::ReadWrite);
             QByteArray bytes = f.readAll();
             // XOR with a value other than zero always changes the byte. The entry then no longer
             // matches the checksum that the zip format stores for it.
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5A);
             f.seek(0);
             f.write(bytes);
             return path;
         },
         1564},
        {"an archive with two TAVRIN.MDB in different folders",
         [&] {
             const QString path = QDir(root.path()).filePath("two.zip");
             // The folders are ignored and the names compared without regard to case, so both
             // entries qualify and neither can be chosen.
             ZipHost::createArchive(path, {{RegistryDbFile, "a/TAVRIN.MDB"}, {RegistryDbFile, "b/tavrin.mdb"}});
             return path;
         },
         1566},
        {"an archive without TAVRIN.MDB",
         [&] {
             const QString path = QDir(root.path()).filePath("other.zip");
             ZipHost::createArchive(path, {{RegistryDbFile, "OTHER.MDB"}});
             return path;
         },
         1566},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        RestoreZipFile = c.archive();
        RegistryConnection.Close(); // its journal folded into the file, as the restore does first
        // Taken with the connection closed. A journal folded in later would change the bytes of
        // Tavrin.mdb and look like damage done by the restore.
        const QMap<QString, QByteArray> before = snapshot(mdbs);
        EXPECT_THROW(RestoreDatabase(NextKeptRestoreName()), ProgramEnd);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(c.firstText))) << messages.shown()[0].text.toStdString();
        EXPECT_TRUE(messages.shown()[0].text.endsWith(TextByNumber(1565)));
        EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Critical);
        EXPECT_FALSE(QFile::exists(outside)) << "nothing is written outside the data folder";
        expectFolderKept(before);
        // Opened again by the test, both to read the title bar and to give the next case its
        // starting state.
        OpenDatabaseFile(RegistryConnection, RegistryDbFile);
        EXPECT_EQ(titlebar(), "current");
    }
}

// Nothing has changed when the archive cannot be read, or when the database
// it holds is not an abstracts database of this program (a copy of the code
// tables, say): the restore says why, naming the file, and the program goes
// on with the current database open.
TEST_F(RestoreTest, AnArchiveThatIsNoBackupOfTheAbstractsIsRefusedAndTheProgramGoesOn)
{
    const QString copy = QDir(root.path()).filePath("TAVRIN.MDB");
    // A copy of the current database, changed by `sql`, in an archive.
    const auto changedBackup = [&](const QString &sql) {
        QFile::remove(copy);
        CompactDatabaseInto(RegistryDbFile, copy);
        execOnFile(copy, sql, {});
        return archiveOf(copy);
    };
    // The file is closed when f goes out of scope, so the bytes are written out by the time the
    // caller uses the path.
    const auto fileHolding = [&](const QString &name, const QByteArray &bytes) {
        const QString path = QDir(root.path()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    };
    struct Case {
        const char *name;
        std::function<QString()> archive;
        int text;           // 2792: not an archive; 2793: not an abstracts database
        QString reason;     // of 2793
    };
    // For 2793 the reason names the first thing found wanting. The code tables lack Abstracts. A
    // missing Database_Version gives reason 2794, whereas one that is there but has no rows gives
    // 2795.
    const QList<Case> cases = {
        {"a file that only starts like an archive",
         [&] { return fileHolding("junk.zip", QByteArray("PK not really an archive ").repeated(100)); }, 2792, {}},
        {"a text file", [&] { return fileHolding("notes.zip", "a list of abstracts to look at\n"); }, 2792, {}},
        {"a file that is not there", [&] { return QDir(root.path()).filePath("gone.zip"); }, 2792, {}},
        {"a copy of the code tables as TAVRIN.MDB",
         [&] {
             QFile::remove(copy);
             CompactDatabaseInto(ResolveDataFile(QDir(mdbs).filePath("Catvals.mdb")), copy);
             return archiveOf(copy);
         },
         2793, TextByNumber(2794).arg("Abstracts")},
        {"an abstracts database without its second table", [&] { return changedBackup("DROP TABLE Abstracts_2"); },
         2793, TextByNumber(2794).arg("Abstracts_2")},
        {"an abstracts database without its version table",
         [&] { return changedBackup("DROP TABLE Database_Version"); }, 2793, TextByNumber(2794).arg("Database_Version")},
        {"an abstracts database whose version table is empty",
         [&] { return changedBackup("DELETE FROM Database_Version"); }, 2793, TextByNumber(2795).arg("Database_Version")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RestoreZipFile = c.archive();
        // Closed for the snapshot and opened again right after it, since these restores have to
        // begin, and end, with the current database open.
        RegistryConnection.Close(); // its journal folded into the file
        const QMap<QString, QByteArray> before = snapshot(mdbs);
        OpenDatabaseFile(RegistryConnection, RegistryDbFile);
        messages.clear();
        int shown = 0;
        RestoreHost host;
        host.show = [&] { ++shown; };

        // Unlike the damaged archives of the test before, these are turned down before anything is
        // moved, so the call returns and the program is not ended.
        EXPECT_NO_THROW(RestoreDatabase(NextKeptRestoreName(), host));

        const QString file = QDir::toNativeSeparators(RestoreZipFile);
        ASSERT_EQ(messages.shown().size(), 1);
        const QString text = messages.shown()[0].text;
        // The message for an unreadable archive goes on after the blank line with a detail that is
        // not compared. The text for a wrong database is fixed and is compared whole.
        if (c.text == 2792) {
            EXPECT_TRUE(text.startsWith(TextByNumber(2792).arg(file) + "\n\n")) << text.toStdString();
            EXPECT_EQ(shown, 0) << "the extraction window is not shown for a file it cannot read";
        } else {
            EXPECT_EQ(text, TextByNumber(2793).arg(file, c.reason));
        }
        EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Exclamation);
        EXPECT_TRUE(RegistryConnection.isOpen()) << "the current database stays open";
        EXPECT_EQ(titlebar(), "current");
        EXPECT_FALSE(QFileInfo::exists(QDir(mdbs).filePath("restore.tmp")));
        // Closed once more, so that the folder is compared in the same state as in the snapshot.
        RegistryConnection.Close();
        expectFolderKept(before);
        EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath("Tavrin.001")));
        // The next case makes its backup from this database and expects it open.
        OpenDatabaseFile(RegistryConnection, RegistryDbFile);
    }
}

TEST_F(RestoreTest, AnOlderBackupIsUpgradedOrRefusedByItsNAACCRVersion)
{
    const QString older = QDir(root.path()).filePath("TAVRIN.MDB");
    // An abstracts database with an older structure, built from a script and then put in an
    // archive like any other backup.
    buildDatabase(older, "upgrade/tavrin-0.9.sql");

    // Another NAACCR version (the backup has none): refused, the current database is back.
    RestoreZipFile = archiveOf(older);
    // The refusal leaves no file of this name behind, which is why the second restore below can
    // use it again.
    RestoreDatabase("Tavrin.001");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text,
              "Database not restored! \nNAACCR version does not match current NAACCR version 11.");
    EXPECT_EQ(titlebar(), "current");
    EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath("Tavrin.001")));

    // The master's NAACCR version: upgraded, every abstract kept.
    messages.clear();
    // Gives the backup a current row with number 11, the version the refusal named. Its other
    // tables keep the old structure, so the restore has to upgrade them.
    execOnFile(older, "CREATE TABLE NAACCRParameters (\"Current\" BIT, iNAACCRVersion INTEGER, NAACCRVersion TEXT)");
    execOnFile(older, "INSERT INTO NAACCRParameters VALUES (-1, 11, 'B')");
    // The archive holds the file as it was when packed, so it is made again after the change.
    RestoreZipFile = archiveOf(older);
    RestoreDatabase("Tavrin.001");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    // Equal version numbers show that the upgrade ran to its end, and the count below that the
    // three abstracts came through it.
    EXPECT_EQ(ReadDatabaseVersion(RegistryConnection), ReadDatabaseVersion(TempMasterConnection));
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Abstracts").toInt(), 3);
    EXPECT_TRUE(QFile::exists(QDir(mdbs).filePath("Tavrin.001")));
}

// A backup stores the database under its folder; only that entry comes back,
// whatever else the archive holds.
TEST_F(RestoreTest, OnlyTheDatabaseEntryIsTakenInAnyCaseAndFolder)
{
    const QString copy = QDir(root.path()).filePath("copy.mdb");
    CompactDatabaseInto(RegistryDbFile, copy);
    execOnFile(copy, "UPDATE DBOption SET Titlebar = ?", {"from the backup"});
    const QString junk = QDir(root.path()).filePath("junk.txt");
    QFile f(junk);
    f.open(QIODevice::WriteOnly);
    f.write("not a control database");
    f.close();
    RestoreZipFile = QDir(root.path()).filePath("backup.zip");
    // The wanted entry stands second, in lower case and two folders deep. The first would
    // overwrite the control database if it were extracted to the data folder.
    ZipHost::createArchive(RestoreZipFile, {{junk, "CONTROL.MDB"}, {copy, "srv/data folder/tavrin.mdb"}, {junk, "notes/readme.txt"}});
    // Here the connection stays closed. The restore works from that state too, and leaves the
    // restored database open.
    RegistryConnection.Close();
    QMap<QString, QByteArray> before = snapshot(mdbs);

    QStringList events;
    RestoreHost host;
    host.show = [&] { events << "show"; };
    host.events.fileStarted = [&](const QString &name) { events << "started " + name; };
    host.events.fileDone = [&](const QString &name) { events << "done " + name; };
    host.events.error = [&](const QString &name, const QString &) { events << "error " + name; };
    RestoreDatabase(NextKeptRestoreName(), host);

    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(titlebar(), "from the backup");
    // The whole list is compared, so an event for one of the other two entries would fail the
    // test. The window is shown before the first file starts.
    EXPECT_EQ(events, QStringList({"show", "started srv/data folder/tavrin.mdb", "done srv/data folder/tavrin.mdb"}));
    QMap<QString, QByteArray> after = snapshot(mdbs);
    // The abstracts database and the file set aside are meant to change here, so they are left
    // out. What remains has to be the same byte for byte.
    for (auto *files : {&before, &after})
        for (const QString &file : files->keys())
            if (file.startsWith("tempmaster.mdb") || file.startsWith("Tavrin.mdb") || file.startsWith("Tavrin.001"))
                files->remove(file);
    EXPECT_EQ(after, before) << "CONTROL.MDB and every other file of the data folder are untouched";
    EXPECT_TRUE(QFile::exists(QDir(mdbs).filePath("Tavrin.001")));
}

TEST_F(RestoreTest, WithoutAFreeSetAsideNameNothingMoves)
{
    RestoreZipFile = backupWithTitle("from the backup");
    // Takes up every number from Tavrin.001 to Tavrin.999 with an empty file; the number is padded
    // to three digits, so 7 gives "Tavrin.007".
    for (int n = 1; n <= 999; ++n) {
        QFile f(QDir(mdbs).filePath(QString("Tavrin.%1").arg(n, 3, 10, QChar('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(NextKeptRestoreName(), QString());
    RegistryConnection.Close(); // its journal folded into the file
    const QMap<QString, QByteArray> before = snapshot(mdbs);
    OpenDatabaseFile(RegistryConnection, RegistryDbFile);
    // The empty name is what NextKeptRestoreName returns when no number is free. "Tavrin.500" is a
    // name already in use, and the restore must not write over a file kept earlier.
    for (const QString &name : {QString(), QString("Tavrin.500")}) {
        SCOPED_TRACE(name.toStdString());
        messages.clear();
        RestoreDatabase(name);
        ASSERT_EQ(messages.shown().size(), 1);
        // The text names the data folder, between 2700 and 2701.
        EXPECT_EQ(messages.shown()[0].text, TextByNumber(2700) + QDir::toNativeSeparators(DatabasePath) + TextByNumber(2701));
        EXPECT_TRUE(RegistryConnection.isOpen()) << "the current database stays open";
        EXPECT_EQ(titlebar(), "current");
    }
    RegistryConnection.Close();
    expectFolderKept(before);
}

TEST_F(RestoreTest, AFailureAfterTheSetAsidePutsTheCurrentFileBack)
{
    RestoreZipFile = backupWithTitle("from the backup");
    RegistryConnection.Close();
    const QMap<QString, QByteArray> before = snapshot(mdbs);
    bool setAside = false;
    // Called during the restore once the current file has been set aside. The flag records that
    // the kept file was there, and the exception then stands for a failure at that point.
    restoreHooks().afterSetAside = [&] {
        setAside = QFile::exists(QDir(mdbs).filePath("Tavrin.001"));
        throw std::runtime_error("the disk is full");
    };
    EXPECT_THROW(RestoreDatabase(NextKeptRestoreName()), ProgramEnd);
    // Cleared at once, because it holds references to locals of this test and would make later
    // restores fail.
    restoreHooks().afterSetAside = nullptr;
    EXPECT_TRUE(setAside) << "the failure came after the current file was set aside";
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(1566)));
    // The text of the exception reaches the user inside message 1566.
    EXPECT_TRUE(messages.shown()[0].text.contains("the disk is full"));
    expectFolderKept(before);
    // Putting the file back also means that no kept copy remains, so the number 001 is free again.
    EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath("Tavrin.001")));
    EXPECT_FALSE(QFileInfo::exists(QDir(mdbs).filePath("restore.tmp")));
    OpenDatabaseFile(RegistryConnection, RegistryDbFile);
    EXPECT_EQ(titlebar(), "current");
}

// The program may be killed at any moment of the swap (the crash harness
// killed it right after the set-aside and the next start found no abstract
// database and made an empty one): the database the start opens is always
// there whole, the current one until the restored one replaces it.
TEST_F(RestoreTest, AtTheSetAsideTheCurrentDatabaseIsStillInPlace)
{
    RestoreZipFile = backupWithTitle("from the backup");
    RegistryConnection.Close();
    QString inPlace, keptAside;
    // Looks at the folder in the middle of the swap. If the database is not in place, the early
    // return leaves inPlace empty and the comparison below reports it.
    restoreHooks().afterSetAside = [&] {
        if (!QFile::exists(tavrin()))
            return;
        db::Connection current = openFile(tavrin());
        inPlace = current.scalar("SELECT Titlebar FROM DBOption").toString();
        // Each file is closed again before the hook returns, because the restore goes on to
        // replace the database.
        current.Close();
        db::Connection kept = openFile(QDir(mdbs).filePath("Tavrin.001"));
        keptAside = kept.scalar("SELECT Titlebar FROM DBOption").toString();
        kept.Close();
    };
    RestoreDatabase(NextKeptRestoreName());
    restoreHooks().afterSetAside = nullptr;
    // At this moment both files hold the old data: the database in place and the copy kept as
    // Tavrin.001. The restored one comes in only afterwards.
    EXPECT_EQ(inPlace, "current") << "the abstract database is in place while the restored one waits";
    EXPECT_EQ(keptAside, "current");
    EXPECT_EQ(titlebar(), "from the backup");
    db::Connection kept = openFile(QDir(mdbs).filePath("Tavrin.001"));
    EXPECT_EQ(kept.scalar("SELECT Titlebar FROM DBOption").toString(), "current") << "the old data is kept whole";
    kept.Close();
    // The kept copy has its final name by the end, with no half-built file left beside it.
    EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath("Tavrin.001.building")));
}

TEST_F(RestoreTest, AnEncryptedBackupAsksItsPassword)
{
    const QString copy = QDir(root.path()).filePath("TAVRIN.MDB");
    CompactDatabaseInto(RegistryDbFile, copy);
    execOnFile(copy, "UPDATE DBOption SET Titlebar = ?", {"secret backup"});
    RestoreZipFile = QDir(root.path()).filePath("secret.zip");
    // The only difference from a plain backup is the password set in the archive options.
    ZipHost::ArchiveOptions secret;
    secret.password = "s3cret";
    ZipHost::createArchive(RestoreZipFile, {{copy, "TAVRIN.MDB"}}, {}, secret);

    // A cancelled password: nothing happens.
    messages.input(QString(), false);
    RestoreDatabase(NextKeptRestoreName());
    EXPECT_TRUE(RegistryConnection.isOpen());
    EXPECT_EQ(titlebar(), "current");
    EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath("Tavrin.001")));

    // A wrong one: the extraction fails, the current file stays.
    messages.clear();
    // The answer is queued before the call, since the restore asks for the password while it runs.
    messages.input("wrong");
    EXPECT_THROW(RestoreDatabase(NextKeptRestoreName()), ProgramEnd);
    // The password question is itself among the messages shown, so the failure is looked for in
    // the last one.
    EXPECT_TRUE(messages.shown().last().text.startsWith(TextByNumber(1564)));
    EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath("Tavrin.001")));

    messages.clear();
    // The archive is the same as before. That it now opens shows that the two attempts above left
    // it and the current database fit for another restore.
    messages.input("s3cret");
    RestoreDatabase(NextKeptRestoreName());
    EXPECT_EQ(messages.shown().size(), 1) << "only the password was asked";
    EXPECT_EQ(titlebar(), "secret backup");
}
