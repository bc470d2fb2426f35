// First start, second start, compaction, damaged databases and closing.
#include "ShellDbFixture.h"

#include "DataFiles.h"
#include "FileRoutines.h"
#include "DatabaseCatalog.h"
#include "DatabaseOpening.h"
#include "DatabaseSetup.h"
#include "HLDataSets.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "NAACCRParameters.h"
#include "ProgramEnd.h"
#include "ProgramState.h"

#include "Catalog.h"
#include "Recordset.h"

#include <QFile>

namespace {

// One table that tblControl lists for copying, with the short name of the database it goes to.
// copyRows collects these from the master and connectionOf finds the open connection to look for
// the table in.
struct ControlRow {
    QString database;
    QString table;
};

// Reads the list from the master itself, so the test follows tblControl when tables are added to
// it or taken out.
QList<ControlRow> copyRows(const db::Connection &master)
{
    db::Recordset rs;
    rs.Open("SELECT database_name, table_name FROM tblControl WHERE action = 'COPY'", master);
    QList<ControlRow> rows;
    for (; !rs.EOF_(); rs.MoveNext())
        rows.append({rs.value("database_name").toString(), rs.value("table_name").toString()});
    return rows;
}

// Compares without regard to case, since the names come from data. A name that is neither Tavrin
// nor Catvals gives the control connection. The result is a reference to the program's own
// variable, not a copy.
db::Connection &connectionOf(const QString &shortName)
{
    if (shortName.compare("Tavrin", Qt::CaseInsensitive) == 0)
        return RegistryConnection;
    if (shortName.compare("Catvals", Qt::CaseInsensitive) == 0)
        return CatvalsConnection;
    return ControlConnection;
}

// Replaces the whole content with 9200 bytes (23 characters, 400 times) that lack the header of an
// SQLite file. The function has to return void because ASSERT_TRUE leaves it with a plain return.
void writeJunk(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("Not a database at all. ").repeated(400));
}

} // namespace

// Adds nothing to the shared fixture. The tests call startUp and shutDown themselves, because what
// happens between two starts is what they are about.
class OpeningTest : public ShellDbFixture {};

TEST_F(OpeningTest, FirstStartOnAnEmptyFolderCreatesTheThreeDatabasesFromTheMaster)
{
    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << "a first start asks nothing";
    // Created in this order behind the wait box.
    const int tavrin = statusIndex(1733), catvals = statusIndex(1735), control = statusIndex(1736);
    // An absent status has index -1. With the first index at 0 or more, the two comparisons after
    // it prove that the other two are present as well as in order.
    ASSERT_GE(tavrin, 0);
    EXPECT_LT(tavrin, catvals);
    EXPECT_LT(catvals, control);
    EXPECT_EQ(display.waitBoxes, QStringList{TextByNumber(1942)});
    EXPECT_FALSE(display.waitBoxOpen);
    EXPECT_FALSE(CompactFlag);
    for (const QString name : {"Tavrin.mdb", "Catvals.mdb", "Control.mdb"})
        EXPECT_TRUE(QFile::exists(QDir(mdbs).filePath(name))) << name.toStdString();
    for (const QString left : {"Copy of Tavrin.mdb", "Tavrin.mdb.building", "str.mdb"})
        EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath(left))) << left.toStdString();
    EXPECT_TRUE(RegistryConnection.isOpen());
    EXPECT_TRUE(ControlConnection.isOpen());
    EXPECT_TRUE(CatvalsConnection.isOpen());
    EXPECT_EQ(QFileInfo(RegistryDbFile).fileName(), "Tavrin.mdb");

    // Every table tblControl lists is there with the master's rows.
    const QList<ControlRow> rows = copyRows(TempMasterConnection);
    // Without this an empty list would let the loop below pass without checking a table.
    ASSERT_FALSE(rows.isEmpty());
    for (const ControlRow &row : rows) {
        SCOPED_TRACE((row.database + "." + row.table).toStdString());
        db::Connection &c = connectionOf(row.database);
        ASSERT_TRUE(TableExists(row.table, c));
        const QString table = db::quoteIdent(row.table);
        // Counts are compared with the master copy, which is still open after the start.
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM " + table).toInt(),
                  TempMasterConnection.scalar("SELECT COUNT(*) FROM " + table).toInt());
    }
    // Only the tables tblControl lists for it.
    EXPECT_FALSE(TableExists("tblControl", RegistryConnection));
    EXPECT_FALSE(TableExists("Preferences", ControlConnection));
    EXPECT_EQ(ReadDatabaseVersion(RegistryConnection), ReadDatabaseVersion(TempMasterConnection));
}

TEST_F(OpeningTest, TheLayoutLoadsFromTheNewControlDatabase)
{
    startUp();
    EXPECT_EQ(ConnectionManager->ApplicationName(), "Tavrin");
    EXPECT_TRUE(ConnectionManager->Registry().sameAs(RegistryConnection));
    // The control connection is handed over before the gateway is used, as the layout is read from
    // that database.
    ConnectionManager->setControl(ControlConnection);
    hl::HLDataSets gateway;
    gateway.SetConnectionManager(ConnectionManager);
    const std::shared_ptr<hl::NAACCRLayout> layout = gateway.GetNAACCRLayout(-1, "Description");
    // The table's name is itself data, held in the current parameters row, so it is looked up here
    // and quoted before it goes into the count below.
    const QString table = ReadFirstValueText(
        ControlConnection, "SELECT ControlTableName FROM NAACCRParameters WHERE \"Current\" <> 0", "ControlTableName");
    // Keeps the equality below from being met by two empty results.
    EXPECT_GT(layout->FieldsCount(), 300);
    EXPECT_EQ(layout->FieldsCount(),
              ControlConnection.scalar("SELECT COUNT(*) FROM " + db::quoteIdent(table)).toInt());
    LoadNAACCRParameters();
    EXPECT_EQ(NAACCRVersionNo, 11);
    EXPECT_EQ(CurControlTable, table);
}

TEST_F(OpeningTest, SecondStartOpensTheDatabasesUnchanged)
{
    startUp();
    // The change marks the file. Were the database created again at the second start, the title
    // bar would be back to the master's.
    RegistryConnection.Execute("UPDATE DBOption SET Titlebar = 'Marked'");
    shutDown();
    // Both snapshots are taken after a shutdown, with the connections closed, so they compare
    // files at rest.
    const QMap<QString, QByteArray> before = snapshot(mdbs);
    display.statuses.clear();
    startUp();
    EXPECT_EQ(statusIndex(1733), -1) << "nothing is created again";
    // Only the statuses were cleared between the starts. The one wait box in the list is still
    // that of the first start.
    EXPECT_TRUE(display.waitBoxes.size() == 1) << "the wait box belongs to the first start only";
    EXPECT_EQ(RegistryConnection.scalar("SELECT Titlebar FROM DBOption").toString(), "Marked");
    shutDown();
    EXPECT_EQ(snapshot(mdbs), before);
}

TEST_F(OpeningTest, MissingCodeValuesOrControlDatabaseIsMadeAgainSilently)
{
    startUp();
    RegistryConnection.Execute("UPDATE DBOption SET Titlebar = 'Kept'");
    shutDown();
    // Goes through the program's own removal routine while the databases are closed.
    RemoveDatabaseFile(QDir(mdbs).filePath("Control.mdb"));
    display.statuses.clear();
    startUp();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(FileExists(ControlDbFile));
    // The changed title bar shows that the abstracts database was not made again along with the
    // missing one.
    EXPECT_EQ(RegistryConnection.scalar("SELECT Titlebar FROM DBOption").toString(), "Kept");
}

TEST_F(OpeningTest, MissingAbstractsDatabaseRemakesAllThree)
{
    startUp();
    // A table the master does not have, so its absence later shows that the control database was
    // replaced.
    ControlConnection.Execute("CREATE TABLE Marker (x INTEGER)");
    shutDown();
    RemoveDatabaseFile(QDir(mdbs).filePath("Tavrin.mdb"));
    startUp();
    EXPECT_GE(statusIndex(1733), 0);
    EXPECT_FALSE(TableExists("Marker", ControlConnection)) << "CONTROL.MDB is made anew with the others";
}

TEST_F(OpeningTest, CompactionAtOpeningKeepsEveryRow)
{
    startUp();
    RegistryConnection.Execute("CREATE TABLE Bulk (id INTEGER PRIMARY KEY, payload TEXT)");
    {
        db::Transaction t(RegistryConnection);
        for (int i = 0; i < 2000; ++i)
            RegistryConnection.Execute("INSERT INTO Bulk (payload) VALUES (?)", {QString(200, QChar('a' + i % 26))});
        t.commit();
    }
    // Leaves the odd ids 1 to 1999, that is 1000 rows, whose sum is 1000 * 1000. The count and the
    // sum together would reveal a row lost or put in the place of another.
    RegistryConnection.Execute("DELETE FROM Bulk WHERE id % 2 = 0");
    ControlConnection.Execute("CREATE TABLE Kept (v TEXT)");
    ControlConnection.Execute("INSERT INTO Kept VALUES ('control row')");
    CatvalsConnection.Execute("CREATE TABLE Kept (v TEXT)");
    CatvalsConnection.Execute("INSERT INTO Kept VALUES ('code row')");
    shutDown();
    // Deleting rows frees pages inside an SQLite file but does not by itself shrink it, so this
    // size still includes the space of the deleted half.
    const qint64 sizeBefore = QFileInfo(QDir(mdbs).filePath("Tavrin.mdb")).size();
    // The request is written to MASTER.MDB itself and takes effect at the next start.
    execOnFile(QDir(mdbs).filePath("MASTER.MDB"), "UPDATE Database_Version SET COMPACT = -1");

    startUp();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Bulk").toInt(), 1000);
    EXPECT_EQ(RegistryConnection.scalar("SELECT SUM(id) FROM Bulk").toLongLong(), 1000LL * 1000);
    EXPECT_EQ(ControlConnection.scalar("SELECT v FROM Kept").toString(), "control row");
    EXPECT_EQ(CatvalsConnection.scalar("SELECT v FROM Kept").toString(), "code row");
    EXPECT_LT(QFileInfo(RegistryDbFile).size(), sizeBefore) << "the file was compacted";
    // The working files of the three compactions have to be gone once each has replaced its
    // database.
    for (const QString sibling : {"str.mdb", "copyctl.mdb", "copycat.mdb"})
        EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath(sibling))) << sibling.toStdString();
}

TEST_F(OpeningTest, ACompactionThatFailsLeavesItsDatabaseAsItWas)
{
    startUp();
    shutDown();
    execOnFile(QDir(mdbs).filePath("MASTER.MDB"), "UPDATE Database_Version SET COMPACT = -1");
    // A directory in the way of the compaction file makes the abstracts' compaction fail.
    ASSERT_TRUE(QDir(mdbs).mkdir("str.mdb"));
    // Kept as bytes, because a compaction that succeeded would also have left the rows equal. Only
    // identical bytes show that the file was not rewritten.
    const QByteArray before = snapshot(mdbs).value("Tavrin.mdb");
    startUp();
    EXPECT_TRUE(RegistryConnection.isOpen());
    // Closes the database first, so that the second snapshot sees the finished file.
    shutDown();
    EXPECT_EQ(snapshot(mdbs).value("Tavrin.mdb"), before);
}

TEST_F(OpeningTest, CorruptAbstractsDatabaseIsOfferedForRestoreAndNothingIsDeleted)
{
    struct Case {
        const char *name;
        MsgAnswer answer;
        int messageCount; // 1447, then 1448 when the restore was asked for
    };
    // The hook below only counts its calls and restores nothing. Yes therefore leads from question
    // 1447 through the hook to message 1448, while No stops after the question.
    const QList<Case> cases = {{"No ends the program", MsgAnswer::No, 1},
                               {"a restore that does not reopen it ends the program", MsgAnswer::Yes, 2}};
    startUp();
    shutDown();
    writeJunk(QDir(mdbs).filePath("Tavrin.mdb"));
    int restoreShown = 0;
    openingHooks().showRestoreWindow = [&] { ++restoreShown; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        messages.answer(c.answer);
        // Setup and opening are called separately here, so that the snapshot can be taken between
        // them and the end of the program caught at the opening.
        SetupDatabases();
        QMap<QString, QByteArray> before = snapshot(mdbs);
        EXPECT_THROW(OpenDatabases(), ProgramEnd);
        ASSERT_EQ(messages.shown().size(), c.messageCount);
        const auto &asked = messages.shown()[0];
        // Only the end of the text is compared: 1445, a space, the path of the file, 1446 and
        // 1447.
        EXPECT_TRUE(asked.text.endsWith(TextByNumber(1445) + " " + RegistryDbFile + TextByNumber(1446)
                                        + TextByNumber(1447)))
            << asked.text.toStdString();
        EXPECT_EQ(asked.buttons(), MsgStyle::YesNo);
        EXPECT_EQ(asked.icon(), MsgStyle::Critical);
        EXPECT_EQ(asked.title, "Tavrin");
        if (c.messageCount == 2) {
            EXPECT_EQ(messages.shown()[1].text, TextByNumber(1448));
        }
        shutDown();
        // The shutdown has removed the working copy of the master, so its files are dropped from
        // the earlier snapshot too.
        for (const QString &file : before.keys())
            if (file.startsWith("tempmaster.mdb"))
                before.remove(file);
        EXPECT_EQ(snapshot(mdbs), before) << "nothing in the folder is deleted or changed";
    }
    // Counted over both cases: the window opens for the Yes and not for the No.
    EXPECT_EQ(restoreShown, 1);
    // The hook refers to a local variable of this test, so it must not outlive it.
    openingHooks().showRestoreWindow = nullptr;
}

TEST_F(OpeningTest, DamagedControlDatabaseIsSetAsideAndMadeAgain)
{
    startUp();
    shutDown();
    writeJunk(QDir(mdbs).filePath("Control.mdb"));
    // Read back from the folder, to be compared with the file that was set aside.
    const QByteArray junk = snapshot(mdbs).value("Control.mdb");
    startUp();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_GE(statusIndex(1450), 0);
    EXPECT_TRUE(ControlConnection.isOpen());
    EXPECT_TRUE(TableExists("Database_Version", ControlConnection));
    EXPECT_EQ(snapshot(mdbs).value("Control.mdb.unreadable"), junk) << "the damaged file is kept";
}

TEST_F(OpeningTest, DefaultConfigurationGivesTheStagingSetting)
{
    startUp();
    EXPECT_EQ(CSCalculationPref, 0);
    // Changes the setting in the rows marked as default. The running program is not asked again;
    // the value 6 is expected only after the next start.
    RegistryConnection.Execute("UPDATE Preferences SET CSCalculation = 6 WHERE TVDefault <> 0");
    shutDown();
    startUp();
    EXPECT_EQ(CSCalculationPref, 6);
    EXPECT_TRUE(DefaultConfigRecordset.isOpen()) << "the row set stays open for the upgrade phase";
}

TEST_F(OpeningTest, CloseDatabasesClosesEveryConnectionOnItsOwn)
{
    startUp();
    // Copies taken before the close, because the program's own variables may be reset by it:
    // RegistryConnection is null afterwards. The copies can still be asked whether they are open.
    db::Connection registry = RegistryConnection, control = ControlConnection, catvals = CatvalsConnection,
                   master = TempMasterConnection;
    RegistryConnection.Close(); // a close that would have failed first
    CloseDatabases();
    EXPECT_FALSE(control.isOpen());
    EXPECT_FALSE(catvals.isOpen());
    EXPECT_FALSE(master.isOpen());
    EXPECT_TRUE(RegistryConnection.isNull());
    EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath("tempmaster.mdb")));
    EXPECT_EQ(display.statuses.last(), TextByNumber(1439));
    // A second close at exit finds nothing to do.
    EXPECT_NO_THROW(CloseDatabases());
}

TEST_F(OpeningTest, AnAbstractsDatabaseHeldByAnotherProgramEndsTheProgramWithoutRestore)
{
    startUp();
    shutDown();
    SetupDatabases();
    // A second connection plays the other program. The open exclusive transaction with a change in
    // it keeps the file locked while OpenDatabases tries to read it.
    db::Connection holder = openFile(RegistryDbFile);
    holder.Execute("PRAGMA locking_mode=EXCLUSIVE");
    holder.Execute("BEGIN EXCLUSIVE");
    holder.Execute("UPDATE DBOption SET Titlebar = 'held'");
    bool restoreShown = false;
    openingHooks().showRestoreWindow = [&] { restoreShown = true; };
    EXPECT_THROW(OpenDatabases(), ProgramEnd);
    openingHooks().showRestoreWindow = nullptr;
    // Drops the uncommitted title and frees the file before the connection closes.
    holder.Execute("ROLLBACK");
    holder.Close();
    ASSERT_EQ(messages.shown().size(), 1);
    // A locked file gets text 1444 with an OK button only. The Yes/No question that offers a
    // restore is kept for a file that cannot be read as a database.
    EXPECT_TRUE(messages.shown()[0].text.endsWith("\r\n" + TextByNumber(1444)));
    EXPECT_EQ(messages.shown()[0].buttons(), MsgStyle::OKOnly);
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Critical);
    EXPECT_FALSE(restoreShown);
}
