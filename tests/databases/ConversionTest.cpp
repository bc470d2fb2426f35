// The conversion of stored abstracts when the control database carried
// NAACCR version 10 and the master brings version 11.
#include "ShellDbFixture.h"

#include "DataFiles.h"
#include "DatabaseCatalog.h"
#include "DatabaseOpening.h"
#include "DatabaseSetup.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"

#include <QFile>

class ConversionTest : public ShellDbFixture
{
protected:
    // A version 10 layout in the master unlike the shipped one: the two state
    // items trade their columns, and the casefinding source is new in 11.
    void addVersion10ToMaster()
    {
        const QString master = QDir(mdbs).filePath("MASTER.MDB");
        for (const QString &sql :
             {QString("DROP TABLE NAACCRLayout10"),
              QString("CREATE TABLE NAACCRLayout10 AS SELECT * FROM NAACCRLayout11"),
              QString("UPDATE NAACCRLayout10 SET ColumnStart = 1168 WHERE FieldName = 'AddrAtDXState'"),
              QString("UPDATE NAACCRLayout10 SET ColumnStart = 145 WHERE FieldName = 'AddrCurrentState'"),
              QString("DELETE FROM NAACCRLayout10 WHERE FieldName = 'CasefindingSource'")})
            execOnFile(master, sql);
    }
    // The master as it was before it knew version 10.
    void removeVersion10FromMaster()
    {
        const QString master = QDir(mdbs).filePath("MASTER.MDB");
        for (const QString &sql :
             {QString("DROP TABLE NAACCRLayout10"), QString("DELETE FROM NAACCRParameters WHERE iNAACCRVersion = 10"),
              QString("DELETE FROM tblControl WHERE table_name = 'NAACCRLayout10'")})
            execOnFile(master, sql);
    }
    // Databases of the older version: control at NAACCR version 10, two abstracts.
    void prepareVersion10Databases()
    {
        startUp();
        RegistryConnection.Execute(
            "INSERT INTO Abstracts (AbsRefID, NameX, Completed, DateCreated, LastName, FirstName, AddrAtDXState, "
            "AddrCurrentState, CasefindingSource, Project3) VALUES "
            "(4, 'Smith,Ann,', 1, '2006-03-01', 'Smith', 'Ann', 'NY', 'CA', '10', -1), "
            "(9, 'Lee,Kim,', 0, '2007-01-15', 'Lee', 'Kim', 'TX', 'OR', '20', 0)");
        RegistryConnection.Execute("INSERT INTO Abstracts_2 (AbsRefID, NAACCRRecVer) VALUES (4, 'A'), (9, 'A')");
        RegistryConnection.Execute("INSERT INTO Abstracts_3 (AbsRefID) VALUES (4), (9)");
        for (db::Connection *c : {&RegistryConnection, &ControlConnection, &CatvalsConnection})
            c->Execute("UPDATE Database_Version SET database_version = '0.9'");
        ControlConnection.Execute("UPDATE NAACCRParameters SET \"Current\" = CASE iNAACCRVersion WHEN 10 THEN -1 ELSE 0 END");
        shutDown();
        display.statuses.clear();
    }
};

TEST_F(ConversionTest, AVersion10AbstractIsStoredWithItsItemsInTheirVersion11Columns)
{
    addVersion10ToMaster();
    prepareVersion10Databases();
    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(OldNAACCRVersionNo, 10);
    EXPECT_TRUE(AbstractsConvertedToMaster);
    EXPECT_GE(display.statuses.indexOf(TextByNumber(1611) + " 11" + TextByNumber(1612) + "9 ..."), 0);

    const auto abstracts = rowsOf(RegistryConnection, "Abstracts");
    ASSERT_EQ(abstracts.keys(), QStringList({"4", "9"}));
    const auto smith = abstracts.value("4"), lee = abstracts.value("9");
    EXPECT_EQ(smith.value("AddrAtDXState"), "NY");
    EXPECT_EQ(smith.value("AddrCurrentState"), "CA");
    EXPECT_EQ(lee.value("AddrAtDXState"), "TX");
    EXPECT_EQ(lee.value("AddrCurrentState"), "OR");
    for (const auto &row : {smith, lee}) {
        const QString casefinding = row.value("CasefindingSource");
        EXPECT_TRUE(casefinding == "<null>" || casefinding.trimmed().isEmpty())
            << "an item new in version 11 is blank: " << casefinding.toStdString();
    }
    EXPECT_EQ(smith.value("NameX"), "Smith,Ann,");
    EXPECT_EQ(smith.value("DateCreated"), "2006-03-01");
    EXPECT_EQ(smith.value("Completed"), "1");
    EXPECT_EQ(smith.value("Project3"), "-1");
    EXPECT_EQ(smith.value("LastName").trimmed(), "Smith");
    EXPECT_EQ(rowsOf(RegistryConnection, "Abstracts_2").value("4").value("NAACCRRecVer"), "B");
    EXPECT_EQ(ReadDatabaseVersion(RegistryConnection), ReadDatabaseVersion(TempMasterConnection));
}

TEST_F(ConversionTest, AConversionThatCannotRunEndsEveryStartWithTheAbstractsKept)
{
    // The master lacks the version 10 layout that the control database names.
    removeVersion10FromMaster();
    prepareVersion10Databases();
    execOnFile(QDir(mdbs).filePath("Control.mdb"),
               "UPDATE NAACCRParameters SET iNAACCRVersion = 10, NAACCRVersion = 'A', \"Current\" = -1");
    // The second start finds the control database upgraded by the first:
    // the abstracts are still of version 10 and are not upgraded unconverted.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        messages.clear();
        try {
            SetupDatabases();
            OpenDatabases();
            FAIL() << "the start went on without converting";
        } catch (const ProgramEnd &) {
        }
        ASSERT_GE(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().last().text,
                  "Failed to complete NAACCR Version conversion. Please restore data from the backup folder.");
        shutDown();
        db::Connection tavrin = openFile(QDir(mdbs).filePath("Tavrin.mdb"));
        EXPECT_EQ(tavrin.scalar("SELECT COUNT(*) FROM Abstracts").toInt(), 2);
        EXPECT_EQ(ReadDatabaseVersion(tavrin), "0.9");
        EXPECT_EQ(tavrin.scalar("SELECT COUNT(*) FROM Abstracts_2 WHERE NAACCRRecVer = 'A'").toInt(), 2);
        tavrin.Close();
    }
}

// A version 10 data folder converts with the layout the master ships: every
// value is kept in its column, the items new in version 11 are blank.
TEST_F(ConversionTest, AVersion10FolderConvertsWithTheShippedLayout)
{
    prepareVersion10Databases();
    execOnFile(QDir(mdbs).filePath("Tavrin.mdb"), "UPDATE Abstracts SET NPIRegistryID = '1234567890' WHERE AbsRefID = 4");
    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_TRUE(AbstractsConvertedToMaster);
    const auto abstracts = rowsOf(RegistryConnection, "Abstracts");
    ASSERT_EQ(abstracts.keys(), QStringList({"4", "9"}));
    EXPECT_EQ(abstracts.value("4").value("AddrAtDXState"), "NY");
    EXPECT_EQ(abstracts.value("9").value("AddrCurrentState"), "OR");
    EXPECT_EQ(abstracts.value("4").value("CasefindingSource").trimmed(), "10");
    const QString npi = abstracts.value("4").value("NPIRegistryID");
    EXPECT_TRUE(npi == "<null>" || npi.trimmed().isEmpty()) << "item 45 is new in version 11: " << npi.toStdString();
    const auto second = rowsOf(RegistryConnection, "Abstracts_2");
    for (const QString id : {"4", "9"})
        EXPECT_EQ(second.value(id).value("NAACCRRecVer"), "B") << id.toStdString();
    EXPECT_EQ(ReadDatabaseVersion(RegistryConnection), ReadDatabaseVersion(TempMasterConnection));
}

// A start cut short after the control database's upgrade and before the
// abstracts' leaves the control database at version 11: the next start
// still converts the abstracts, which carry version 10 themselves.
TEST_F(ConversionTest, ARestartAfterTheControlUpgradeStillConvertsTheAbstracts)
{
    prepareVersion10Databases();
    // The code-values and control databases as their upgrade left them.
    for (const char *name : {"Catvals.mdb", "Control.mdb"})
        RemoveDatabaseFile(QDir(mdbs).filePath(name));
    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(OldNAACCRVersionNo, 10);
    EXPECT_EQ(OldNAACCRVersion, "A");
    EXPECT_TRUE(AbstractsConvertedToMaster);
    const auto second = rowsOf(RegistryConnection, "Abstracts_2");
    ASSERT_EQ(second.keys(), QStringList({"4", "9"}));
    for (const QString id : {"4", "9"})
        EXPECT_EQ(second.value(id).value("NAACCRRecVer"), "B") << id.toStdString();
    EXPECT_EQ(rowsOf(RegistryConnection, "Abstracts").value("4").value("AddrAtDXState"), "NY");

    // Once converted and upgraded, a later start converts nothing again.
    shutDown();
    AbstractsConvertedToMaster = false;
    startUp();
    EXPECT_FALSE(AbstractsConvertedToMaster);
}
