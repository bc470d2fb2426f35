// The save prompt as a decision table: the state of the open abstract and
// the caller's mode decide the result, the window's texts and buttons, the
// answer acted on and whether the work file goes.
#include "AbstractDbFixture.h"
#include "ModalDriver.h"

#include "AbstractLifecycle.h"
#include "CriticalFields.h"
#include "DateForms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SavePrompt.h"
#include "VisualRoutines.h"
#include "WorkFile.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// Checks how the save prompt settles the fate of the open abstract: 1 lets the caller go on with
// nothing left to save, 2 lets it go on without saving, and 3 is a cancel. Each test brings the
// global state into shape with openStored, arms a driver for the modal window and calls
// prepFrmSave, directly or through run(), which also records what the window showed. The results
// are then compared with the work file, the changed flag and the message boxes. The last test uses
// the same states for the view of missing critical fields, which has no window of its own to
// answer.
constexpr int CriticalItem = 390; // date of diagnosis

// What the window showed when it came. If none came, shown stays false, which is how the tests
// prove that the prompt answered by itself.
struct Seen {
    bool shown = false;
    QString status, instruction;
    bool save = false, discard = false, cancel = false;
};

QString T(int n) { return TextByNumber(n); }

} // namespace

class SavePromptTest : public AbstractDbFixture
{
protected:
    void SetUp() override
    {
        AbstractDbFixture::SetUp();
        subsystems::install(&lifecycle); // the save deletes the work file through it
        RegistryConnection.Execute("INSERT INTO CRITICALFIELDS (PROJECTID, NAACCR_Item_No) VALUES (1, ?)",
                                   {CriticalItem});
        // Has to follow the insert above, since the masks are built from the rows. From here on
        // project 1 has exactly one critical field to fill or empty.
        LoadCritFieldCheck();
        storedId = storeNewAbstract(fullAbstract(3));
        // Later tests count messages, so the count starts at zero here.
        messages.clear();
    }

    // Opens the stored abstract in the given state.
    void openStored(bool changed, bool projectAssigned, bool criticalMissing)
    {
        AbstractOpen = true;
        AbstractIsNew = false;
        AbstractLoading = false;
        CurrentAbsRefID = storedId;
        ShowCaseCaption(storedId, 1);
        ProjectFlags.fill(0);
        if (projectAssigned)
            ProjectFlags[1] = -1;
        // The selection is held twice, in the flags and in the fixture's entry; both are set so
        // that they agree.
        entry.selectedProjects = projectAssigned ? QList<int>{1} : QList<int>{};
        // Missing means an empty string.
        CurrentLayout->setFieldvalue(indexOf(CriticalItem), criticalMissing ? QString() : FormatDisplayDate(QDate(2005, 1, 1)));
        // Cleared because a saved abstract is answered with 1 at once, and a case would then
        // inherit the save of the one before it.
        AbstractSaved = false;
        SetModified(changed);
    }

    void leaveWorkFile()
    {
        QFile f(WorkFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\r\n");
    }

    // Runs the prompt, answering its window with the named button ("close"
    // for the title-bar box); records what the window showed.
    int run(int mode, const QString &button, Seen &seen)
    {
        // Armed before the prompt is called, because prepFrmSave returns only after the window is
        // answered. As a local it is gone when run() returns, so in cases without a window it
        // cannot act on a later one.
        WhenWindowShown answer("frmSave", [&](QWidget *w) {
            seen.shown = true;
            seen.status = w->findChild<QLabel *>("Label1")->text();
            seen.instruction = w->findChild<QLabel *>("cnfMsg")->text();
            // The button states are read before the click, which may close the window.
            seen.save = w->findChild<QPushButton *>("cmdSave")->isEnabled();
            seen.discard = w->findChild<QPushButton *>("cmdDiscard")->isEnabled();
            seen.cancel = w->findChild<QPushButton *>("cmdCanxExit")->isEnabled();
            if (button == "close")
                w->close();
            else
                w->findChild<QPushButton *>(button)->click();
        });
        return prepFrmSave(mode);
    }

    qint32 storedId = 0;
    AbstractLifecycle lifecycle;
};

TEST_F(SavePromptTest, ModeAndStateDecideTheWindowAndTheResult)
{
    // When all checks pass, the status is nothing but a line break.
    const QString passes = "\r\n";
    const QString missing = T(1189) + "\r\n" + T(1193);
    // The middle part is the English wording of the Projects command, so this text holds only
    // while the language is English.
    const QString noProject = T(1188) + " Projects are made in Administration > Projects.\r\n" + T(1193);
    // The instruction follows the buttons on offer: one text for Save and Discard together, one
    // for Save alone, one for Discard alone, and number 1200 when only Cancel is left.
    const QString yesNo = T(1196) + "\n" + T(1197);
    const QString yesOnly = T(1199) + "\n" + T(1197);
    const QString noOnly = T(1198) + "\n" + T(1197);
    // Two rules explain the buttons: a missing project disables Save, and modes 3 and 6 disable
    // Discard. Mode 6 without a project therefore leaves only Cancel, while mode 1 without a
    // project still offers Discard. Empty critical fields do not disable Save; they only change
    // the status text. Mode 0 returns 2 without asking, even with changes and missing values.
    struct Case {
        const char *name;
        int mode;
        bool changed, project, criticalMissing;
        const char *button; // what the user presses when the window comes
        int result;
        bool window;
        QString status, instruction;
        bool save, discard;
        bool workFileKept;
        bool changedAfter;
    } cases[] = {
        {"save command, passes: saved at once", 6, true, true, false, "", 1, false, "", "", false, false, false, false},
        {"close, unchanged and passing: nothing to do", 1, false, true, false, "", 1, false, "", "", false, false, true, false},
        {"close, changed, passes: Yes saves", 1, true, true, false, "cmdSave", 1, true, passes, yesNo, true, true, false, false},
        {"print, missing values: no Discard, Cancel", 3, true, true, true, "cmdCanxExit", 3, true, missing, yesOnly, true, false, true, true},
        {"close, missing values: Discard", 1, true, true, true, "cmdDiscard", 2, true, missing, yesNo, true, true, false, true},
        {"close, no project: Save disabled, Cancel possible", 1, true, false, false, "cmdCanxExit", 3, true, noProject, noOnly, false, true, true, true},
        {"save command, no project: only Cancel", 6, true, false, false, "cmdCanxExit", 3, true, noProject, T(1200), false, false, true, true},
        {"title-bar close box is Cancel", 1, true, true, true, "close", 3, true, missing, yesNo, true, true, true, true},
        {"configuration change: no window, work file kept", 0, true, true, true, "", 2, false, "", "", false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openStored(c.changed, c.project, c.criticalMissing);
        // Written anew for each case, since a save or a discard in the previous one removed it.
        leaveWorkFile();
        messages.answer(MsgAnswer::Yes); // the discard confirmation, when asked
        Seen seen;
        EXPECT_EQ(run(c.mode, c.button, seen), c.result);
        EXPECT_EQ(seen.shown, c.window);
        if (c.window) {
            EXPECT_EQ(seen.status, c.status);
            EXPECT_EQ(seen.instruction, c.instruction);
            EXPECT_EQ(seen.save, c.save);
            EXPECT_EQ(seen.discard, c.discard);
            EXPECT_TRUE(seen.cancel);
        }
        EXPECT_EQ(QFile::exists(WorkFilePath()), c.workFileKept);
        // A save removes the work file and clears the changed flag, a discard removes the file but
        // leaves the flag set, and a cancel touches neither.
        EXPECT_EQ(AbstractChanged, c.changedAfter);
        messages.clear();
    }
}

TEST_F(SavePromptTest, StatesThatNeedNoWindowAnswerAtOnce)
{
    Seen seen;
    // Saved and not changed since.
    openStored(true, true, false);
    // Being saved outweighs the changed flag, which is still set here.
    AbstractSaved = true;
    EXPECT_EQ(run(1, "cmdCanxExit", seen), 1);
    // Nothing open.
    AbstractSaved = false;
    AbstractOpen = false;
    EXPECT_EQ(run(1, "cmdCanxExit", seen), 2);
    // A screen being prepared.
    openStored(true, true, false);
    // The abstract is open and changed, yet the loading flag alone is enough for the answer 2.
    AbstractLoading = true;
    EXPECT_EQ(run(1, "cmdCanxExit", seen), 2);
    AbstractLoading = false;
    // A blank new abstract, whatever the mode.
    for (int mode : {1, 3, 6}) {
        AbstractOpen = true;
        AbstractIsNew = true;
        AbstractChanged = false;
        messages.clear();
        // Unlike the states above, this one tells the user why, in a single box, and still opens
        // no window.
        EXPECT_EQ(run(mode, "cmdCanxExit", seen), 2);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, T(1186) + "\n" + T(1187));
    }
    // One Seen served all six calls, so this covers each of them.
    EXPECT_FALSE(seen.shown);
}

TEST_F(SavePromptTest, NoToTheDiscardQuestionKeepsTheWindowOpen)
{
    openStored(true, true, true);
    messages.answer(MsgAnswer::No);
    // After No the window must still be visible and usable: the Cancel click that follows ends it
    // and gives the result 3.
    WhenWindowShown answer("frmSave", [](QWidget *w) {
        w->findChild<QPushButton *>("cmdDiscard")->click();
        EXPECT_TRUE(w->isVisible());
        w->findChild<QPushButton *>("cmdCanxExit")->click();
    });
    EXPECT_EQ(prepFrmSave(1), 3);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, T(1184));
    EXPECT_EQ(messages.shown()[0].title, T(1185));
}

TEST_F(SavePromptTest, AFailedSaveIsACancelAndKeepsTheChanges)
{
    openStored(true, true, true);
    leaveWorkFile();
    // The stored abstract is not new, so saving it updates its row, and the trigger makes that
    // update fail.
    RegistryConnection.Execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Abstracts BEGIN SELECT RAISE(ABORT, 'injected'); END");
    Seen seen;
    // A failed save gives the same 3 as Cancel, so a caller that stops on 3 does not lose the
    // abstract.
    EXPECT_EQ(run(1, "cmdSave", seen), 3);
    EXPECT_TRUE(AbstractChanged);
    EXPECT_FALSE(AbstractSaved);
    EXPECT_TRUE(QFile::exists(WorkFilePath()));
    EXPECT_TRUE(CaseCaptionText().endsWith('*'));
    // The next prompt asks again rather than taking the abstract for saved.
    RegistryConnection.Execute("DROP TRIGGER refuse");
    // openStored is not called again: the prompt has to work from the state the failed save left
    // behind.
    Seen again;
    EXPECT_EQ(run(1, "cmdSave", again), 1);
    EXPECT_TRUE(again.shown);
    EXPECT_FALSE(AbstractChanged);
}

TEST_F(SavePromptTest, TheCriticalFieldsViewTellsWhatIsMissing)
{
    struct Case {
        const char *name;
        bool project, missing;
        QString text, title; // the box shown, none when empty
    } cases[] = {
        {"nothing missing", true, false, T(526), T(527)},
        {"a critical field empty", true, true, T(1189), T(525)},
        {"no project: nothing to tell", false, true, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Opened without changes, because the view reports on the values whether or not there is
        // something to save.
        openStored(false, c.project, c.missing);
        messages.clear();
        lifecycle.ViewCriticalFieldsMissing();
        // Critical fields belong to projects, so without a project even an empty one brings no
        // box.
        if (c.text.isEmpty()) {
            EXPECT_TRUE(messages.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, c.text);
        EXPECT_EQ(messages.shown()[0].title, c.title);
    }
    // With nothing open the view does speak up, unlike the case without a project.
    AbstractOpen = false;
    messages.clear();
    lifecycle.ViewCriticalFieldsMissing();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, T(521));
}
