// A data folder of the version before projects were kept gets the project
// and critical-field tables at its next start, keeping its abstracts.
#include "AbstractDbFixture.h"

#include "DatabaseCatalog.h"
#include "ProgramState.h"
#include "ProjectTables.h"

#include <QListWidget>

TEST_F(AbstractDbFixture, AnOlderDataFolderGetsTheProjectTables)
{
    const qint32 id = storeNewAbstract(fullAbstract(1));
    const QString lastName = storedValue(id, "Abstracts", "LastName");
    // As version 1.0 left the abstracts database: no project tables.
    RegistryConnection.Execute("DROP TABLE PROJECTS");
    RegistryConnection.Execute("DROP TABLE CRITICALFIELDS");
    RegistryConnection.Execute("UPDATE Database_Version SET database_version = '1.0'");
    shutDown();

    startUp();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(ReadDatabaseVersion(RegistryConnection), ReadDatabaseVersion(TempMasterConnection));
    EXPECT_NE(ReadDatabaseVersion(RegistryConnection), "1.0");
    EXPECT_TRUE(TableExists("PROJECTS", RegistryConnection));
    EXPECT_TRUE(TableExists("CRITICALFIELDS", RegistryConnection));
    EXPECT_EQ(storedValue(id, "Abstracts", "LastName"), lastName);

    // The new tables work at once, with the project a new folder ships with.
    AddProject("FOLLOW-UP", 2);
    RegistryConnection.Execute("INSERT INTO CRITICALFIELDS VALUES (2, 400)");
    QListWidget list;
    FillProjectList(&list, 2);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "REGISTRY");
    EXPECT_EQ(list.item(1)->text(), "FOLLOW-UP");
}
