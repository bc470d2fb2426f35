// What a data folder holds from its first day: one project with no critical
// fields, so that the first abstract can be saved, and the counties of every
// state. A folder of the earlier version gains the counties at its next
// start and keeps its own projects.
#include "Connection.h"
#include "DatabaseCatalog.h"
#include "DatabaseDisplay.h"
#include "DatabaseFolder.h"
#include "DatabaseOpening.h"
#include "DatabaseSetup.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "ScratchDataFolder.h"
#include "ScriptedMessages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// SetUp prepares the folder and the hooks but opens nothing: a test calls start() itself, once for
// a new folder and a second time for a later run over the same files.
class ShippedSeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ResetProgramState();
        program = InstallScratchProgram(root.path());
        ASSERT_FALSE(program.isEmpty());
        installDatabaseFolderDialog(&folderDialog);
        installDatabaseDisplay(&display);
    }
    void TearDown() override
    {
        // The databases are closed before the fixture's members go, since the temporary folder
        // that holds their files is deleted with them.
        CloseDatabases();
        installDatabaseDisplay(nullptr);
        installDatabaseFolderDialog(nullptr);
        SetProgramFolder(QString());
        ResetProgramState();
    }
    void start()
    {
        // Resetting the globals makes a second call in one test behave like a fresh run of the
        // program that finds the files of the first.
        ResetProgramState();
        SetProgramFolder(program);
        SetupDatabases();
        OpenDatabases();
    }
    QStringList projects()
    {
        // Each entry is the id, a space and the name, ordered by id, so comparing with {"1
        // REGISTRY"} checks the number of projects as well as their content.
        QStringList rows;
        db::Recordset rs;
        rs.Open("SELECT PROJECTID, PROJECTNAME FROM PROJECTS ORDER BY PROJECTID", RegistryConnection);
        for (; !rs.EOF_(); rs.MoveNext())
            rows << rs.value("PROJECTID").toString() + " " + rs.value("PROJECTNAME").toString();
        return rows;
    }
    int counties(const QString &state)
    {
        // The state is compared with "=", so "*" is no wildcard: it counts the rows stored under
        // that very character.
        return CatvalsConnection.scalar("SELECT COUNT(*) FROM countytab WHERE countystate = ?", {state}).toInt();
    }

    QTemporaryDir root;
    QString program;
    ScriptedMessages messages;
    NoFolderChoice folderDialog;
    DatabaseDisplay display;
};

} // namespace

TEST_F(ShippedSeedTest, ANewFolderHoldsProjectOneWithoutCriticalFieldsAndTheCounties)
{
    start();
    EXPECT_EQ(projects(), QStringList{"1 REGISTRY"});
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM CRITICALFIELDS").toInt(), 0);
    EXPECT_EQ(counties("IL"), 102);
    EXPECT_EQ(counties("*"), 2) << "998 and 999, offered with every state";
}

TEST_F(ShippedSeedTest, AFolderOfTheEarlierVersionGainsTheCountiesAndKeepsItsOwnProjects)
{
    start();
    // The version and the three file paths are copied while the databases are open, because the
    // edits below run after the close.
    const QString current = ReadDatabaseVersion(TempMasterConnection);
    const QString catvals = CatvalsDbFile, control = ControlDbFile, tavrin = RegistryDbFile;
    CloseDatabases();
    ExecOnDatabaseFile(catvals, "DELETE FROM countytab");
    ExecOnDatabaseFile(tavrin, "DELETE FROM PROJECTS");
    ExecOnDatabaseFile(tavrin, "INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (3, 'SEER')");
    // Marking all three files as 1.91 makes the next start treat them as older than the master,
    // which is what brings the counties back.
    for (const QString &file : {catvals, control, tavrin})
        ExecOnDatabaseFile(file, "UPDATE Database_Version SET database_version = '1.91'");

    start();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_EQ(ReadDatabaseVersion(CatvalsConnection), current);
    EXPECT_EQ(counties("IL"), 102);
    EXPECT_EQ(counties("*"), 2);
    // The list holds project 3 alone: the upgrade does not put project 1 back into a table from
    // which it was deleted.
    EXPECT_EQ(projects(), QStringList{"3 SEER"}) << "a registry's projects are its own";
}
