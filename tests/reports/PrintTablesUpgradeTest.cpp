// The print tables in a data folder made before they existed.
#include "Catalog.h"
#include "Connection.h"
#include "DatabaseCatalog.h"
#include "ProgramState.h"

#include "ReportFixture.h"

namespace {

// Makes an older folder out of a current one: stop the program, change the registry file through a
// connection of its own, and start again so that the upgrade runs.
class PrintTablesUpgrade : public ReportFixture
{
};

TEST_F(PrintTablesUpgrade, AFolderOfTheVersionBeforeGainsThePrintTablesAndKeepsItsAbstracts)
{
    const qint32 id = storeAbstract({{2230, "SMITH"}});
    // Read while the registry is still open; the file is then changed after shutDown() has closed
    // it.
    const QString file = RegistryConnection.filePath();
    shutDown();
    {
        db::Connection c = db::Connection::create();
        c.Open(file);
        c.Execute("DROP TABLE PrtFile");
        c.Execute("DROP TABLE PRINTLOG");
        // An older version number is what makes the next start upgrade the folder.
        c.Execute("UPDATE Database_Version SET database_version = '1.8'");
        c.Close();
    }
    startUp();
    EXPECT_TRUE(messages.shown().isEmpty());
    // The upgraded registry must reach the version of the master the program brings along.
    EXPECT_EQ(ReadDatabaseVersion(RegistryConnection), ReadDatabaseVersion(TempMasterConnection));
    EXPECT_TRUE(db::tableExists(RegistryConnection, "PrtFile"));
    EXPECT_TRUE(db::tableExists(RegistryConnection, "PRINTLOG"));
    EXPECT_EQ(RegistryConnection.scalar("SELECT NameX FROM Abstracts WHERE AbsRefID = ?", {id}).toString().left(5),
              "SMITH");
}

// Here the tables stay in place and just the version goes back, so the upgrade meets a log with a
// row in it and must not empty it.
TEST_F(PrintTablesUpgrade, PrintLogRowsSurviveAnUpgrade)
{
    RegistryConnection.Execute("INSERT INTO PRINTLOG (DATEPRINTED, ABSCOUNT, AUTHID, REGIDS) VALUES "
                               "('2024-01-02', 40000, 'ABC', '[1] ')");
    const QString file = RegistryConnection.filePath();
    shutDown();
    {
        db::Connection c = db::Connection::create();
        c.Open(file);
        c.Execute("UPDATE Database_Version SET database_version = '1.8'");
        c.Close();
    }
    startUp();
    EXPECT_EQ(RegistryConnection.scalar("SELECT ABSCOUNT FROM PRINTLOG").toInt(), 40000)
        << "counts above 32767 are kept whole";
}

} // namespace
