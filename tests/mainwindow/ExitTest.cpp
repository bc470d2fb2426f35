// The exit sequence: the confirmation and the save prompt can keep the
// program running; otherwise the configuration in use becomes the default,
// a backup is offered, the databases are closed and the master copy removed.
#include "MainWindowFixture.h"

#include "ExitSequence.h"
#include "FileRoutines.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QAction>

// Each test starts with a loaded main window and an empty call list. It queues the message box
// answers in the order in which the exit asks, closes the window, and then looks at the messages,
// the recorded calls, the program state and the files.
class ExitTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The recorder is created before the load so that the load already runs against it. What
        // the load records is dropped at the end of SetUp, which lets the tests compare the whole
        // call list with the calls of the exit alone.
        recorder();
        ASSERT_TRUE(load()) << shownMessages().join("\n").toStdString();
        recorder().calls.clear();
    }

    // Only the exact text "Exit" takes the menu item; every other text closes the window itself.
    // Both ways have to lead to the same exit sequence.
    void closeBy(const QString &way)
    {
        if (way == "Exit")
            window->MenuItem("mnuMainExit")->trigger();
        else
            window->close();
    }

    // The load leaves this file in the data folder and a completed exit removes it, so its
    // presence tells whether the exit went through.
    QString masterCopy() const { return QDir(mdbs).filePath("tempmaster.mdb"); }
};

TEST_F(ExitTest, ACancelKeepsTheProgramRunning)
{
    struct Case {
        const char *way;
        MsgAnswer confirmation;
        int saveResult;
        QStringList calls;
    };
    // With Cancel at the confirmation the save is not reached, so the call list stays empty. With
    // OK the save is asked once with option 1, and its result 3 stops the exit there.
    const Case cases[] = {
        {"close box", MsgAnswer::Cancel, 1, {}},
        {"Exit", MsgAnswer::Cancel, 1, {}},
        {"close box", MsgAnswer::OK, 3, {"prepFrmSave(1)"}},
        {"Exit", MsgAnswer::OK, 3, {"prepFrmSave(1)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.way) + (c.saveResult == 3 ? ", save cancelled" : ", not confirmed"));
        // All cases share one window, because each close is refused. The messages, the answers and
        // the calls of the previous case must therefore be cleared first.
        messages.clear();
        messages.answer(c.confirmation);
        recorder().saveResult = c.saveResult;
        recorder().calls.clear();
        closeBy(c.way);
        // An ASSERT, because the lines below index the first message.
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, "You are exiting Tavrin!");
        EXPECT_EQ(messages.shown()[0].title, "Tavrin");
        EXPECT_EQ(messages.shown()[0].buttons(), MsgStyle::OKCancel);
        EXPECT_EQ(recorder().calls, c.calls);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(RegistryConnection.isOpen());
        EXPECT_TRUE(FileExists(masterCopy()));
        EXPECT_FALSE(AppClosing);
        EXPECT_FALSE(ProgramEnding());
    }
}

TEST_F(ExitTest, ConfirmedWithoutBackupClosesEverything)
{
    // The answers are used up in order: OK for the exit confirmation, No for the backup offer.
    messages.answer(MsgAnswer::OK).answer(MsgAnswer::No);
    closeBy("Exit");
    ASSERT_EQ(messages.shown().size(), 2);
    const auto &backup = messages.shown()[1];
    EXPECT_EQ(backup.text, TextByNumber(1483) + "\n\n" + TextByNumber(1484));
    EXPECT_EQ(backup.title, "Tavrin Backup");
    EXPECT_EQ(backup.buttons(), MsgStyle::YesNo);
    EXPECT_EQ(backup.icon(), MsgStyle::Exclamation);
    EXPECT_EQ(recorder().calls, QStringList{"prepFrmSave(1)"});
    EXPECT_TRUE(AppClosing);
    EXPECT_FALSE(AbstractOpen);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(RegistryConnection.isOpen());
    EXPECT_FALSE(FileExists(masterCopy()));
    EXPECT_TRUE(ProgramEnding());
}

TEST_F(ExitTest, ABackupClosesTheDatabasesBeforeTheWizard)
{
    messages.answer(MsgAnswer::OK).answer(MsgAnswer::Yes);
    closeBy("close box");
    EXPECT_EQ(recorder().calls, (QStringList{"prepFrmSave(1)", "ShowBackupFolder", "ShowBackupWizard"}));
    EXPECT_EQ(FolderSelectMode, "BK");
    // The flag starts as true and is written only by ShowBackupWizard, so false proves both that
    // the wizard was called and that the registry was closed by then.
    EXPECT_FALSE(recorder().registryOpenAtWizard);
    EXPECT_FALSE(FileExists(masterCopy()));
}

TEST_F(ExitTest, TheConfigurationInUseBecomesTheDefault)
{
    RegistryConnection.Execute("INSERT INTO Preferences (ConfigName, TVDefault) VALUES ('Other', 0)");
    // The trigger adds a row to Writes for every updated Preferences row, even when the new value
    // equals the old one. This tells a skipped update from one that changes nothing.
    RegistryConnection.Execute("CREATE TABLE Writes (n INTEGER)");
    RegistryConnection.Execute(
        "CREATE TRIGGER CountWrites AFTER UPDATE ON Preferences BEGIN INSERT INTO Writes VALUES (1); END");
    struct Case {
        QString inUse;
        QStringList marked; // afterwards
        bool writes;
    };
    // The order matters, since each case starts from the mark the previous one left. "Default" is
    // marked already and needs no write; "Other" takes the mark over; the second "Default" takes
    // it back and so does write; "Missing" has no row, so the old mark is cleared and none is set.
    const Case cases[] = {
        {"Default", {"Default"}, false},
        {"", {"Default"}, false}, // no configuration was loaded
        {"Other", {"Other"}, true},
        {"Default", {"Default"}, true},
        {"Missing", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inUse.toStdString());
        // Emptied for each case, so that the count covers one call only.
        RegistryConnection.Execute("DELETE FROM Writes");
        MakeConfigInUseDefault(RegistryConnection, c.inUse);
        QStringList marked;
        db::Recordset rows;
        rows.Open("SELECT ConfigName FROM Preferences WHERE TVDefault <> 0 ORDER BY ConfigName", RegistryConnection);
        for (; !rows.EOF_(); rows.MoveNext())
            marked << rows.value("ConfigName").toString();
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Writes").toInt() > 0, c.writes);
    }
}

TEST_F(ExitTest, TheExitMarksTheConfigurationInUse)
{
    RegistryConnection.Execute("INSERT INTO Preferences (ConfigName, TVDefault) VALUES ('Other', 0)");
    CurrentConfig.ConfigName = "Other";
    messages.answer(MsgAnswer::OK).answer(MsgAnswer::No);
    window->close();
    // The exit has closed the databases, so the mark is read from the file through a connection of
    // its own.
    EXPECT_EQ(scalarOnFile("TAVRIN.MDB", "SELECT ConfigName FROM Preferences WHERE TVDefault <> 0").toString(),
              "Other");
    EXPECT_EQ(scalarOnFile("TAVRIN.MDB", "SELECT COUNT(*) FROM Preferences WHERE TVDefault <> 0").toInt(), 1);
}

TEST_F(ExitTest, AfterAnAcceptedUpgradeTheCloseAsksNothing)
{
    UpgradeAccepted = true;
    // No row has this name, so marking it would clear the existing mark, as the "Missing" case
    // above shows. "Default" still being marked at the end proves that the marking step was
    // skipped as well.
    CurrentConfig.ConfigName = "Other";
    window->close();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(recorder().calls.isEmpty());
    EXPECT_EQ(scalarOnFile("TAVRIN.MDB", "SELECT ConfigName FROM Preferences WHERE TVDefault <> 0").toString(),
              "Default");
}
