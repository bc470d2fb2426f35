// The display types window: the next id, duplicate and empty names, the
// deletion of a type with its fields, and the entry screen's list refreshed
// only while an abstract is open.
#include "AdminDataFixture.h"

#include "MlStringModule.h"
#include "ProgramState.h"
#include "frmDispType.h"

#include <QLabel>
#include <QLineEdit>

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class DisplayTypesWindowTest : public AdminDataFixture
{
};

TEST_F(DisplayTypesWindowTest, AddTakesTheIdAfterTheHighestBut9999)
{
    storeDisplayType(2, "TWO", {});
    storeDisplayType(7, "SEVEN", {});
    frmDispType w;
    EXPECT_EQ(w.txtName->text(), "DEFAULT"); // the configuration's type is chosen at opening
    w.txtName->setText("  NEW ONE ");
    w.cmdAdd_Click();
    // The highest id below 9999 is 7, so the new type gets 8; the name is stored without its outer
    // blanks.
    EXPECT_EQ(scalar("SELECT DisplayID FROM DisplayTypes WHERE DisplayName = 'NEW ONE'").toInt(), 8);
    EXPECT_EQ(w.lstDisplays->currentItem()->text(), "NEW ONE");
    EXPECT_EQ(w.lstDisplays->currentItem()->data(Qt::UserRole).toInt(), 8);
    // The list is in name order, not id order, and leaves out 9999.
    EXPECT_EQ(texts(w.lstDisplays), (QStringList{"DEFAULT", "NEW ONE", "SEVEN", "TWO"}));
}

TEST_F(DisplayTypesWindowTest, EmptyAndDuplicateNamesAreRefused)
{
    storeDisplayType(2, "TWO", {});
    frmDispType w;
    // Blanks alone count as empty. This refusal appears only in the status panel, which is why a
    // single message box is expected below.
    w.txtName->setText("   ");
    w.cmdAdd_Click();
    EXPECT_EQ(w.pnlStatus->text(), TextByNumber(820));
    w.txtName->setText("TWO");
    w.cmdAdd_Click();
    EXPECT_EQ(shownTexts(), QStringList{TextByNumber(821)});
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(822));
    // The type already holding the name ends up selected.
    EXPECT_EQ(w.lstDisplays->currentItem()->text(), "TWO");
    // DEFAULT, TWO and the unlisted 9999: neither attempt added a row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DisplayTypes").toInt(), 3);
}

TEST_F(DisplayTypesWindowTest, DeleteRemovesTheTypeAndItsFields)
{
    storeDisplayType(2, "TWO", {{"A", 400}, {"A", 220}});
    storeDisplayType(3, "THREE", {{"A", 400}});
    frmDispType w;
    // Delete goes by the name in the text box.
    w.txtName->setText("TWO");
    messages.answer(MsgAnswer::Yes);
    w.cmdDelete_Click();
    // The question comes first, then a confirmation built around the deleted name.
    EXPECT_EQ(shownTexts(), (QStringList{TextByNumber(810), TextByNumber(257) + "  TWO" + TextByNumber(827)}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DisplayTypes WHERE DisplayID = 2").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DISPLAYFIELDS WHERE displayid = 2").toInt(), 0);
    // Type 3 also has item 400 under section A; the deletion must go by display id alone.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DISPLAYFIELDS WHERE displayid = 3").toInt(), 1);
    EXPECT_FALSE(texts(w.lstDisplays).contains("TWO"));
    EXPECT_TRUE(w.txtName->text().isEmpty());

    // No, a name not listed, nothing selected: nothing deleted.
    messages.clear();
    w.lstDisplays->setCurrentRow(0);
    w.txtName->setText("THREE");
    messages.answer(MsgAnswer::No);
    w.cmdDelete_Click();
    w.txtName->setText("NOPE");
    w.cmdDelete_Click();
    w.lstDisplays->clearSelection();
    w.cmdDelete_Click();
    // One message for each attempt: the question answered No, the unlisted name, and no selection.
    // NOPE is still in the box for the last one, so the selection is checked before the name.
    EXPECT_EQ(shownTexts(), (QStringList{TextByNumber(810), TextByNumber(824), TextByNumber(823)}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DisplayTypes WHERE DisplayID = 3").toInt(), 1);
}

TEST_F(DisplayTypesWindowTest, EntryScreenListRefreshedOnlyWhileAnAbstractIsOpen)
{
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        // The flag alone decides whether the entry screen is told; the steps are the same in both
        // passes, and deleting EXTRA lets the second add it again.
        AbstractOpen = open;
        entry.calls.clear();
        frmDispType w;
        w.txtName->setText("EXTRA");
        w.cmdAdd_Click();
        messages.answer(MsgAnswer::Yes);
        w.cmdDelete_Click();
        // One refresh for the addition and one for the deletion, in that order; only the first
        // carries Add.
        const QStringList refreshed{"RefillDisplayTypeList:Add", "RefillDisplayTypeList:"};
        EXPECT_EQ(entry.calls, open ? refreshed : QStringList());
        EXPECT_TRUE(DisplayListChange.isEmpty());
    }
}
