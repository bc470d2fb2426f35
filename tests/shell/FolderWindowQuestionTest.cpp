// The start-up's question for the data folder is the administration's
// folder window in mode "DB": OK takes the folder with a copy of the
// program's master, Cancel ends the program.
#include "AdminRoom.h"
#include "Connection.h"
#include "DatabaseFolder.h"
#include "FolderWindowQuestion.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "frmFolderSelect.h"
#include "NewDatabase.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the modal folder window once it is up: a folder and OK, or Cancel.
void answerLater(const QString &folder)
{
    QTimer::singleShot(0, [folder] {
        auto *window = dynamic_cast<frmFolderSelect *>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), TextByNumber(1039));
        if (folder.isEmpty()) {
            window->cmdCancel->click();
            return;
        }
        ASSERT_TRUE(window->Dir1_Change(folder));
        window->cmdOk->click();
    });
}

TEST(FolderWindowQuestion, TheDataFolderIsChosenInTheFolderWindow)
{
    ResetProgramState();
    QTemporaryDir root;
    const QString program = root.filePath("program");
    QDir().mkpath(program + "/MDBS");
    db::Connection master = OpenNewDatabase(program + "/MDBS/MASTER.MDB");
    master.Execute("CREATE TABLE MARK (V TEXT)");
    master.Execute("INSERT INTO MARK (V) VALUES ('program master')");
    master.Close();
    SetProgramFolder(program);
    const QString chosen = root.filePath("data");
    QDir().mkpath(chosen);
    ScriptedMessages messages; // the drive message of a temporary folder on a RAM disk
    InstallAdmin();
    InstallFolderWindowQuestion();

    answerLater(chosen);
    AskDatabaseFolder();
    EXPECT_EQ(DatabasePath, chosen + "/");
    EXPECT_EQ(DefaultDbFolder, chosen);
    db::Connection copy = db::Connection::create();
    copy.Open(chosen + "/master.mdb");
    EXPECT_EQ(copy.scalar("SELECT V FROM MARK").toString(), "program master");
    copy.Close();
    EXPECT_TRUE(DatabaseFolderChosen);

    answerLater(QString());
    EXPECT_THROW(AskDatabaseFolder(), ProgramEnd);

    installDatabaseFolderDialog(nullptr);
    SetProgramFolder(QString());
    ResetProgramState();
}

} // namespace
