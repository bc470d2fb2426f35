// The commands of the main window: every wired menu item and toolbar button
// reaches its target; the save guard, the administrator gate, the
// configuration, re-check, restore and About commands.
#include "MainWindowFixture.h"

#include "AbstractLifecycle.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTimer>

// The main window built (not loaded), its commands run by name.
class CommandFixture : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window = new frmTavrin;
        window->SetCaptions();
    }

    // Runs a menu item or toolbar button as the user would (a disabled or
    // hidden item is enabled for it: the wiring is what is tested).
    void run(const QString &name)
    {
        // The name is tried as a menu item first, then as a button. trigger() does nothing on a
        // disabled item, hence setEnabled(); a button is clicked as it is, and click() on a
        // disabled one has no effect. An unknown name fails the test instead of passing unnoticed.
        if (QAction *item = window->MenuItem(name)) {
            item->setEnabled(true);
            item->trigger();
        } else if (auto *button = window->findChild<QAbstractButton *>(name)) {
            button->click();
        } else {
            ADD_FAILURE() << "no command " << name.toStdString();
        }
    }
};

class CommandsTest : public CommandFixture
{
protected:
    // The recorder is added here and not in CommandFixture, because FakeRoomsCommandsTest shares
    // that base and must run without it.
    void SetUp() override
    {
        CommandFixture::SetUp();
        recorder();
    }
    QStringList &calls() { return recorder().calls; }
};

// The fakes of the rooms, no recorder.
class FakeRoomsCommandsTest : public CommandFixture {};

TEST_F(CommandsTest, EveryWiredCommandReachesItsTarget)
{
    // With the password accepted, the gate opens at mnuProjects and stays open for the rows after
    // it, so that row alone expects ShowAdminWindow(gate=1). A gated command placed above it would
    // take over that call.
    recorder().passwordAccepted = true;
    const QList<QPair<QString, QStringList>> cases = {
        {"mnuNewAbstract", {"NewAbstract"}},
        {"cmdNewAbs", {"NewAbstract"}},
        {"mnuOpenAbstract", {"OpenAbstract"}},
        {"cmdOpenAbs", {"OpenAbstract"}},
        {"mnuCopyAbstract", {"CopyAbstract"}},
        {"cmdAbsCopy", {"CopyAbstract"}},
        {"mnuClose", {"CloseAbstract"}},
        {"cmdClose", {"CloseButton"}},
        {"mnuDeleteOpenAbstract", {"DeleteAbstract"}},
        {"mnuAbsPrintClose", {"PrintAbstractAndClose"}},
        {"mnuCriticalView", {"ViewCriticalFieldsMissing"}},
        {"mnuSaveAbstract", {"SaveAbstract"}},
        {"cmdSaveAbs", {"SaveAbstract"}},
        {"mnuExport", {"BatchCompletionCheck(-1)", "ShowExport"}},
        {"cmdExport", {"BatchCompletionCheck(-1)", "ShowExport"}},
        {"mnuImport", {"ShowImport"}},
        {"cmdImport", {"ShowImport"}},
        {"mnuPrintSetup", {"ShowPrinterSetup"}},
        {"mnuAbsPrint", {"PrintAbstract"}},
        {"cmdAbsPrint", {"PrintAbstract"}},
        {"mnuAbsPrintRange", {"ShowPrintRange"}},
        {"mnuRestore", {"ShowRestore"}},
        {"mnuProjects", {"ShowAdminWindow(gate=1)", "ShowProjects"}},
        {"mnuCriticalFlds", {"ShowCriticalFields"}},
        {"mnuDisplayType", {"ShowDisplayTypes"}},
        {"mnuDisplayFields", {"ShowDisplayFields"}},
        {"mnuPreferences", {"ShowPreferences"}},
        {"mnuUserID", {"ShowUserWindow"}},
        {"mnuAdminPassword", {"ShowAdminWindow(gate=0)"}},
        {"mnuDelAbstract", {"ShowDeleteSearch"}},
        {"mnuRegQuery", {"ShowRegistryQuery"}},
        {"cmdRegQuery", {"ShowRegistryQuery"}},
        {"mnuDocQuery", {"DoctorQueryCheck"}},
        {"cmdDocQuery", {"DoctorQueryCheck"}},
        {"mnuRQSImport", {"ShowRQImport"}},
        {"mnuNotePad", {"RunNotepad"}},
        {"mnuAccessionRegister", {"AccessionRegister"}},
        {"mnuPatientIndex", {"PatientIndex"}},
        {"mnuSelectedCases", {"SelectedCases"}},
        {"mnuSummaryStatusReport", {"SummaryStatusReport"}},
        {"mnuMonthlyStatusReport", {"MonthlyStatusReport"}},
        {"mnuHelpContents", {"ShowHelp(1)"}},
        {"mnuHelpSearch", {"ShowHelp(3)"}},
        {"cmdAbsHelp", {"ShowHelp(0)"}},
        {"mnuEditsCurr", {"RunEdits"}},
        {"cmdEdits", {"RunEdits"}},
        {"mnuDQSImport", {"ShowDQImport"}},
        {"mnuHospImport", {"ShowHPImport"}},
        {"mnuStatusReport", {"StatusReport"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        // Emptied before each command; the comparison then covers that command's complete list, so
        // an extra call fails as much as a missing one.
        calls().clear();
        run(c.first);
        EXPECT_EQ(calls(), c.second);
    }
    EXPECT_FALSE(PrintCurrentAbstract);
    EXPECT_TRUE(messages.shown().isEmpty()) << shownMessages().join("\n").toStdString();
}

TEST_F(CommandsTest, TheSaveGuardSettlesTheOpenAbstractFirst)
{
    struct Case {
        const char *name;
        bool open, changed, isNew;
        int saveResult;
        QStringList calls;
        bool refusedMessage;
    };
    const QStringList exportCalls = {"BatchCompletionCheck(-1)", "ShowExport"};
    // An open abstract that is changed or new goes through prepFrmSave(1); one that is neither is
    // closed at once. Results 1 and 2 both go on to CloseButton and the export, while 3 and 0 end
    // the command. For example, the new abstract with result 3 leaves a single call and no
    // message, and result 0 adds the refusal message.
    const Case cases[] = {
        {"no abstract", false, false, false, 1, exportCalls, false},
        {"stored and unchanged: closed without asking", true, false, false, 1,
         QStringList{"CloseButton"} + exportCalls, false},
        {"changed and saved", true, true, false, 1, QStringList{"prepFrmSave(1)", "CloseButton"} + exportCalls, false},
        {"changes abandoned", true, true, false, 2, QStringList{"prepFrmSave(1)", "CloseButton"} + exportCalls,
         false},
        {"new, save cancelled", true, false, true, 3, {"prepFrmSave(1)"}, false},
        {"save refused", true, true, false, 0, {"prepFrmSave(1)"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole state is set again for each case, because a command may change what the next
        // one would start from.
        AbstractOpen = c.open;
        AbstractChanged = c.changed;
        AbstractIsNew = c.isNew;
        recorder().saveResult = c.saveResult;
        calls().clear();
        messages.clear();
        run("cmdExport");
        EXPECT_EQ(calls(), c.calls);
        if (c.refusedMessage) {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].text, TextByNumber(523));
            EXPECT_EQ(messages.shown()[0].title, TextByNumber(519));
            EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Exclamation);
        } else {
            EXPECT_TRUE(messages.shown().isEmpty());
        }
        if (c.saveResult == 3) {
            EXPECT_TRUE(AbstractOpen) << "a cancelled save leaves the abstract open";
        }
    }
}

TEST_F(CommandsTest, TheAdministratorPasswordIsAskedOncePerRun)
{
    // The password is not accepted yet at this point, so the gate is shown and ShowProjects is not
    // reached.
    run("mnuProjects");
    EXPECT_EQ(calls(), QStringList{"ShowAdminWindow(gate=1)"}) << "a refused password opens nothing";

    recorder().passwordAccepted = true;
    calls().clear();
    // Two commands but one gate window: the acceptance at the first holds for the second. The
    // earlier refusal is not remembered, so the gate asks again here.
    run("mnuProjects");
    run("mnuDisplayType");
    EXPECT_EQ(calls(), (QStringList{"ShowAdminWindow(gate=1)", "ShowProjects", "ShowDisplayTypes"}));

    calls().clear();
    run("mnuAdminPassword");
    EXPECT_EQ(calls(), QStringList{"ShowAdminWindow(gate=0)"}) << "the password change always shows its window";
    EXPECT_FALSE(AdminGateOnly);
}

TEST_F(CommandsTest, AChangedConfiguredDisplayTypeIsOfferedForTheOpenAbstract)
{
    // Granted beforehand, so that no gate window gets in the way of the display type question.
    AdminGranted = true;
    recorder().displayTypes = QStringList{"Full", "Short"};
    struct Case {
        const char *name;
        bool open;
        QString configured; // what the configuration window leaves
        MsgAnswer answer;
        bool asks;
        QString shownAfter;
        QString notFound; // the message, when the type is not listed
    };
    // The question needs an open abstract and a configured type that is neither empty nor the one
    // shown. "Short" against "Full" asks, and Yes switches. "Gone" asks as well, but after Yes it
    // is not among the listed types, so a second message follows and "Full" stays.
    const Case cases[] = {
        {"no abstract open", false, "Short", MsgAnswer::Yes, false, "Full", ""},
        {"unchanged", true, "Full", MsgAnswer::Yes, false, "Full", ""},
        {"emptied", true, "", MsgAnswer::Yes, false, "Full", ""},
        {"changed, declined", true, "Short", MsgAnswer::No, true, "Full", ""},
        {"changed, accepted", true, "Short", MsgAnswer::Yes, true, "Short", ""},
        {"changed to a type not listed", true, "Gone", MsgAnswer::Yes, true, "Full",
         TextByNumber(589) + " Gone" + TextByNumber(590)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AbstractOpen = c.open;
        recorder().shownDisplay = "Full";
        recorder().configuredDisplay = c.configured;
        messages.clear();
        messages.answer(c.answer);
        run("mnuPreferences");
        EXPECT_EQ(recorder().shownDisplay, c.shownAfter);
        // One box for the question and one for the type not found: with an abstract open, "Gone"
        // gives 2, "Short" gives 1 and "Full" gives 0.
        const int expectedBoxes = (c.asks ? 1 : 0) + (c.notFound.isEmpty() ? 0 : 1);
        ASSERT_EQ(messages.shown().size(), expectedBoxes);
        if (c.asks) {
            const auto &question = messages.shown()[0];
            EXPECT_EQ(question.text, TextByNumber(585) + " " + c.configured + "\n" + TextByNumber(586) + " Full\n\n"
                                         + TextByNumber(587) + " " + c.configured + "?");
            EXPECT_EQ(question.title, TextByNumber(220));
            EXPECT_EQ(question.buttons(), MsgStyle::YesNo);
            EXPECT_EQ(question.icon(), MsgStyle::Question);
        }
        if (!c.notFound.isEmpty()) {
            EXPECT_EQ(messages.shown()[1].text, c.notFound);
            EXPECT_EQ(messages.shown()[1].title, TextByNumber(220));
        }
        if (!c.open)
            recorder().configuredDisplay = QString();
    }
}

TEST_F(CommandsTest, BatchRecheckAsksAndNeedsTheChangesSaved)
{
    // The pieces are joined unevenly, with two blanks after the first and none after the second,
    // and the comparison is exact.
    const QString question = TextByNumber(580) + "  " + TextByNumber(581) + TextByNumber(582) + "\n\n"
                             + TextByNumber(583);
    struct Case {
        const char *name;
        bool open, changed;
        int saveResult;
        MsgAnswer answer;
        QStringList calls;
        QString firstMessage;
    };
    // Abandoned changes (result 2) stop this command, unlike the export, which goes on after them.
    // With result 1 the abstract is closed and the check runs with 0, where the export passes -1.
    // Cancel at the question leaves no call at all when nothing is open.
    const Case cases[] = {
        {"nothing open, OK", false, false, 1, MsgAnswer::OK, {"BatchCompletionCheck(0)"}, question},
        {"nothing open, Cancel", false, false, 1, MsgAnswer::Cancel, {}, question},
        {"changes abandoned", true, true, 2, MsgAnswer::OK, {"prepFrmSave(1)"}, TextByNumber(578)},
        {"changes saved", true, true, 1, MsgAnswer::OK, {"prepFrmSave(1)", "CloseButton", "BatchCompletionCheck(0)"},
         question},
        {"unchanged, open", true, false, 1, MsgAnswer::OK, {"CloseButton", "BatchCompletionCheck(0)"}, question},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AbstractOpen = c.open;
        AbstractChanged = c.changed;
        recorder().saveResult = c.saveResult;
        calls().clear();
        messages.clear();
        messages.answer(c.answer);
        run("mnuEditBatch");
        EXPECT_EQ(calls(), c.calls);
        ASSERT_FALSE(messages.shown().isEmpty());
        // The first message tells how far the command came: the question when the abstract was
        // settled, text 578 when its changes were abandoned. The expected title follows from that.
        EXPECT_EQ(messages.shown()[0].text, c.firstMessage);
        EXPECT_EQ(messages.shown()[0].title, c.firstMessage == question ? "Tavrin" : TextByNumber(579));
    }
}

TEST_F(CommandsTest, RestoreIsRefusedWhileAnAbstractIsOpen)
{
    AbstractOpen = true;
    // The command does not offer to save or close the abstract as the export does; the empty call
    // list rules out prepFrmSave and CloseButton as well as ShowRestore.
    run("mnuRestore");
    EXPECT_TRUE(calls().isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(577));
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Information);
}

TEST_F(CommandsTest, AboutShowsTheAboutBoxModally)
{
    QString shown;
    // Has to be registered before the command, which does not return while the modal box is open;
    // closing it in the callback lets the test go on. If no box appears, shown stays empty and the
    // messages shown instead are printed.
    whenModalShown([&](QWidget *box) {
        shown = box->objectName();
        box->close();
    });
    run("mnuAbout");
    EXPECT_EQ(shown, "frmCompany") << shownMessages().join("\n").toStdString();
}

TEST_F(CommandsTest, AnErrorInACommandIsReportedWithItsRoutine)
{
    // ShowImport alone is set to fail. The message names the handler, mnuImport_Click, and puts
    // the failure's own text on a second line; the export afterwards checks that the error went no
    // further than its command.
    recorder().failing << "ShowImport";
    run("mnuImport");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Error occurred in mnuImport_Click.\r\nShowImport failed(75)");
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Critical);
    calls().clear();
    run("mnuExport");
    EXPECT_EQ(calls(), (QStringList{"BatchCompletionCheck(-1)", "ShowExport"})) << "the window works on";
}

TEST_F(FakeRoomsCommandsTest, ClosingAnAbstractEnablesSystemConfigurationOnlyWithTheEngine)
{
    for (const bool ready : {false, true}) {
        EngineReady = ready;
        // Starts in the opposite state, so the check passes only if CloseButton() sets the item
        // itself: without the engine it goes from enabled to disabled, with it from disabled to
        // enabled.
        window->MenuItem("mnuPreferences")->setEnabled(!ready);
        AbstractLifecycle().CloseButton();
        EXPECT_EQ(ready, window->MenuItem("mnuPreferences")->isEnabled());
    }
}
