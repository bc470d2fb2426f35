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
    // The master knows a version 10 layout besides version 11: the two state
    // items trade their columns, and the casefinding source is new in 11.
    void addVersion10ToMaster()
    {
        const QString master = QDir(mdbs).filePath("MASTER.MDB");
        for (const QString &sql :
             {QString("CREATE TABLE NAACCRLayout10 AS SELECT * FROM NAACCRLayout11"),
              QString("UPDATE NAACCRLayout10 SET ColumnStart = 1168 WHERE FieldName = 'AddrAtDXState'"),
              QString("UPDATE NAACCRLayout10 SET ColumnStart = 145 WHERE FieldName = 'AddrCurrentState'"),
              QString("DELETE FROM NAACCRLayout10 WHERE FieldName = 'CasefindingSource'"),
              QString("INSERT INTO NAACCRParameters VALUES (0, 10, 'A', 'NAACCRLayout10', 'NAACCR 10 Data Exchange', "
                      "'NAACCR 10 Global Values', 'TAVRIN10.RMF', 0)"),
              QString("INSERT INTO \"NAACCR Versions\" VALUES ('A', 6694, 1946, 2644, 19, 1, 5925)"),
              QString("INSERT INTO tblControl VALUES ('Control', 'NAACCRLayout10', 'COPY', 'Y')")})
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

TEST_F(ConversionTest, AConversionThatCannotRunEndsTheProgramWithTheAbstractsKept)
{
    // The master lacks the version 10 layout that the control database names.
    prepareVersion10Databases();
    execOnFile(QDir(mdbs).filePath("Control.mdb"),
               "UPDATE NAACCRParameters SET iNAACCRVersion = 10, NAACCRVersion = 'A', \"Current\" = -1");
    try {
        SetupDatabases();
        OpenDatabases();
        FAIL() << "the start went on without converting";
    } catch (const ProgramEnd &) {
    }
    ASSERT_EQ(messages.shown().size(), 2) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(messages.shown()[1].text,
              "Failed to complete NAACCR Version conversion. Please restore data from the backup folder.");
    shutDown();
    db::Connection tavrin = openFile(QDir(mdbs).filePath("Tavrin.mdb"));
    EXPECT_EQ(tavrin.scalar("SELECT COUNT(*) FROM Abstracts").toInt(), 2);
    EXPECT_EQ(ReadDatabaseVersion(tavrin), "0.9");
    tavrin.Close();
}
