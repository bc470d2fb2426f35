// The display fields window: the round trip of a display type through the
// lists, the refused save, the move rules, the closing rules, Save As, the
// properties dialog and the section commands.
#include "AdminDataFixture.h"

#include "DragFieldList.h"
#include "ListRoutines.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "frmDispProp.h"
#include "frmGrdFlds.h"
#include "frmText.h"
#include "ReportOutput.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

// Each test stores display types, opens the window and drives it through its handlers, then checks
// the lists, the program state and the DISPLAYFIELDS rows. Setting a row from code emits no click
// signal in Qt, so the helpers call the click handlers themselves.
class DisplayFieldsWindowTest : public AdminDataFixture
{
public: // the move table's steps call the helpers
    void SetUp() override
    {
        AdminDataFixture::SetUp();
        // Gives the tests two headings of their own. The window offers them in lstSection until a
        // loaded display type shows them in lstTo.
        RegistryConnection.Execute("INSERT INTO Sections (SECTIONNAME, NUMBER) VALUES ('A', 901), ('B', 902)");
    }
    // The stored rows of a display type: section|item|protected|invisible|default.
    QStringList storedRows(int id) const
    {
        // Each row also carries its fieldsequence, in third place: A|220|1|-1|0|X is item 220 at
        // sequence 1, protected, visible, default X. IFNULL turns a null default into '<null>', so
        // that it cannot pass for a stored empty string.
        QStringList rows;
        QSqlQuery q(RegistryConnection.database());
        q.prepare("SELECT Sectionname, NAACCR_item_no, fieldsequence, Protected, Invisible, "
                  "IFNULL(defaultval, '<null>') FROM DISPLAYFIELDS WHERE displayid = ? ORDER BY fieldsequence");
        q.addBindValue(id);
        q.exec();
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}
                        .join('|');
        return rows;
    }
    // Changing the current row is enough to make the window load the type. A name that is not
    // listed leaves the selection as it was without any failure, so the tests that depend on the
    // load check loadedDisplayId or the entries.
    static void choose(frmGrdFlds &w, const QString &name)
    {
        for (int i = 0; i < w.lstDisplays->count(); ++i)
            if (w.lstDisplays->item(i)->text() == name)
                w.lstDisplays->setCurrentRow(i);
    }
    // Matches by prefix because field entries may carry marks after their description. Headings
    // start with a tab in lstTo but not in lstSection, so heading B is picked as "\tB" in the one
    // and "B" in the other.
    static void pick(QListWidget *list, const QString &textStart)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(textStart)) {
                list->setCurrentRow(i);
                return;
            }
        // ADD_FAILURE marks the test failed but does not stop it; the steps that follow run on
        // with the old selection.
        ADD_FAILURE() << "no entry " << textStart.toStdString();
    }
    // Finds a field by the item number kept in the entry's data, whatever marks its text has.
    // Entries starting with a tab are headings and are passed over even if their data equals the
    // number.
    static void pickItem(QListWidget *list, int item)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(ItemDataRole).toInt() == item && !list->item(i)->text().startsWith('\t')) {
                list->setCurrentRow(i);
                return;
            }
        ADD_FAILURE() << "no item " << item;
    }
    // The click handler has to run before Add, because the list clicked last decides what Add
    // takes. The field lands below lstTo's selected row, or on top when none is selected, so
    // callers set that selection first.
    void addField(frmGrdFlds &w, int item)
    {
        pickItem(w.lstFrom, item);
        w.lstFrom_Click();
        w.cmdAdd_Click();
    }
    // The same order as for a field: select, click, add. With lstSection clicked last, Add takes
    // the heading.
    void addSection(frmGrdFlds &w, const QString &name)
    {
        pick(w.lstSection, name);
        w.lstSection_Click();
        w.cmdAdd_Click();
    }
    // Must be called before the command that opens the name dialog. The command blocks in the
    // dialog's own event loop, and the zero timer fires there, fills in the name and presses OK.
    // With the window as context, the callback is dropped if the window is destroyed first.
    static void answerName(frmGrdFlds &w, const QString &text)
    {
        // The text is captured by value since the callback runs after this function has returned;
        // nameDialog is read only when the timer fires, by which time the command has opened it.
        QTimer::singleShot(0, &w, [&w, text] {
            w.nameDialog->txtName->setText(text);
            w.nameDialog->cmdOK_Click();
        });
    }
    // Queued ahead of the command in the same way as answerName, but ends the dialog through
    // Cancel.
    static void cancelName(frmGrdFlds &w)
    {
        QTimer::singleShot(0, &w, [&w] { w.nameDialog->cmdCancel_Click(); });
    }
    // The properties of the selected lstTo entry set through the dialog.
    void setProperties(frmGrdFlds &w, bool isProtected, bool invisible, const QString &defaultValue)
    {
        // The dialog works on the list's selected entry and is never shown: OK is called directly,
        // so its checks and its changes to the entry run without an event loop.
        frmDispProp dialog(w.lstTo);
        dialog.chkProtected->setChecked(isProtected);
        dialog.chkInvisible->setChecked(invisible);
        dialog.txtDefault->setText(defaultValue);
        dialog.cmdOK_Click();
    }
};

// Builds a type from nothing, saves it by closing, and reads it back both from the table and
// through a second window.
TEST_F(DisplayFieldsWindowTest, RoundTripThroughTheStore)
{
    storeDisplayType(2, "MINE", {});
    frmGrdFlds w;
    choose(w, "MINE");
    ASSERT_EQ(w.loadedDisplayId(), 2);
    EXPECT_EQ(w.lstTo->count(), 0);
    addSection(w, "A");
    // Selecting the heading makes the field go below it; without a selection it would go on top,
    // outside any section.
    w.lstTo->setCurrentRow(0);
    addField(w, 220);
    // The field just added is the selected entry, so the properties apply to 220, and the next
    // field goes in below it.
    setProperties(w, true, false, "x");
    addField(w, 400);
    const QString f1 = description(220), f2 = description(400);
    // The typed x appears in upper case. Marks set through the dialog are joined by a comma and a
    // blank, while the same marks loaded from the store have a tab before the equals sign, as the
    // second window shows below.
    EXPECT_EQ(texts(w.lstTo), (QStringList{"\tA", f1 + "\tp, =X", f2}));
    // Text 1042 is the title of a modified list, 193 that of an unmodified one.
    EXPECT_EQ(w.windowTitle(), TextByNumber(1042));

    // Closing a modified list asks twice: whether to save, then whether to go on with changes.
    // Cancel on the second lets the window close.
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::Cancel);
    w.close();
    // True is stored as -1, and a field without a default gets null. The sequence counts fields
    // only: the heading has no row of its own and lives in the section column.
    EXPECT_EQ(storedRows(2), (QStringList{"A|220|1|-1|0|X", "A|400|2|0|0|<null>"}));
    EXPECT_EQ(w.pnlStatus->text(), TextByNumber(1357));

    frmGrdFlds again;
    choose(again, "MINE");
    EXPECT_EQ(texts(again.lstTo), (QStringList{"\tA", f1 + "\tp,\t=X", f2}));
    // What lstTo shows is taken out of the lists it came from, so a heading or field cannot be
    // added twice.
    EXPECT_FALSE(texts(again.lstSection).contains("A"));
    EXPECT_FALSE(itemData(again.lstFrom).contains(220));
}

// A visible field has to stand under a heading. The refusal must leave the stored rows alone and
// put the window in a state that a later close or Cancel takes into account.
TEST_F(DisplayFieldsWindowTest, AVisibleFieldAboveTheFirstSectionIsRefused)
{
    storeDisplayType(2, "MINE", {{"A", 400}});
    frmGrdFlds w;
    choose(w, "MINE");
    // With no row selected the field is put at row 0, ahead of heading A, which is what the save
    // refuses.
    w.lstTo->clearSelection();
    addField(w, 220); // at the top, above the section
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::OK).answer(MsgAnswer::Cancel);
    w.close();
    // Only the save question and the refusal are compared; whatever is shown after them is left
    // open here.
    EXPECT_EQ(shownTexts().mid(0, 2),
              (QStringList{TextByNumber(782),
                           "Can not save display type.  A display field is visible and not assigned to a section!"}));
    EXPECT_EQ(storedRows(2), QStringList{"A|400|1|0|0|<null>"});
    // The refused-save state keeps the window open and marked; a second save refuses again, silently.
    EXPECT_TRUE(ListChanged);
    // The value "Display" in ListContext is the refused-save state itself; the closing rules test
    // sets it by hand.
    EXPECT_EQ(ListContext, "Display");
    messages.clear();
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::Cancel);
    w.close();
    // The refusal text is missing this time, yet answering Yes still writes nothing.
    EXPECT_EQ(shownTexts(), (QStringList{TextByNumber(782), "Continue to make changes!"}));
    EXPECT_EQ(storedRows(2), QStringList{"A|400|1|0|0|<null>"});
    // Cancel is refused too until a list is clicked.
    messages.clear();
    w.cmdCancel_Click();
    EXPECT_EQ(messages.shown().size(), 1);
    // A click on lstTo ends the refused state: the second Cancel adds no message, so the count
    // stays at one.
    w.lstTo_Click();
    w.cmdCancel_Click();
    EXPECT_EQ(messages.shown().size(), 1);

    // Invisible-only fields above the first section are stored with an empty section.
    frmGrdFlds fixed;
    choose(fixed, "MINE");
    fixed.lstTo->clearSelection();
    addField(fixed, 220);
    // The new field is at row 0; the dialog changes the selected entry, so it is selected
    // explicitly before being made invisible.
    fixed.lstTo->setCurrentRow(0);
    setProperties(fixed, false, true, "");
    messages.clear();
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::Cancel);
    fixed.close();
    // The invisible field keeps sequence 1 with an empty section, and the empty default typed in
    // the dialog is stored as null.
    EXPECT_EQ(storedRows(2), (QStringList{"|220|1|0|-1|<null>", "A|400|2|0|0|<null>"}));
}

// Runs every move on a fresh window over the same stored type and compares the list, the
// selection, the modified mark and the number of messages.
TEST_F(DisplayFieldsWindowTest, MoveRules)
{
    // A type of five entries: section A, fields 220 and 400, section B, field 440.
    storeDisplayType(2, "MINE", {{"A", 220}, {"A", 400}, {"B", 440}});
    const QString f220 = description(220), f400 = description(400), f440 = description(440), f380 = description(380);
    const QStringList start{"\tA", f220, f400, "\tB", f440};

    struct Case {
        const char *what;
        // The fixture is passed in because addField is not static and the table's lambdas capture
        // nothing.
        std::function<void(DisplayFieldsWindowTest &, frmGrdFlds &)> act;
        QStringList lstTo;
        int selected; // lstTo's selected row afterwards, -1 none
        // Checked against both ListChanged and the window title, which have to agree.
        bool modified;
        int messages;
    };
    // A drop row is counted before the dragged entry is taken out: heading A dragged from row 0 to
    // row 3 ends at row 2, just before heading B. Up on the first row marks the list although
    // nothing moves, but Down on the last row does not.
    const Case cases[] = {
        {"add field below the selection", [](auto &t, frmGrdFlds &w) { w.lstTo->setCurrentRow(1); t.addField(w, 380); },
         {"\tA", f220, f380, f400, "\tB", f440}, 2, true, 0},
        {"add field with none selected goes on top", [](auto &t, frmGrdFlds &w) { w.lstTo->clearSelection(); t.addField(w, 380); },
         {f380, "\tA", f220, f400, "\tB", f440}, 0, true, 0},
        {"lstTo clicked last and no section: nothing to move",
         [](auto &, frmGrdFlds &w) {
             // With lstTo clicked last, Add looks for a selected heading; here there is none, so
             // it shows one message and the list is unchanged.
             w.lstTo->setCurrentRow(1);
             w.lstTo_Click();
             w.lstSection->clearSelection();
             w.cmdAdd_Click();
         },
         start, 1, false, 1},
        {"section above the selection", [](auto &, frmGrdFlds &w) {
             // A heading takes the selected row and pushes that entry down, unlike a field, which
             // goes in after it. With row 4 selected, DEMOGRAPHIC becomes row 4 and field 440
             // moves to row 5, under the new heading.
             w.lstTo->setCurrentRow(4);
             DisplayFieldsWindowTest::pick(w.lstSection, "DEMOGRAPHIC");
             // Clicking lstTo after picking the heading shows that Add still takes the selected
             // heading then.
             w.lstTo_Click();
             w.cmdAdd_Click();
         }, {"\tA", f220, f400, "\tB", "\tDEMOGRAPHIC", f440}, 4, true, 0},
        {"remove a field", [](auto &, frmGrdFlds &w) { w.lstTo->setCurrentRow(2); w.cmdDel_Click(); },
         {"\tA", f220, "\tB", f440}, 2, true, 0},
        {"remove with nothing selected", [](auto &, frmGrdFlds &w) { w.lstTo->clearSelection(); w.cmdDel_Click(); },
         start, -1, false, 1},
        {"up on the first marks", [](auto &, frmGrdFlds &w) { w.lstTo->setCurrentRow(0); w.cmdUp_Click(); },
         start, 0, true, 0},
        {"up", [](auto &, frmGrdFlds &w) { w.lstTo->setCurrentRow(2); w.cmdUp_Click(); },
         {"\tA", f400, f220, "\tB", f440}, 1, true, 0},
        {"down on the last does not mark", [](auto &, frmGrdFlds &w) { w.lstTo->setCurrentRow(4); w.cmdDown_Click(); },
         start, 4, false, 0},
        {"down", [](auto &, frmGrdFlds &w) { w.lstTo->setCurrentRow(1); w.cmdDown_Click(); },
         {"\tA", f400, f220, "\tB", f440}, 2, true, 0},
        {"drop a field on row 2", [](auto &t, frmGrdFlds &w) { t.pickItem(w.lstFrom, 380); w.dropEntry(w.lstFrom, w.lstTo, 2); },
         {"\tA", f220, f380, f400, "\tB", f440}, 2, true, 0},
        {"drop the first entry on row 3", [](auto &, frmGrdFlds &w) { w.lstTo->setCurrentRow(0); w.dropEntry(w.lstTo, w.lstTo, 3); },
         {f220, f400, "\tA", "\tB", f440}, 2, true, 0},
        {"drop from lstTo on lstFrom removes", [](auto &, frmGrdFlds &w) { w.lstTo->setCurrentRow(3); w.dropEntry(w.lstTo, w.lstFrom, 0); },
         {"\tA", f220, f400, f440}, 3, true, 0},
        {"drop from lstFrom on itself stays", [](auto &t, frmGrdFlds &w) { t.pickItem(w.lstFrom, 380); w.dropEntry(w.lstFrom, w.lstFrom, 0); },
         start, -1, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        frmGrdFlds w;
        choose(w, "MINE");
        // No case saves, so the stored type must load alike each time; stopping here keeps a bad
        // load from being blamed on the move.
        ASSERT_EQ(texts(w.lstTo), start);
        // Cases start with nothing selected unless they select a row themselves, which is why a
        // refused drop expects -1.
        w.lstTo->clearSelection();
        c.act(*this, w);
        EXPECT_EQ(texts(w.lstTo), c.lstTo);
        EXPECT_EQ(selectedRow(w.lstTo), c.selected);
        EXPECT_EQ(ListChanged, c.modified);
        EXPECT_EQ(w.windowTitle(), TextByNumber(c.modified ? 1042 : 193));
        EXPECT_EQ(messages.shown().size(), c.messages);
        // Both values are program state shared by all windows. They are reset before Cancel, which
        // could otherwise be refused, and so that the next case starts unmarked.
        ListChanged = false;
        ListContext.clear();
        w.cmdCancel_Click();
    }
}

// Removing an entry puts it back in its source list, a field at its place by item number and a
// heading among the sections.
TEST_F(DisplayFieldsWindowTest, RemovedEntriesGoBackInItemOrderWithoutMarks)
{
    storeDisplayType(2, "MINE", {{"A", 400, true, false, "C50"}, {"B", 220}});
    frmGrdFlds w;
    choose(w, "MINE");
    pick(w.lstTo, description(400));
    w.cmdDel_Click();
    pick(w.lstTo, "\tB");
    w.cmdDel_Click();
    const QList<int> from = itemData(w.lstFrom);
    const int at = from.indexOf(400);
    ASSERT_GE(at, 0);
    // The text is the bare description again: the marks for protection and for default C50 belong
    // to lstTo only.
    EXPECT_EQ(w.lstFrom->item(at)->text(), description(400));
    // The field is either the last entry or followed by a higher item number, so the order holds
    // whatever other fields are listed.
    EXPECT_TRUE(at + 1 == from.size() || from[at + 1] > 400);
    EXPECT_TRUE(texts(w.lstSection).contains("B"));
    // Its properties follow the field: added again it is still protected.
    w.lstTo->setCurrentRow(0);
    // Row 0 is heading A, so the field goes back in below it.
    addField(w, 400);
    // The Disp arrays are indexed by the layout's field index, not by item number, hence fieldOf.
    // Taking the entry out of the list did not reset them.
    EXPECT_EQ(DispProtected[fieldOf(400)], -1);
    EXPECT_EQ(DispDefault[fieldOf(400)], "C50");
}

// Covers the combinations of modified mark, refused state and answers that decide whether close
// saves and whether the window stays.
TEST_F(DisplayFieldsWindowTest, ClosingRules)
{
    storeDisplayType(2, "MINE", {{"A", 400}});
    struct Case {
        const char *what;
        bool modified;
        bool refused; // in the refused-save state
        // In the order asked: first the save question, then the one about continuing, where OK
        // stays and Cancel leaves.
        QList<MsgAnswer> answers;
        bool stays;
        bool saved;
    };
    const Case cases[] = {
        {"not modified", false, false, {}, false, false},
        {"not modified, refused state", false, true, {}, true, false},
        {"yes, continue", true, false, {MsgAnswer::Yes, MsgAnswer::OK}, true, true},
        {"yes, leave", true, false, {MsgAnswer::Yes, MsgAnswer::Cancel}, false, true},
        {"no, continue", true, false, {MsgAnswer::No, MsgAnswer::OK}, true, false},
        {"no, leave", true, false, {MsgAnswer::No, MsgAnswer::Cancel}, false, false},
        {"refused state: no, leave", true, true, {MsgAnswer::No, MsgAnswer::Cancel}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the type's one row back at sequence 1, so that a case that saved leaves nothing
        // behind for the next.
        RegistryConnection.Execute("UPDATE DISPLAYFIELDS SET fieldsequence = 1 WHERE displayid = 2");
        messages.clear();
        frmGrdFlds w;
        // The window has to be visible first, or isVisible afterwards would say nothing about
        // whether close was accepted.
        w.show();
        choose(w, "MINE");
        if (c.modified) {
            w.lstTo->setCurrentRow(1);
            w.cmdUp_Click(); // the field above the section: saved it would be refused, so keep it valid
            // Down returns the field to row 1 while the mark set by Up remains: a modified list
            // with its order unchanged.
            w.cmdDown_Click();
        }
        // Set after the changes, as a refused save would leave it, without going through one.
        if (c.refused)
            ListContext = "Display";
        for (MsgAnswer a : c.answers)
            messages.answer(a);
        w.close();
        EXPECT_EQ(w.isVisible(), c.stays);
        EXPECT_EQ(storedRows(2).size(), 1);
        // Text 1357 in the status panel is the sign of a completed save, so it must be absent when
        // the answer was No.
        EXPECT_EQ(w.pnlStatus->text() == TextByNumber(1357), c.saved);
        // With answers queued, each answer belongs to one message. Without any, a window that
        // stays has shown one refusal and a window that closes has shown nothing.
        EXPECT_EQ(messages.shown().size(), c.answers.isEmpty() ? (c.stays ? 1 : 0) : c.answers.size());
        ListChanged = false;
        ListContext.clear();
        // Some cases leave the window open; hide puts it away without a close event, so no
        // question is asked.
        w.hide();
    }
}

// With no display type loaded, OK has nowhere to store, but the lists can still be filled and Save
// As can create the first type.
TEST_F(DisplayFieldsWindowTest, OkNeedsALoadedDisplayType)
{
    // Type 9999 is spared, and the list is expected to be empty all the same: that type is not
    // offered for choice.
    RegistryConnection.Execute("DELETE FROM DisplayTypes WHERE DisplayID <> 9999");
    RegistryConnection.Execute("DELETE FROM DISPLAYFIELDS");
    frmGrdFlds w;
    w.show();
    EXPECT_EQ(w.loadedDisplayId(), 0);
    EXPECT_EQ(w.lstDisplays->count(), 0);
    w.cmdApply_Click();
    EXPECT_EQ(shownTexts(), QStringList{TextByNumber(1043)});
    EXPECT_TRUE(w.isVisible());

    // Save As makes display type 1 from the entries built meanwhile, and loads it.
    addSection(w, "A");
    w.lstTo->setCurrentRow(0);
    addField(w, 400);
    // Clears the mark left by the additions, so Save As has to store the list even when it counts
    // as unmodified.
    ListChanged = false;
    answerName(w, "FIRST");
    w.cmdSaveAs_Click();
    // With only 9999 left, numbering starts again at 1.
    EXPECT_EQ(scalar("SELECT DisplayID FROM DisplayTypes WHERE DisplayName = 'FIRST'").toInt(), 1);
    EXPECT_EQ(storedRows(1), QStringList{"A|400|1|0|0|<null>"});
    EXPECT_EQ(w.loadedDisplayId(), 1);
}

// Display names need not be unique for Save As. What matters is that later saves go to the copy's
// id and not to the type it came from.
TEST_F(DisplayFieldsWindowTest, SaveAsUnderAnExistingNameEditsTheCopy)
{
    storeDisplayType(2, "MINE", {{"A", 400}});
    frmGrdFlds w;
    choose(w, "MINE");
    answerName(w, "MINE");
    w.cmdSaveAs_Click();
    // Two rows now have this name, so the highest id picks out the copy.
    const int copy = scalar("SELECT MAX(DisplayID) FROM DisplayTypes WHERE DisplayName = 'MINE'").toInt();
    ASSERT_NE(copy, 2);
    EXPECT_EQ(w.loadedDisplayId(), copy);
    w.lstTo->setCurrentRow(1);
    w.lstTo_Click();
    w.cmdUp_Click();
    w.cmdDown_Click(); // marked, same order
    // Goes in below field 400 at row 1, hence under heading A, where the save accepts it.
    addField(w, 220);
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::Cancel);
    w.close();
    EXPECT_EQ(storedRows(2), QStringList{"A|400|1|0|0|<null>"});
    EXPECT_EQ(storedRows(copy).size(), 2);
}

// Save As must check the list before a new type becomes visible: after a refusal there is no new
// row, no new list entry, and type 2 is still the loaded one.
TEST_F(DisplayFieldsWindowTest, ARefusedSaveAsLeavesNoEmptyDisplayType)
{
    storeDisplayType(2, "MINE", {{"A", 400}});
    frmGrdFlds w;
    choose(w, "MINE");
    w.lstTo->clearSelection();
    addField(w, 220); // visible, above the section
    // Counted after the edit and just before the first Save As, so both attempts are measured
    // against it.
    const int before = scalar("SELECT COUNT(*) FROM DisplayTypes").toInt();
    answerName(w, "COPY");
    w.cmdSaveAs_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DisplayTypes").toInt(), before);
    EXPECT_FALSE(texts(w.lstDisplays).contains("COPY"));
    EXPECT_EQ(w.loadedDisplayId(), 2);
    // A cancelled name dialog stores nothing either.
    cancelName(w);
    w.cmdSaveAs_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DisplayTypes").toInt(), before);
    EXPECT_EQ(ListContext, "Cancel");
}

// Tries default values against a date field and a one-character field; a refused value must change
// neither the entry nor the program state.
TEST_F(DisplayFieldsWindowTest, PropertiesChecks)
{
    storeDisplayType(2, "MINE", {{"A", 390}, {"A", 220}});
    const int date = fieldOf(390), sex = fieldOf(220);
    // The cases rest on these layout facts: justification D makes 390 a date, and a length of 1
    // makes "12" too long for 220.
    ASSERT_EQ(CurrentLayout->FieldJustification(date), "D");
    ASSERT_EQ(CurrentLayout->FieldLength(date), 8);
    ASSERT_EQ(CurrentLayout->FieldLength(sex), 1);
    struct Case {
        int item;
        bool isProtected;
        const char *typed;
        const char *message; // empty: accepted
        // Text expected after the description; null in refused cases, where it is never read.
        const char *entryMarks;
        const char *stored;
    };
    // A date is judged by its form: 12/31/2002 is accepted with ten characters though the field
    // holds eight, while 2002/12/31 and a value with a leading blank, also ten long, are refused.
    // Accepting an empty default on an unprotected field still leaves a tab after the description.
    const Case cases[] = {
        {390, false, "12/31/2002", "", "\t =12/31/2002", "12/31/2002"},
        {390, false, "2002/12/31", "Date Field MM/DD/YYYY entry required for ", nullptr, nullptr},
        {390, false, " 12/31/200", "Date Field MM/DD/YYYY entry required for ", nullptr, nullptr},
        {390, true, "blank", "Date Field MM/DD/YYYY entry required for ", nullptr, nullptr},
        {220, false, "12", "Field length too small to accept default value for ", nullptr, nullptr},
        {220, true, "", "Protected Fields MUST have a Default Value", nullptr, nullptr},
        {220, true, "1", "", "\tp, =1", "1"},
        {220, false, "", "", "\t", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        frmGrdFlds w;
        choose(w, "MINE");
        pickItem(w.lstTo, c.item);
        const QString before = w.lstTo->currentItem()->text();
        setProperties(w, c.isProtected, false, c.typed);
        const int field = fieldOf(c.item);
        // An empty message string means the value is accepted, so the first character alone
        // selects the branch.
        if (*c.message) {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_TRUE(messages.shown()[0].text.startsWith(c.message));
            EXPECT_EQ(w.lstTo->currentItem()->text(), before);
            EXPECT_FALSE(ListChanged);
            // Stays 0 even where the case asked for protection: the checks come before anything is
            // taken over.
            EXPECT_EQ(DispProtected[field], 0);
        } else {
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_EQ(w.lstTo->currentItem()->text(), description(c.item) + c.entryMarks);
            EXPECT_EQ(DispDefault[field], c.stored);
            EXPECT_TRUE(ListChanged);
        }
        ListChanged = false;
        w.cmdCancel_Click();
    }
}

// A protected field needs a default, and an empty text box is refused. The word blank is the way
// to ask for an empty one: the entry shows =BLANK, memory holds an empty string and the table gets
// null.
TEST_F(DisplayFieldsWindowTest, BlankKeywordStoresAnEmptyDefault)
{
    storeDisplayType(2, "MINE", {{"A", 2230}});
    frmGrdFlds w;
    choose(w, "MINE");
    pickItem(w.lstTo, 2230);
    setProperties(w, true, false, "blank");
    EXPECT_EQ(w.lstTo->currentItem()->text(), description(2230) + "\tp, =BLANK");
    EXPECT_TRUE(DispDefault[fieldOf(2230)].isEmpty());
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::Cancel);
    w.close();
    EXPECT_EQ(storedRows(2), QStringList{"A|2230|1|-1|0|<null>"});
}

// A heading has no properties and an empty selection has no entry; each gets its own message, in
// the order tried.
TEST_F(DisplayFieldsWindowTest, PropertiesNeedAField)
{
    storeDisplayType(2, "MINE", {{"A", 400}});
    frmGrdFlds w;
    choose(w, "MINE");
    w.lstTo->setCurrentRow(0);
    w.cmdProperties_Click();
    w.lstTo->clearSelection();
    w.cmdProperties_Click();
    EXPECT_EQ(shownTexts(), (QStringList{TextByNumber(1064), TextByNumber(1062)}));
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(1063));
}

// Walks one window through creating, renaming and deleting headings. The steps build on each
// other, since each command acts on the heading the previous one left selected.
TEST_F(DisplayFieldsWindowTest, SectionCommands)
{
    storeDisplayType(2, "MINE", {{"A", 400}});
    storeDisplayType(3, "OTHER", {{"B", 220}});
    frmGrdFlds w;
    choose(w, "MINE");
    // A sits in lstTo and B in lstSection, so the two names below test the duplicate check against
    // both lists.
    ASSERT_FALSE(texts(w.lstSection).contains("A")); // shown in lstTo

    // Duplicates of either list, whatever the case, are refused.
    for (const char *name : {"a", "b"}) {
        messages.clear();
        answerName(w, name);
        w.cmdCreate_Click();
        EXPECT_EQ(shownTexts(), QStringList{TextByNumber(1051)}) << name;
    }
    // After the refusal the existing heading of that name is selected, here B for the typed b.
    EXPECT_EQ(w.lstSection->currentItem()->text(), "B");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Sections WHERE SECTIONNAME IN ('A', 'B')").toInt(), 2);

    // A new heading with a quote, trimmed and upper-cased.
    messages.clear();
    // The apostrophe would end a quoted SQL string, so this name also shows that the commands
    // store and find it intact.
    answerName(w, "  o'neil notes ");
    w.cmdCreate_Click();
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(w.lstSection->currentItem()->text(), "O'NEIL NOTES");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Sections WHERE SECTIONNAME = ?", {"O'NEIL NOTES"}).toInt(), 1);
    EXPECT_EQ(ListContext, "Section");

    // Rename and delete it; a name already taken by another heading is accepted on rename.
    answerName(w, "X'Y");
    w.cmdRename_Click();
    EXPECT_EQ(w.lstSection->currentItem()->text(), "X'Y");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Sections WHERE SECTIONNAME = ?", {"X'Y"}).toInt(), 1);
    // Acts on the renamed heading, which the rename left selected.
    w.cmdDelete_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Sections WHERE SECTIONNAME = ?", {"X'Y"}).toInt(), 0);
    EXPECT_FALSE(texts(w.lstSection).contains("X'Y"));

    // B is used by another display type: neither renamed nor deleted.
    messages.clear();
    pick(w.lstSection, "B");
    answerName(w, "C");
    // Type 3 has a field stored under B, which blocks both commands although the loaded type does
    // not use that heading.
    w.cmdRename_Click();
    w.cmdDelete_Click();
    EXPECT_EQ(shownTexts(), (QStringList{TextByNumber(1055), TextByNumber(1057)}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Sections WHERE SECTIONNAME = 'B'").toInt(), 1);

    // Without a selected heading, and with the dialog cancelled.
    messages.clear();
    w.lstSection->clearSelection();
    w.cmdRename_Click();
    EXPECT_EQ(shownTexts(), QStringList{TextByNumber(1047)});
    const int rows = scalar("SELECT COUNT(*) FROM Sections").toInt();
    // The row count is taken before the cancelled Create, which must add nothing.
    cancelName(w);
    w.cmdCreate_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Sections").toInt(), rows);
    EXPECT_FALSE(ListChanged); // section commands never mark the display type
}

// The refused choice puts the list back on MINE. That is a row change as well, and it must not
// bring up the message again.
TEST_F(DisplayFieldsWindowTest, ChoosingAnotherTypeWithChangesPendingIsRefusedOnce)
{
    storeDisplayType(2, "MINE", {{"A", 400}});
    storeDisplayType(3, "OTHER", {{"B", 220}});
    frmGrdFlds w;
    choose(w, "MINE");
    w.lstTo->setCurrentRow(0);
    // Up on the first row marks the list without changing its order, the shortest way to have a
    // change pending.
    w.cmdUp_Click();
    choose(w, "OTHER");
    EXPECT_EQ(shownTexts(), QStringList{"You must save changes before changing display type!"});
    EXPECT_EQ(w.loadedDisplayId(), 2);
    EXPECT_EQ(w.lstDisplays->currentItem()->text(), "MINE");
    EXPECT_EQ(ListContext, "");
}

// The row is the first visible row plus the whole lines above y, limited to the row count, which
// stands for dropping after the last entry.
TEST(DropRowTest, RowFromHeight)
{
    struct Case {
        int first, y, line, count, row;
    };
    // For example, 26 pixels at 13 a line with row 3 on top give 3 + 2 = 5, and 200 pixels over
    // five rows stop at 5. A line height of 0 cannot be divided by and gives the first visible
    // row.
    const Case cases[] = {
        {0, 0, 13, 5, 0}, {0, 12, 13, 5, 0}, {0, 13, 13, 5, 1}, {0, 200, 13, 5, 5},
        {3, 26, 13, 10, 5}, {0, -5, 13, 5, 0}, {2, 0, 0, 5, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DropRow(c.first, c.y, c.line, c.count), c.row) << c.first << "," << c.y;
}

namespace {
// Keeps what would have gone to the preview window.
struct KeptReports : report::ReportOutput {
    void Preview(const report::ReportDocument &doc) override { docs << doc; }
    // One document for each Preview call, in the order of the calls.
    QList<report::ReportDocument> docs;
};
} // namespace

TEST_F(DisplayFieldsWindowTest, PrintIsRefusedWhileModifiedAndPrintsTheStoredFields)
{
    storeDisplayType(2, "MINE", {{"A", 400, true, false, "C50"}, {"B", 220}});
    KeptReports kept;
    // Only a pointer to this local object is installed, so it is taken out again at the end of the
    // test.
    report::installReportOutput(&kept);
    frmGrdFlds w;
    choose(w, "MINE");
    EXPECT_TRUE(w.cmdPrt->isEnabled());

    // Taking out heading B makes the list differ from the stored type, which is what Print
    // refuses.
    pick(w.lstTo, "\tB");
    w.cmdDel_Click();
    const QStringList edited = texts(w.lstTo);
    messages.clear();
    w.cmdPrt->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Selected DisplayType not saved!  Must save before printing.");
    EXPECT_EQ(messages.shown()[0].title, "Display Fields");
    EXPECT_TRUE(kept.docs.isEmpty());
    EXPECT_EQ(texts(w.lstTo), edited) << "the lists stay as they are";

    // Clear List leaves the display type unmodified: Print refills the list
    // from the stored rows and lists them.
    ListChanged = false;
    w.cmdClear_Click();
    messages.clear();
    w.cmdPrt->click();
    EXPECT_TRUE(messages.shown().isEmpty());
    // Two headings and two fields, all read back from the store, including the heading removed
    // above.
    EXPECT_EQ(w.lstTo->count(), 4);
    ASSERT_EQ(kept.docs.size(), 1);
    QStringList lines;
    // Only detail bands hold field rows; other bands of the document are skipped.
    for (const report::BandInstance &band : kept.docs[0].flow)
        if (band.role == report::BandInstance::Role::Detail) {
            QStringList cells;
            for (const report::PlacedItem &item : band.items)
                cells << item.text;
            lines << cells.join('|');
        }
    ASSERT_EQ(lines.size(), 2);
    // The cells start with sequence and item number and end with default, invisible, protected and
    // section: field 400 is visible, protected and under A.
    EXPECT_TRUE(lines[0].startsWith("1|400|")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("|C50|No|Yes|A")) << lines[0].toStdString();
    // Numbering runs on across sections, so the field under B is 2; its missing default prints as
    // an empty cell.
    EXPECT_TRUE(lines[1].startsWith("2|220|Sex|Sex||No|No|B")) << lines[1].toStdString();
    report::installReportOutput(nullptr);
    ListChanged = false;
}
