// The upgrade of older databases at opening, and the migration of their rows.
#include "ShellDbFixture.h"

#include "DataFiles.h"
#include "DatabaseCatalog.h"
#include "DatabaseOpening.h"
#include "DatabaseSetup.h"
#include "DatabaseUpgrade.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "UpgradePhase.h"
#include "VersionTexts.h"

#include "Catalog.h"

#include <QFile>
#include <functional>

// Makes database files of an older version on disk, starts the program over them, and compares the
// rows, versions, messages and files it leaves with what was there before. Most tests start and
// shut down once to get current databases, change the closed files with execOnFile, then start
// again so that the upgrade meets them. The global connections serve for checks only between
// startUp and shutDown; before and after that the files are read through connections of their own.
// Tests that run several cases in one body must reset the program state and the folder for each.
class UpgradeTest : public ShellDbFixture
{
protected:
    // Current databases, then an older TAVRIN.MDB in place of the new one.
    void prepareOlderAbstracts()
    {
        // This start creates all three databases; the program must be shut down again before
        // TAVRIN.MDB is deleted and rebuilt under it.
        startUp();
        shutDown();
        RemoveDatabaseFile(tavrin());
        buildDatabase(tavrin(), "upgrade/tavrin-0.9.sql");
        // Tells the migration that the old CountyDX values belong in CountyAtDX, a name the old
        // table does not have.
        mapInMaster("Abstracts", "CountyDX", "Abstracts", "CountyAtDX");
        // The first start has left its own texts here. Without clearing them, statusIndex and the
        // count of wait boxes would mix creation with the upgrade.
        display.statuses.clear();
        display.waitBoxes.clear();
    }
    // The first pair is the table and field of the old database, the second the place its values
    // take in the new one. The row goes into the test's own MASTER.MDB, so it acts from the next
    // start on.
    void mapInMaster(const QString &pt, const QString &pf, const QString &ct, const QString &cf)
    {
        execOnFile(QDir(mdbs).filePath("MASTER.MDB"), "INSERT INTO tblChild VALUES (?, ?, ?, ?, NULL)", {pt, pf, ct, cf});
    }
    QString tavrin() const { return QDir(mdbs).filePath("Tavrin.mdb"); }
    // Nested by table, then row key, then column, with values as text. A stored Null reads
    // "<null>" and so stays distinct from an empty string. Two such snapshots can be compared
    // whole with one EXPECT_EQ.
    QMap<QString, QMap<QString, QMap<QString, QString>>> tablesOf(const QString &file, const QStringList &tables)
    {
        db::Connection c = openFile(file);
        QMap<QString, QMap<QString, QMap<QString, QString>>> out;
        for (const QString &table : tables)
            out.insert(table, rowsOf(c, table));
        // Closed before returning, so that a snapshot does not hold the file open when the next
        // start works on it.
        c.Close();
        return out;
    }
    // Tables that must exist both before and after the upgrade. Database_Version is left out
    // because the upgrade is meant to change it.
    const QStringList keptTables = {"Abstracts", "Abstracts_2", "Abstracts_3", "Preferences", "ABSBASEID", "LocalNotes"};
};

// One start has to upgrade all three databases, so each is first set to version 0.9.
TEST_F(UpgradeTest, OlderDatabasesAreUpgradedInOrderKeepingEveryValue)
{
    prepareOlderAbstracts();
    execOnFile(QDir(mdbs).filePath("Catvals.mdb"), "UPDATE Database_Version SET database_version = '0.9'");
    execOnFile(QDir(mdbs).filePath("Control.mdb"), "UPDATE Database_Version SET database_version = '0.9'");
    // Removes about half of the rows, so the later count equals the master's only if the upgrade
    // fills the table again. A table merely carried over would come out short.
    execOnFile(QDir(mdbs).filePath("Control.mdb"), "DELETE FROM NAACCRLayout11 WHERE rowid % 2 = 0");
    const auto before = tablesOf(tavrin(), keptTables);

    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    // Each value is a position in the list of statuses, or -1 when the text was not shown.
    // Checking that the first is at least 0 and that the others rise from it proves both presence
    // and order.
    const int catvals = statusIndex(1454), control = statusIndex(1456), abstracts = statusIndex(1458);
    ASSERT_GE(catvals, 0);
    EXPECT_LT(catvals, control);
    EXPECT_LT(control, abstracts);
    // One wait box for each database upgraded.
    EXPECT_EQ(display.waitBoxes.count(TextByNumber(1941)), 3);
    // Compared with the master's version and not with a fixed number, so the test holds when the
    // program's version moves on.
    for (db::Connection *c : {&CatvalsConnection, &ControlConnection, &RegistryConnection})
        EXPECT_EQ(ReadDatabaseVersion(*c), ReadDatabaseVersion(TempMasterConnection));
    EXPECT_EQ(ControlConnection.scalar("SELECT COUNT(*) FROM NAACCRLayout11").toInt(),
              TempMasterConnection.scalar("SELECT COUNT(*) FROM NAACCRLayout11").toInt())
        << "a Y table takes the master's rows";

    // Every value of every row is kept, under its new name where the map gives one.
    const auto after = tablesOf(RegistryDbFile, keptTables);
    for (const QString &table : keptTables) {
        const auto oldRows = before.value(table), newRows = after.value(table);
        // Equal keys mean that no row was lost and none was added. The loops below walk the old
        // columns only; columns new in this version are checked after them.
        ASSERT_EQ(newRows.keys(), oldRows.keys()) << table.toStdString();
        for (const QString &key : oldRows.keys()) {
            const QMap<QString, QString> old = oldRows.value(key), now = newRows.value(key);
            for (auto it = old.cbegin(); it != old.cend(); ++it) {
                const std::string where = (table + " " + key + " " + it.key()).toStdString();
                // The one old column that must vanish instead of being carried over.
                if (it.key() == "OldFlag") {
                    EXPECT_FALSE(now.contains("OldFlag")) << where;
                    continue;
                }
                const QString column = it.key() == "CountyDX" ? "CountyAtDX" : it.key();
                QString expected = it.value();
                if (table == "Abstracts" && key == "2" && column == "NameX")
                    expected = "Jones,Bob,"; // a Null name is made from its parts
                // A Null in Completed becomes 0, while Nulls in other columns must stay Null.
                if (table == "Abstracts" && column == "Completed" && expected == "<null>")
                    expected = "0";
                EXPECT_EQ(now.value(column), expected) << where;
            }
        }
    }
    EXPECT_EQ(after.value("Abstracts").value("1").value("Project3"), "0") << "a new column takes the master's default";
    EXPECT_EQ(after.value("Preferences").value("1").value("DNDefault"), "0");
    EXPECT_TRUE(TableExists("Patients", RegistryConnection)) << "a table new in this version comes from the master";

    // DBOption was made from the default configuration.
    const auto options = rowsOf(RegistryConnection, "DBOption");
    // Must stop the test when the table is empty, since first() below needs a row.
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options.first()["defaultdb"], "/data/tavrin");
    EXPECT_EQ(options.first()["defaultbk"], "/data/backups");
    EXPECT_EQ(options.first()["SelectFolder"], "0");
    EXPECT_EQ(options.first()["Titlebar"], "<null>");

    // The day's safety copies hold the files as they were.
    for (const QString &name : {QString("CATVALS.mdb"), QString("CONTROL.mdb"), QString("TAVRIN.mdb")})
        EXPECT_TRUE(QFile::exists(QDir(DailyCopyFolder()).filePath(name))) << name.toStdString();
    db::Connection saved = openFile(QDir(DailyCopyFolder()).filePath("TAVRIN.mdb"));
    // The old version number proves that the copy was taken before the upgrade changed the file.
    EXPECT_EQ(ReadDatabaseVersion(saved), "0.9");
    saved.Close();
    for (const QString &left : {QString("TAVRINnew.mdb"), QString("CATVALSnew.mdb"), QString("CONTROLnew.mdb")})
        EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath(left))) << left.toStdString();

    // A second start upgrades nothing.
    shutDown();
    // Otherwise the status 1458 of the first start would still be found and the check below would
    // fail.
    display.statuses.clear();
    startUp();
    EXPECT_EQ(statusIndex(1458), -1);
}

// Each case adds a map row that the migration cannot carry out. The program must report it and
// end, with the old file still holding its rows and its version.
TEST_F(UpgradeTest, AFailedUpgradeEndsTheProgramAndLeavesTheDatabaseAsItWas)
{
    struct Case {
        const char *name;
        // In the order mapInMaster takes them: old table, old field, new table, new field.
        QStringList map; // a field map row
        bool countMessage; // text 1557 comes first
    };
    const QList<Case> cases = {
        {"the map names a table the database lacks", {"Ghost", "Anything", "Abstracts", "RegistryID"}, false},
        {"the join loses a row", {"Abstracts_2", "EODTumorSize", "Abstracts", "RegistryID"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The former case ended in the middle of an opening, so its global state must not reach
        // the next one.
        ResetProgramState();
        SetProgramFolder(programFolder);
        messages.clear();
        QDir(mdbs).removeRecursively();
        QDir().mkpath(mdbs);
        // A fresh master is needed because the map rows are stored in it. The Ghost row of the
        // first case would otherwise make the second fail for the wrong reason.
        QFile::copy(builtMaster(), QDir(mdbs).filePath("MASTER.MDB"));
        prepareOlderAbstracts();
        // Added after prepareOlderAbstracts, so that the start inside it still runs with the
        // master's own map.
        mapInMaster(c.map[0], c.map[1], c.map[2], c.map[3]);
        // The second case maps a field of Abstracts_2 into Abstracts, so the new rows come from
        // both tables joined. With row 7 gone from Abstracts_2, abstract 7 finds no partner and
        // the joined count falls one short, which brings text 1557 before the report. In the first
        // case the missing row does no harm, as one message shows.
        execOnFile(tavrin(), "DELETE FROM Abstracts_2 WHERE AbsRefID = 7");
        const auto before = tablesOf(tavrin(), keptTables);
        // The comma joins both calls into one expression, so the throw may come from either step.
        EXPECT_THROW((SetupDatabases(), OpenDatabases()), ProgramEnd);
        // Asserted because the checks below index into the list and take its last entry.
        ASSERT_EQ(messages.shown().size(), c.countMessage ? 2 : 1);
        if (c.countMessage) {
            EXPECT_EQ(messages.shown()[0].text, TextByNumber(1557));
        }
        const auto &report = messages.shown().last();
        EXPECT_TRUE(report.text.startsWith(TextByNumber(1530) + " TAVRIN" + TextByNumber(1531))) << report.text.toStdString();
        EXPECT_TRUE(report.text.contains(TextByNumber(1532)));
        EXPECT_EQ(report.title, TextByNumber(1534));
        // The throw cut the opening short; shut down what it left open before the file is read
        // again.
        shutDown();
        EXPECT_EQ(tablesOf(tavrin(), keptTables), before);
        db::Connection c2 = openFile(tavrin());
        // Still 0.9, so a later start sees the database as one to upgrade.
        EXPECT_EQ(ReadDatabaseVersion(c2), "0.9");
        c2.Close();
        EXPECT_FALSE(QFile::exists(QDir(mdbs).filePath("TAVRINnew.mdb")));
    }
}

// Checks that the skip flag alone does not drop rows: it is set here, yet all three abstracts must
// arrive.
TEST_F(UpgradeTest, AbstractRowsAreMigratedUnlessThisRunConvertedThem)
{
    // NAACCR version 9 in the control database and the master, StopUpgrade off:
    // the abstract tables would be left out of the migration, although no
    // conversion filled the master's, and their rows would be lost.
    execOnFile(QDir(mdbs).filePath("MASTER.MDB"), "UPDATE NAACCRParameters SET iNAACCRVersion = 9 WHERE \"Current\" <> 0");
    // Comes after the change to the master, so the control database that its first start creates
    // takes version 9 from there.
    prepareOlderAbstracts();
    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(OldNAACCRVersionNo, 9);
    // Shows that the dangerous condition was really met; without it the row counts below would
    // prove nothing.
    EXPECT_TRUE(SkipAbstractMigration);
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Abstracts").toInt(), 3);
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Abstracts_3").toInt(), 3);
}

TEST(VersionNumbers, AsTheUpgradeComparesThem)
{
    // Leading spaces are skipped, text after the number is ignored, and a text with no number at
    // its start gives 0 instead of an error.
    const QList<QPair<QString, double>> cases = {
        {"2.10", 2.1}, {"2.9", 2.9}, {"-1", -1}, {"1.0", 1}, {" 3.5 beta", 3.5}, {"beta", 0}, {"", 0}, {"12", 12}};
    for (const auto &[text, number] : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(text), number) << text.toStdString();
    // Versions compare as decimal numbers, not part by part: 2.10 is 2.1 and so older than 2.9. A
    // release after 2.9 therefore cannot be numbered 2.10.
    EXPECT_LT(LeadingNumber("2.10"), LeadingNumber("2.9"));
    EXPECT_EQ(VersionNumber("11"), 11);
    // VersionNumber gives a whole number and rounds, so 10.6 becomes 11. Unlike LeadingNumber it
    // throws on text that is no number.
    EXPECT_EQ(VersionNumber("10.6"), 11);
    EXPECT_THROW(VersionNumber("B"), std::exception);
}

// A folder of the layout that gave CS Extension and CS Lymph Nodes three
// characters: their version-2 codes go back to the two-character codes.
TEST_F(UpgradeTest, CsExtensionAndLymphNodesTakeTheirTwoCharacterCodes)
{
    startUp();
    shutDown();
    // Only the number goes back; the tables keep their current columns. The number is what makes
    // the next start convert the codes.
    execOnFile(tavrin(), "UPDATE Database_Version SET database_version = '1.0'");
    struct Row { int id; QVariant stored; QString upgraded; };
    // A code is shortened only where a two-character form exists: 100 becomes 10, but 105 stays
    // whole. Null, empty and short values must pass through unchanged, and empty must not turn
    // into Null.
    const Row rows[] = {
        {1, "100", "10"}, {2, "888", "88"}, {3, "999", "99"},
        {4, "105", "105"},    // no two-character form: kept for the edits
        {5, "10", "10"},      // already two characters
        {6, QVariant(), "<null>"}, {7, "", ""}, {8, "0", "0"}};
    // The same value goes into both columns of both tables, so each of the eight rows is checked
    // in four places.
    for (const Row &r : rows) {
        execOnFile(tavrin(), "INSERT INTO Abstracts_2 (AbsRefID, CSExt, CSLymphNodes) VALUES (?, ?, ?)",
                   {r.id, r.stored, r.stored});
        execOnFile(tavrin(), "INSERT INTO MedicalSum (MedRefID, CSExt, CSLymphNodes) VALUES (?, ?, ?)",
                   {r.id, r.stored, r.stored});
    }

    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(ReadDatabaseVersion(RegistryConnection), ReadDatabaseVersion(TempMasterConnection));
    for (const QString &table : {QString("Abstracts_2"), QString("MedicalSum")}) {
        const auto stored = rowsOf(RegistryConnection, table);
        for (const Row &r : rows)
            for (const QString &column : {QString("CSExt"), QString("CSLymphNodes")})
                EXPECT_EQ(stored.value(QString::number(r.id)).value(column), r.upgraded)
                    << (table + " " + column + " " + r.stored.toString()).toStdString();
    }
    // The record layout must agree with the shortened codes, so its field length is 2 as well.
    EXPECT_EQ(ControlConnection.scalar("SELECT FieldLength FROM NAACCRLayout11 WHERE NAACCR_Item_No = 2810").toInt(), 2);
}

// A folder of version 1.4 names the staging columns as the NAACCR items
// are named; the upgrade gives them the names the staging computation
// uses, and the stored values move with them.
TEST_F(UpgradeTest, StagingColumnsTakeTheirNewNamesWithTheirValues)
{
    startUp();
    shutDown();
    // Pairs of old and new name. The list is used twice: to rename the current columns back, and
    // to check that no old name survives.
    const QList<QPair<QString, QString>> renamed = {
        {"CSExtension", "CSExt"}, {"CSTumorSizeExtEval", "CSSizeExtEval"}, {"CSLymphNodesEval", "CSNodesEval"},
        {"CSSiteSpecificFactor1", "CSSSF1"}, {"CSSiteSpecificFactor6", "CSSSF6"}, {"DerivedAjcc6T", "DerivedT"},
        {"DerivedAjcc6MDescript", "DerivedMDescrip"}, {"DerivedAjcc6StageGrp", "DerivedStageGroup"},
        {"DerivedAjccFlag", "DerivedTNMFlag"}, {"DerivedSs1977Flag", "DerivedSS77Flag"}};
    execOnFile(tavrin(), "UPDATE Database_Version SET database_version = '1.4'");
    for (const QString &table : {QString("Abstracts_2"), QString("MedicalSum")}) {
        const QString key = table == "MedicalSum" ? "MedRefID" : "AbsRefID";
        for (const auto &[before, after] : renamed)
            execOnFile(tavrin(), "ALTER TABLE " + table + " RENAME COLUMN " + after + " TO " + before);
        // Runs after the renaming, since it uses the old names. DerivedSs1977 is not in the list:
        // it differs from the current DerivedSS1977 only in case, which SQL ignores, so the column
        // needs no renaming.
        execOnFile(tavrin(), "INSERT INTO " + table + " (" + key + ", CSExtension, DerivedAjcc6T, DerivedAjccFlag, "
                             "CSSiteSpecificFactor6, DerivedSs1977) VALUES (7, '45', 'T2', '1', '988', '2')");
    }

    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    for (const QString &table : {QString("Abstracts_2"), QString("MedicalSum")}) {
        const auto stored = rowsOf(RegistryConnection, table).value("7");
        EXPECT_EQ(stored.value("CSExt"), "45") << table.toStdString();
        EXPECT_EQ(stored.value("DerivedT"), "T2") << table.toStdString();
        EXPECT_EQ(stored.value("DerivedTNMFlag"), "1") << table.toStdString();
        EXPECT_EQ(stored.value("CSSSF6"), "988") << table.toStdString();
        EXPECT_EQ(stored.value("DerivedSS1977"), "2") << table.toStdString() << ": a column of the same name";
        // Finding the values under the new names is not enough; the old columns must be gone, not
        // kept beside them.
        for (const auto &[before, after] : renamed)
            EXPECT_FALSE(stored.contains(before)) << before.toStdString();
    }
}

// The day's copy is the way back to the files as they were before the
// upgrade: one that a crash cut short does not count as made.
TEST_F(UpgradeTest, ADailyCopyThatDoesNotOpenIsReplacedAndAGoodOneIsKept)
{
    struct Case {
        const char *name;
        // Called once the 0.9 database stands in place, so tavrin() inside these functions means
        // that file.
        std::function<void(const QString &copy)> leave; // what lies under the copy's name
        bool replaced;
    };
    const QList<Case> cases = {
        {"an empty file", [](const QString &copy) { QFile f(copy); f.open(QIODevice::WriteOnly); }, true},
        {"a torn copy", [this](const QString &copy) {
             // The first third of the file begins with a proper database header but lacks the
             // later pages, so neither its existence nor its start shows that it is torn.
             QFile whole(tavrin());
             ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
             QFile f(copy);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(whole.read(whole.size() / 3));
         }, true},
        {"a good copy of the day", [this](const QString &copy) {
             // The extra table marks this copy. Its rows are otherwise the same as those of a new
             // copy, so only the mark tells whether it was kept.
             ASSERT_TRUE(QFile::copy(tavrin(), copy));
             execOnFile(copy, "CREATE TABLE MadeEarlierToday (x INTEGER)");
         }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramState();
        SetProgramFolder(programFolder);
        messages.clear();
        QDir(mdbs).removeRecursively();
        QDir().mkpath(mdbs);
        QFile::copy(builtMaster(), QDir(mdbs).filePath("MASTER.MDB"));
        prepareOlderAbstracts();
        // Set by hand because DailyCopyFolder is needed here before the start under test, while
        // the program is shut down.
        DatabasePath = mdbs + "/";
        QDir().mkpath(DailyCopyFolder());
        const QString copy = QDir(DailyCopyFolder()).filePath("TAVRIN.mdb");
        c.leave(copy);
        // Taken before the start, which upgrades the file and would leave nothing old to compare
        // the copy with.
        const auto before = tablesOf(tavrin(), keptTables);

        startUp();
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
        ASSERT_TRUE(DatabaseFileOpens(copy));
        db::Connection saved = openFile(copy);
        // The mark is there only if the earlier copy was kept; a replaced one comes from tavrin(),
        // which never had that table.
        EXPECT_EQ(TableExists("MadeEarlierToday", saved), !c.replaced);
        EXPECT_EQ(ReadDatabaseVersion(saved), "0.9");
        saved.Close();
        if (c.replaced) {
            EXPECT_EQ(tablesOf(copy, keptTables), before) << "the copy holds the file as it was";
        }
        // The other two databases are already current, so they get no copy and this must be the
        // only file.
        EXPECT_EQ(QDir(DailyCopyFolder()).entryList(QDir::Files), QStringList({"TAVRIN.mdb"}))
            << "nothing is left beside the copy";
        shutDown();
    }
}

TEST_F(UpgradeTest, AVersion10AbstractsDatabaseGainsAnEmptyAdministratorPasswordTableAndKeepsItsUsers)
{
    startUp();
    shutDown();
    // Dropping the table and setting the version to 1.0 turns the current database into one from
    // before ADMINPASS existed.
    execOnFile(tavrin(), "DROP TABLE ADMINPASS");
    execOnFile(tavrin(), "INSERT INTO USERS (USERID, NAME, PASSWORD) VALUES ('ABC', 'ADAMS, BETH C', 'PLAIN')");
    execOnFile(tavrin(), "UPDATE Database_Version SET database_version = '1.0'");

    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(ReadDatabaseVersion(RegistryConnection), ReadDatabaseVersion(TempMasterConnection));
    ASSERT_TRUE(TableExists("ADMINPASS", RegistryConnection));
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM ADMINPASS").toInt(), 0)
        << "no administrator password ships with the program";
    const auto users = rowsOf(RegistryConnection, "USERS");
    // Exactly the one user put in above: the upgrade neither loses users nor brings any from the
    // master.
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users["ABC"]["NAME"], "ADAMS, BETH C");
    EXPECT_EQ(users["ABC"]["PASSWORD"], "PLAIN") << "a plain password waits for its owner's next login";
}

// A configuration stored before display types existed names none; the entry
// window could not show an abstract with it. One already named keeps its choice.
TEST_F(UpgradeTest, ConfigurationsWithoutADisplayTypeGetTheFirstOneAndNamedOnesKeepTheirs)
{
    startUp();
    shutDown();
    // The three configurations cover the three cases: Null here, a real name in Mine, and only
    // spaces in Blank.
    execOnFile(tavrin(), "UPDATE Preferences SET DisplayName = NULL");
    execOnFile(tavrin(), "INSERT INTO Preferences (ConfigName, TVDefault, DisplayName) VALUES ('Mine', 0, 'ALL FIELDS')");
    execOnFile(tavrin(), "INSERT INTO Preferences (ConfigName, TVDefault, DisplayName) VALUES ('Blank', 0, '  ')");
    execOnFile(tavrin(), "UPDATE Database_Version SET database_version = '1.2'");

    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    const auto displayOf = [](const char *configuration) {
        // Trimmed so that a configuration name stored with padding is still found.
        return RegistryConnection.scalar("SELECT DisplayName FROM Preferences WHERE TRIM(ConfigName) = ?", {QString(configuration)}).toString();
    };
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Preferences").toInt(), 3);
    EXPECT_EQ(displayOf("Default"), "DEFAULT");
    // A name of nothing but spaces counts as no name and is filled in like a Null.
    EXPECT_EQ(displayOf("Blank"), "DEFAULT");
    EXPECT_EQ(displayOf("Mine"), "ALL FIELDS");
}

TEST_F(UpgradeTest, AVersion15AbstractsDatabaseGainsTheEditConfigurationExceptionsAndKeepsItsConfigurations)
{
    startUp();
    shutDown();
    // Without this the table from the first start would still be there and its presence after the
    // upgrade would prove nothing.
    execOnFile(tavrin(), "DROP TABLE EditConfigExceptions");
    execOnFile(tavrin(), "INSERT INTO Preferences (ConfigName, EditSetName) VALUES ('Mine', 'NAACCR 11 Edits')");
    execOnFile(tavrin(), "UPDATE Database_Version SET database_version = '1.5'");

    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(ReadDatabaseVersion(RegistryConnection), ReadDatabaseVersion(TempMasterConnection));
    ASSERT_TRUE(TableExists("EditConfigExceptions", RegistryConnection));
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM EditConfigExceptions").toInt(), 0);
    // A count of 1 rules out both a lost configuration and one entered twice by the migration.
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Preferences WHERE ConfigName = 'Mine'").toInt(), 1);
}
