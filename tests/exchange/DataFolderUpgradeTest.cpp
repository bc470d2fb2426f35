// A data folder of the version before export types and the import log were
// kept gains both tables at its next start and keeps its abstracts.
#include "ExchangeFixture.h"

#include "DatabaseCatalog.h"
#include "ProgramState.h"

TEST_F(ExchangeFixture, AnOlderDataFolderGetsTheExportTypeAndImportLogTables)
{
    storeAbstract(1, {{"LastName", "KEPT"}});
    RegistryConnection.Execute("DROP TABLE ExtractFields");
    RegistryConnection.Execute("DROP TABLE IMPORTLOG");
    restartFromVersion("1.6");
    EXPECT_TRUE(TableExists("ExtractFields", RegistryConnection));
    EXPECT_TRUE(TableExists("IMPORTLOG", RegistryConnection));
    EXPECT_EQ(value("SELECT LastName FROM Abstracts WHERE AbsRefID = 1").toString(), "KEPT");
    RegistryConnection.Execute("INSERT INTO IMPORTLOG (FILENAME, ABSVOIDED) VALUES ('f', 100000)");
    EXPECT_EQ(count("SELECT ABSVOIDED FROM IMPORTLOG"), 100000) << "more voided records than 16 bits hold";
}
