// The edit-results, edit-information and projects tabs driven by their
// controls: the message steps, the fields of a message, re-running edits,
// the Edit Info tab's availability and the projects of the abstract.

#include "EntryFixture.h"

#include "AbstractPanels.h"
#include "EntryWindow.h"
#include "HLFlexGrid.h"
#include "ListRoutines.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "FakeRooms.h"
#include "VisualRoutines.h"
#include "frmAbsGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Records what the panels ask of the validation bridge.
class RecordingBridge : public FakeValidationBridge
{
public:
    // Each override appends its own name and argument to calls and does nothing else, so a test
    // can compare the list for order as well as content.
    void ShowEditMessage(int n) override { calls << QString("ShowEditMessage %1").arg(n); }
    void EditsAction(int code) override { calls << QString("EditsAction %1").arg(code); }
    void LoadAbstractIntoEngine(int mode) override { calls << QString("LoadAbstractIntoEngine %1").arg(mode); }
    // Returning true tells the panel that the field could be selected, so the click runs its
    // accepting path.
    bool SelectEditField(int index) override
    {
        calls << QString("SelectEditField %1").arg(index);
        return true;
    }
    QStringList calls;
};

} // namespace

// The window talks to a recording bridge here, while the message state (MsgCount, CurMsgNo,
// MsgFieldIndexes) lives in globals that each test sets before it drives a control.
class AbstractPanelsTest : public EntryFixture
{
protected:
    // The bridge goes in before the window is built, so anything the window asks during
    // construction already reaches the recorder. Showing the form and draining events gives the
    // widgets real geometry, which the simulated mouse clicks need.
    void SetUp() override
    {
        EntryFixture::SetUp();
        subsystems::install(&bridge);
        entry = std::make_unique<EntryWindow>();
        form().resize(1200, 800);
        form().show();
        QCoreApplication::processEvents();
    }
    // The window goes first, while the bridge is still installed, then the pointer to the bridge
    // is withdrawn. The bridge is a member of this fixture, so a pointer left behind would dangle
    // once the fixture is destroyed.
    void TearDown() override
    {
        entry.reset();
        // The cast gives the null pointer a type, which is what tells install which subsystem to
        // clear.
        subsystems::install(static_cast<ValidationBridge *>(nullptr));
        EntryFixture::TearDown();
    }
    frmAbsGrid &form() { return entry->form(); }
    // The panels are found by object name among the form's children and dereferenced unchecked, so
    // this works only while entry holds a window.
    AbstractPanels &panels() { return *form().findChild<AbstractPanels *>("AbstractPanels"); }
    // Keeps MsgCount and the combo box in step; a count of 0 leaves the box empty. CurMsgNo is not
    // touched, so the caller sets it afterwards.
    void messagesShown(int count)
    {
        MsgCount = count;
        form().cmbErrors->clear();
        for (int i = 1; i <= count; ++i)
            form().cmbErrors->addItem(QString("message %1").arg(i));
    }
    std::unique_ptr<EntryWindow> entry;
    RecordingBridge bridge;
};

TEST_F(AbstractPanelsTest, TheStepButtonsStayWithinTheMessages)
{
    // Button 0 steps back and button 1 forward. From 2 of 3, forward gives 3 and disables the
    // forward button; forward again stays at 3 and shows nothing. With no messages, stepping back
    // from 1 gives 0 and still asks the bridge to show message 0.
    struct Case {
        int current, count, button;
        int expected;
        bool back, forward, shown;
    } cases[] = {
        {3, 3, 1, 3, true, false, false}, // forward at the last message
        {2, 3, 1, 3, true, false, true},
        {2, 3, 0, 1, false, true, true},
        {1, 0, 0, 0, false, false, true}, // no messages at all
        {0, 0, 1, 0, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.count << " button " << c.button);
        messagesShown(c.count);
        CurMsgNo = c.current;
        // Cleared after the combo box is filled, because adding the first item to an empty
        // QComboBox changes its current index and may already have caused calls.
        bridge.calls.clear();
        panels().cbMoveErr_Click(c.button);
        EXPECT_EQ(CurMsgNo, c.expected);
        EXPECT_EQ(form().cbMoveErr[0]->isEnabled(), c.back);
        EXPECT_EQ(form().cbMoveErr[1]->isEnabled(), c.forward);
        EXPECT_EQ(bridge.calls.contains(QString("ShowEditMessage %1").arg(c.expected)), c.shown);
    }
}

TEST_F(AbstractPanelsTest, AFieldOfTheMessageIsSelectedUnlessItIsTheCurrentOne)
{
    // The list rows match this vector by position: row 0 is the field already current, row 1
    // another field, row 2 has no field (-1). Only row 1 may reach the bridge.
    MsgFieldIndexes = {CurFieldIndex, fieldOf(220), -1};
    form().lstFields->clear();
    form().lstFields->addItems({"current", "sex", "none"});
    for (int row : {0, 2}) {
        bridge.calls.clear();
        panels().lstFields_Click(row);
        EXPECT_TRUE(bridge.calls.isEmpty()) << row;
    }
    panels().lstFields_Click(1);
    EXPECT_EQ(bridge.calls, QStringList{QString("SelectEditField %1").arg(fieldOf(220))});
    // The guard has to be back at 0 once the click is over, otherwise it would still be set for
    // the next move between fields.
    EXPECT_EQ(FieldMoveGuard, 0);
}

TEST_F(AbstractPanelsTest, ReRunningCopiesTheAbstractFirstAndShowsTheEditsTab)
{
    // Starting on tab 3 makes the later switch to tab 1 observable.
    form().tabAbstrEdits->setCurrentIndex(3);
    form().cbReRunEdits[1]->click();
    // Comparing the whole list fixes the order: the abstract is copied before the edits run, so
    // they see its current values. The action code is the button's index plus one, here 1 + 1 = 2.
    EXPECT_EQ(bridge.calls, (QStringList{"LoadAbstractIntoEngine -1", "EditsAction 2"}));
    EXPECT_EQ(form().tabAbstrEdits->currentIndex(), 1);
    bridge.calls.clear();
    form().cbReRunEdits[0]->click();
    EXPECT_EQ(bridge.calls, (QStringList{"LoadAbstractIntoEngine -1", "EditsAction 1"}));
}

TEST_F(AbstractPanelsTest, EditInfoIsOfferedExceptBesideTheTextFields)
{
    QTabWidget *tabs = form().tabAbstrEdits;
    // Going to tab 1 first ensures that the move to tab 0 is a real change; QTabWidget sends no
    // signal when the index set is already current.
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    EXPECT_FALSE(tabs->isTabEnabled(2));
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(tabs->isTabEnabled(2));
    // Set to 0 beforehand, so that finding 1 below shows that entering tab 2 switched the help
    // pane.
    form().tabHelpDesc->setCurrentIndex(0);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(form().tabHelpDesc->currentIndex(), 1);
    tabs->setCurrentIndex(3);
    EXPECT_TRUE(tabs->isTabEnabled(2));
}

TEST_F(AbstractPanelsTest, ClickingAProjectSetsItsFlagAndMarksTheAbstract)
{
    AddProject("Breast study", 2);
    QListWidget *list = form().lstProjects;
    list->clear();
    auto *item = new QListWidgetItem("Breast study", list);
    // The item's data is the project number given to AddProject, and it is also the index into
    // ProjectFlags that the click changes.
    item->setData(ItemDataRole, 2);
    AbstractOpen = true;
    ShowCaseCaption(5, 1);
    // Reset after the caption is set, so that the change mark seen later can come only from the
    // click.
    SetModified(false);
    ProjectFlags.fill(0);
    form().tabAbstrEdits->setCurrentIndex(3);
    // Lets the newly shown tab lay out its list; before that the item's rectangle may not be
    // usable as a click target.
    QCoreApplication::processEvents();

    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    EXPECT_TRUE(item->isSelected());
    // A chosen project is stored as -1 and an unchosen one as 0, not as 1 and 0.
    EXPECT_EQ(ProjectFlags[2], -1);
    EXPECT_TRUE(AbstractChanged);
    EXPECT_TRUE(form().pnlCase->text().endsWith('*'));

    // Cleared again so that deselecting has to mark the abstract changed by itself.
    SetModified(false);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(ProjectFlags[2], 0);
    EXPECT_TRUE(AbstractChanged);

    // The held mark and Complete are the user's too.
    SetModified(false);
    form().chkAbsManHeld->click();
    EXPECT_TRUE(AbstractChanged);
    // This is a global, so it is put back before TearDown destroys the window.
    AbstractOpen = false;
}
