// A data folder made before the reference tables gains them at its next
// start: the layouts with their shipped rows, an empty doctor table.
#include "Connection.h"
#include "DatabaseCatalog.h"
#include "DatabaseDisplay.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "DatabaseSetup.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "ScratchDataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The first start builds a current folder, which is then turned back by dropping the three tables
// and lowering the version. The second start has to bring it up again.
TEST(ReferenceTablesUpgradeTest, AFolderOfTheEarlierVersionGainsTheReferenceTables)
{
    QTemporaryDir root;
    ResetProgramState();
    ScriptedMessages messages;
    NoFolderChoice folderDialog;
    DatabaseDisplay display;
    const QString program = InstallScratchProgram(root.path());
    ASSERT_FALSE(program.isEmpty());
    SetProgramFolder(program);
    installDatabaseFolderDialog(&folderDialog);
    installDatabaseDisplay(&display);

    SetupDatabases();
    OpenDatabases();
    const QString current = ReadDatabaseVersion(TempMasterConnection);
    EXPECT_EQ(current, "1.92");
    // Taken while the databases are open; the files are changed only after they have been closed.
    const QString catvals = CatvalsDbFile, control = ControlDbFile, tavrin = RegistryDbFile;
    CloseDatabases();

    ExecOnDatabaseFile(catvals, "DROP TABLE RQSV1");
    ExecOnDatabaseFile(catvals, "DROP TABLE DOCTORQUERY");
    ExecOnDatabaseFile(control, "DROP TABLE DQSV1");
    // All three files get the older version, so that the next start finds each of them in need of
    // the upgrade.
    for (const QString &file : {catvals, control, tavrin})
        ExecOnDatabaseFile(file, "UPDATE Database_Version SET database_version = '1.7'");

    // The second start must find nothing in memory from the first. The program folder is therefore
    // set again after the reset, as it was before the first start.
    ResetProgramState();
    SetProgramFolder(program);
    SetupDatabases();
    OpenDatabases();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(ReadDatabaseVersion(CatvalsConnection), current);
    EXPECT_EQ(ReadDatabaseVersion(ControlConnection), current);
    ASSERT_TRUE(TableExists("RQSV1", CatvalsConnection));
    ASSERT_TRUE(TableExists("DQSV1", ControlConnection));
    ASSERT_TRUE(TableExists("DOCTORQUERY", CatvalsConnection));
    EXPECT_EQ(CatvalsConnection.scalar("SELECT COUNT(*) FROM RQSV1").toInt(), 13);
    // The lengths add up to the 286 columns of a doctor record, and the last registry query field
    // ends at column 105, within its record of 110.
    EXPECT_EQ(ControlConnection.scalar("SELECT SUM(FieldLength) FROM DQSV1").toInt(), 286);
    EXPECT_EQ(CatvalsConnection.scalar("SELECT MAX(ColumnStart + FieldLength - 1) FROM RQSV1").toInt(), 105);
    EXPECT_EQ(CatvalsConnection.scalar("SELECT COUNT(*) FROM DOCTORQUERY").toInt(), 0);
    CloseDatabases();

    // The display and the folder dialog are locals, so they are uninstalled before they go away.
    installDatabaseDisplay(nullptr);
    installDatabaseFolderDialog(nullptr);
    SetProgramFolder(QString());
    ResetProgramState();
}
