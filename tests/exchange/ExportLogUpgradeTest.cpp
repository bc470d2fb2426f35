// A data folder of the version before exports were logged gains the export
// log at its next start and keeps its abstracts; counts above 16 bits stay whole.
#include "ExchangeFixture.h"

#include "DatabaseCatalog.h"
#include "ProgramState.h"

TEST_F(ExchangeFixture, AFolderOfThePreviousVersionGainsTheExportLog)
{
    storeAbstract(1, {{"LastName", "KEPT"}});
    RegistryConnection.Execute("DROP TABLE EXPORTLOG");
    restartFromVersion("1.9");
    EXPECT_TRUE(TableExists("EXPORTLOG", RegistryConnection));
    EXPECT_EQ(value("SELECT LastName FROM Abstracts WHERE AbsRefID = 1").toString(), "KEPT");
    RegistryConnection.Execute("INSERT INTO EXPORTLOG (FILENAME, ABSCOUNT) VALUES ('f', 100000)");
    RegistryConnection.Execute("INSERT INTO EXPORTLOG (FILENAME, ABSCOUNT) VALUES ('g', 1)");
    EXPECT_EQ(count("SELECT ABSCOUNT FROM EXPORTLOG WHERE FILENAME = 'f'"), 100000);
    EXPECT_EQ(count("SELECT MAX(OFFLOADID) FROM EXPORTLOG"), 2) << "rows numbered in rising order";
}
