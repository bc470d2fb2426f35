// The critical fields window: choosing a project, the moves between the two
// lists and their selections, the save question on closing, the masks
// rebuilt after a save, and a failing save that keeps the stored list.
#include "AdminDataFixture.h"

#include "CriticalFields.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "frmCritFlds.h"

#include <QLabel>
#include <QListWidget>
#include <QSqlQuery>

// Starts each test with two projects, numbered 1 and 3. The gap matters: it keeps a project's
// number apart from its row in the list, so mixing them up would show. The helpers act through the
// window's own lists and buttons, and storedItems reads the result back from the table.
class CritFieldsWindowTest : public AdminDataFixture
{
protected:
    void SetUp() override
    {
        AdminDataFixture::SetUp();
        // The tests make their own projects, the shipped one among them.
        RegistryConnection.Execute("DELETE FROM PROJECTS");
        for (auto [id, name] : {std::pair{1, "SEER"}, std::pair{3, "NCDB"}})
            RegistryConnection.Execute("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (?, ?)", {id, name});
    }
    // Writes only the row. The masks in the layout do not change until LoadCritFieldCheck runs, so
    // tests call that before they open a window.
    void critical(int id, int item)
    {
        RegistryConnection.Execute("INSERT INTO CRITICALFIELDS (PROJECTID, NAACCR_Item_No) VALUES (?, ?)", {id, item});
    }
    QList<int> storedItems(int project) const
    {
        QList<int> items;
        QSqlQuery q(RegistryConnection.database());
        // Ordering by rowid gives the rows as they were inserted, which lets a test check the
        // order of saving.
        q.prepare("SELECT NAACCR_Item_No FROM CRITICALFIELDS WHERE PROJECTID = ? ORDER BY rowid");
        q.addBindValue(project);
        q.exec();
        while (q.next())
            items << q.value(0).toInt();
        return items;
    }
    // Setting the current row sets off the window's own handling, as a click would. A project that
    // is not listed leaves the choice as it was.
    static void chooseProject(frmCritFlds &w, int project)
    {
        for (int i = 0; i < w.lstProjects->count(); ++i)
            if (w.lstProjects->item(i)->data(Qt::UserRole).toInt() == project)
                w.lstProjects->setCurrentRow(i);
    }
    static void selectItem(QListWidget *list, int item)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == item)
                list->setCurrentRow(i);
    }
    // The item must still be in the available list. Otherwise nothing new is selected, and the
    // button acts on whatever row was current.
    static void add(frmCritFlds &w, int item)
    {
        selectItem(w.lstFrom, item);
        w.cmdAdd_Click();
    }
};

TEST_F(CritFieldsWindowTest, SavedOnClosingInListOrderWithTheMasksRebuilt)
{
    frmCritFlds w;
    chooseProject(w, 3);
    EXPECT_EQ(w.lblProject->text(), " For NCDB");
    EXPECT_EQ(w.currentProject(), 3);
    // Deliberately not in ascending order: the rows must be stored as 440, 400, 220, the order in
    // which they were added.
    for (int item : {440, 400, 220})
        add(w, item);
    // Title 781 stands for unsaved changes; without them the window carries 204.
    EXPECT_EQ(w.windowTitle(), TextByNumber(781));
    messages.answer(MsgAnswer::Yes);
    w.cmdApply_Click();
    EXPECT_EQ(shownTexts(), QStringList{TextByNumber(782)});
    EXPECT_EQ(storedItems(3), (QList<int>{440, 400, 220}));
    EXPECT_EQ(w.pnlStatus->text(), TextByNumber(1431));
    // Each project has one bit in a field's mask, at its number less one: project 3 gives 1 << 2,
    // that is 4. The exact comparison also proves that no other project's bit is set.
    for (int item : {440, 400, 220})
        EXPECT_EQ(CurrentLayout->FieldCriticalFlag(fieldOf(item)), 1 << 2) << item;
    EXPECT_FALSE(ListChanged);

    // The next opening lists them in layout order, out of the available list.
    frmCritFlds again;
    chooseProject(again, 3);
    QList<int> layoutOrder{440, 400, 220};
    std::sort(layoutOrder.begin(), layoutOrder.end(), [&](int a, int b) { return fieldOf(a) < fieldOf(b); });
    EXPECT_EQ(itemData(again.lstTo), layoutOrder);
    for (int item : layoutOrder)
        EXPECT_FALSE(itemData(again.lstFrom).contains(item));
}

// Clearing empties only the list on screen. The rows go when the question on closing is answered
// with Yes, and those of project 1 must stay although they name the same item 400.
TEST_F(CritFieldsWindowTest, ClearListAndYesRemovesEveryRowOfTheProject)
{
    critical(3, 400);
    critical(3, 220);
    critical(1, 400);
    // Lets the window see the rows just written; without it the list of project 3 would not hold
    // the two entries the next steps expect.
    LoadCritFieldCheck();
    frmCritFlds w;
    chooseProject(w, 3);
    ASSERT_EQ(w.lstTo->count(), 2);
    const int available = w.lstFrom->count();
    w.cmdClear_Click();
    EXPECT_EQ(w.lstTo->count(), 0);
    EXPECT_EQ(w.lstFrom->count(), available + 2);
    // Each went back before the first entry with a larger item number.
    const QList<int> data = itemData(w.lstFrom);
    for (int item : {220, 400}) {
        const int at = data.indexOf(item);
        ASSERT_GE(at, 0);
        EXPECT_TRUE(at + 1 == data.size() || data[at + 1] > item) << item;
    }
    messages.answer(MsgAnswer::Yes);
    w.close();
    EXPECT_TRUE(storedItems(3).isEmpty());
    EXPECT_EQ(storedItems(1), QList<int>{400});
}

TEST_F(CritFieldsWindowTest, NothingMovesBeforeAProjectIsChosen)
{
    frmCritFlds w;
    w.lstFrom->setCurrentRow(0);
    w.cmdAdd_Click();
    w.cmdDel_Click();
    w.cmdApply_Click();
    // One refusal for each of the three buttons, all with the same text, and no change is
    // recorded.
    EXPECT_EQ(shownTexts(), (QStringList{TextByNumber(779), TextByNumber(779), TextByNumber(779)}));
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(780));
    EXPECT_EQ(w.lstTo->count(), 0);
    EXPECT_FALSE(ListChanged);
}

TEST_F(CritFieldsWindowTest, SelectionAfterEachMove)
{
    // Rows of the available list before the move and where the selection ends.
    frmCritFlds w;
    chooseProject(w, 1);
    const QList<int> from = itemData(w.lstFrom);
    ASSERT_GT(from.size(), 5);

    struct Step {
        const char *what;
        bool isAdd;
        int row;              // the row moved (of lstFrom for Add, of lstTo for Remove)
        // The value -2 means that this selection is not checked, while -1 means that no row may be
        // selected.
        int expectedFromSel;  // selection of lstFrom afterwards
        int expectedToSel;    // selection of lstTo afterwards
    };
    // Add row 3: the entry above (2) stays selected; Add row 0: none above,
    // Remove the middle of three: the entry that took its place; Remove the
    // last: the new last.
    const Step steps[] = {
        {"add row 3", true, 3, 2, 0},
        {"add row 0", true, 0, -1, 1},
        {"add row 0 again", true, 0, -1, 2},
        {"remove middle", false, 1, -2, 1},
        {"remove last", false, 1, -2, 0},
        {"remove only", false, 0, -2, -1},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        QListWidget *source = s.isAdd ? w.lstFrom : w.lstTo;
        source->setCurrentRow(s.row);
        // Read before the click, because the entry leaves this list in the move.
        const int moved = source->item(s.row)->data(Qt::UserRole).toInt();
        s.isAdd ? w.cmdAdd_Click() : w.cmdDel_Click();
        if (s.expectedFromSel != -2) {
            EXPECT_EQ(selectedRow(w.lstFrom), s.expectedFromSel);
        }
        // Adding selects the new last entry, so three adds give 0, 1 and 2. Removing row 1 of
        // three leaves row 1 selected, now holding the former third entry; removing row 1 of two
        // falls back to 0, and removing the only one leaves -1.
        EXPECT_EQ(selectedRow(w.lstTo), s.expectedToSel);
        if (s.isAdd)
            EXPECT_EQ(itemData(w.lstTo).last(), moved);
        else
            EXPECT_EQ(itemData(w.lstFrom).last(), moved); // a removed field goes to the end
    }
    // Three adds and three removes cancel out, and no move may have raised a message box.
    EXPECT_EQ(w.lstTo->count(), 0);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(CritFieldsWindowTest, AFieldAlreadySelectedIsNotAddedTwice)
{
    frmCritFlds w;
    chooseProject(w, 1);
    add(w, 400);
    // Added second, so the selection rests on row 1. The later check for row 0 then proves that
    // the refused add moved it to the existing 400.
    add(w, 220);
    // The same item offered again (an entry put back by hand) selects the one present.
    auto *copy = new QListWidgetItem(w.lstTo->item(0)->text(), w.lstFrom);
    copy->setData(Qt::UserRole, 400);
    w.lstFrom->setCurrentItem(copy);
    w.cmdAdd_Click();
    EXPECT_EQ(itemData(w.lstTo), (QList<int>{400, 220}));
    EXPECT_EQ(selectedRow(w.lstTo), 0);
}

TEST_F(CritFieldsWindowTest, AProjectChosenWithChangesPendingIsRefusedOnce)
{
    critical(3, 400);
    LoadCritFieldCheck();
    frmCritFlds w;
    chooseProject(w, 1);
    add(w, 220);
    const QList<int> to = itemData(w.lstTo);
    // The refusal has to set the project list back to project 1. That is itself a change of the
    // current row, and it must not bring the message a second time, hence the comparison with a
    // list of exactly one text.
    chooseProject(w, 3);
    EXPECT_EQ(shownTexts(), QStringList{"You must save changes before changing project!"});
    EXPECT_EQ(w.currentProject(), 1);
    EXPECT_EQ(w.lstProjects->currentItem()->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(itemData(w.lstTo), to);
    EXPECT_EQ(w.lblProject->text(), " For SEER");

    // Without changes, another project reloads both lists.
    w.cmdCancel_Click();
    frmCritFlds fresh;
    chooseProject(fresh, 1);
    chooseProject(fresh, 3);
    EXPECT_EQ(itemData(fresh.lstTo), QList<int>{400});
    EXPECT_EQ(shownTexts().size(), 1);
}

TEST_F(CritFieldsWindowTest, ClearListBeforeAnyProjectThenChoosingOneLoadsIt)
{
    critical(3, 400);
    LoadCritFieldCheck();
    frmCritFlds w;
    // Sets the changed flag although no project is chosen. Choosing the first project must not be
    // refused for that: it loads the list, clears the flag and restores the usual title.
    w.cmdClear_Click();
    EXPECT_TRUE(ListChanged);
    chooseProject(w, 3);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(itemData(w.lstTo), QList<int>{400});
    EXPECT_FALSE(ListChanged);
    EXPECT_EQ(w.windowTitle(), TextByNumber(204));
}

// The cancel button asks nothing and saves nothing. Closing asks one question if the answer is
// Yes; after No a second one follows, and either answer to it closes the window with nothing
// stored.
TEST_F(CritFieldsWindowTest, ClosingAnswers)
{
    struct Case {
        const char *what;
        bool cancelButton;
        QList<MsgAnswer> answers;
        int questions;
        bool saved;
    };
    const Case cases[] = {
        {"cancel button", true, {}, 0, false},
        {"no then ok", false, {MsgAnswer::No, MsgAnswer::OK}, 2, false},
        {"no then cancel", false, {MsgAnswer::No, MsgAnswer::Cancel}, 2, false},
        {"yes", false, {MsgAnswer::Yes}, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must start from an empty table, or a row saved by another case would pass for
        // its own result.
        RegistryConnection.Execute("DELETE FROM CRITICALFIELDS");
        messages.clear();
        frmCritFlds w;
        w.show();
        chooseProject(w, 1);
        add(w, 400);
        for (MsgAnswer a : c.answers)
            messages.answer(a);
        c.cancelButton ? w.cmdCancel_Click() : (void)w.close();
        EXPECT_EQ(messages.shown().size(), c.questions);
        EXPECT_EQ(storedItems(1), c.saved ? QList<int>{400} : QList<int>{});
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(CritFieldsWindowTest, AFailingSaveKeepsTheStoredListAndTheWindow)
{
    critical(3, 400);
    LoadCritFieldCheck();
    // Comes after the row for item 400 is stored, because the trigger would stop that insert as
    // well.
    failOn("CRITICALFIELDS", "INSERT");
    frmCritFlds w;
    w.show();
    chooseProject(w, 3);
    add(w, 220);
    messages.answer(MsgAnswer::Yes);
    w.close();
    // The first box is the save question, the second the error with the database's own text.
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(messages.shown()[1].text.startsWith(TextByNumber(2402)));
    EXPECT_TRUE(messages.shown()[1].text.contains("injected failure"));
    // Item 400 must still be there, so a save that fails part of the way may not leave the old
    // rows deleted. The window stays open with its change pending, and the mask of item 220 stays
    // 0 because nothing was saved.
    EXPECT_EQ(storedItems(3), QList<int>{400});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(ListChanged);
    EXPECT_EQ(CurrentLayout->FieldCriticalFlag(fieldOf(220)), 0);
}
