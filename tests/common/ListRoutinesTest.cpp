/*
 * Checks MoveListItem, which takes the selected entry of one list to another list or to another
 * place in its own, and SelectListItemByText for list and combo boxes. A third argument of -1
 * inserts by the number stored with each entry, while 0 or more is a position. Small helpers fill
 * the lists and read them back as text and number together, since the number has to travel with
 * the text. The outcome can also depend on the global ListContext, so the fixture resets the
 * program state around each test.
 */
#include "QtPrinters.h"
#include "ListRoutines.h"
#include "ProgramState.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Text and stored number as one comparable value, so a single comparison of two lists covers
// order, text and data.
struct Entry {
    QString text;
    int data;
    bool operator==(const Entry &o) const { return text == o.text && data == o.data; }
};

std::ostream &operator<<(std::ostream &os, const Entry &e)
{
    return os << "{" << e.text.toStdString() << "," << e.data << "}";
}

void fill(QListWidget &list, const QList<Entry> &entries)
{
    for (const Entry &e : entries) {
        auto *item = new QListWidgetItem(e.text);
        item->setData(ItemDataRole, e.data);
        // The list takes ownership of the item and deletes it.
        list.addItem(item);
    }
}

QList<Entry> entries(const QListWidget &list)
{
    QList<Entry> out;
    for (int i = 0; i < list.count(); ++i)
        out << Entry{list.item(i)->text(), list.item(i)->data(ItemDataRole).toInt()};
    return out;
}

// Qt keeps the current row and the selection apart, so a current item that is not selected counts
// as -1 here.
int selected(const QListWidget &list)
{
    const QListWidgetItem *item = list.currentItem();
    return item && item->isSelected() ? list.row(item) : -1;
}

class MoveListItemTest : public ::testing::Test
{
protected:
    // The numbers of the two lists interleave, 10, 20, 30 against 15, 25, so a sorted insertion
    // can land at the start, in the middle or at the end.
    void SetUp() override
    {
        ResetProgramState();
        from.setObjectName("lstFrom");
        fill(from, {{"Age", 10}, {"Sex", 20}, {"Site", 30}});
        to.setObjectName("lstTo");
        fill(to, {{"Name", 15}, {"Race", 25}});
    }
    void TearDown() override { ResetProgramState(); }

    QListWidget from, to;
};

// A newly filled list has no current row, so neither the sorted nor the positioned move has an
// entry to take.
TEST_F(MoveListItemTest, WithoutASelectionNothingMoves)
{
    MoveListItem(&from, &to, -1);
    MoveListItem(&from, &to, 0);
    EXPECT_EQ(from.count(), 3);
    EXPECT_EQ(to.count(), 2);
}

// Sex with 20 lands between 15 and 25. Its removal brings Site to index 1, which becomes the
// selection; once Site has gone too, index 1 no longer exists and the selection falls back to 0.
TEST_F(MoveListItemTest, SortedInsertionGoesByItemData)
{
    from.setCurrentRow(1); // Sex, 20
    MoveListItem(&from, &to, -1);
    EXPECT_EQ(entries(to), (QList<Entry>{{"Name", 15}, {"Sex", 20}, {"Race", 25}}));
    EXPECT_EQ(selected(to), -1) << "the target's selection is not changed";
    EXPECT_EQ(entries(from), (QList<Entry>{{"Age", 10}, {"Site", 30}}));
    EXPECT_EQ(selected(from), 1) << "the source selects the entry now at the moved one's index";

    from.setCurrentRow(1); // Site, 30: above every target entry
    MoveListItem(&from, &to, -1);
    EXPECT_EQ(entries(to).last(), (Entry{"Site", 30}));
    EXPECT_EQ(selected(from), 0) << "the last entry when the moved one was the last";
}

TEST_F(MoveListItemTest, EqualItemDataGoesAfterTheExistingEntry)
{
    fill(from, {{"Race2", 25}});
    // Race2 was added behind the three entries of the fixture, hence row 3.
    from.setCurrentRow(3);
    MoveListItem(&from, &to, -1);
    EXPECT_EQ(entries(to), (QList<Entry>{{"Name", 15}, {"Race", 25}, {"Race2", 25}}));
}

TEST_F(MoveListItemTest, MovingTheOnlyEntryLeavesTheSourceWithoutSelection)
{
    QListWidget single;
    fill(single, {{"Only", 1}});
    single.setCurrentRow(0);
    // The position matters for the target's selection: an entry put at 0 gets selected, whereas
    // the sorted insertion above left the target without one.
    MoveListItem(&single, &to, 0);
    EXPECT_EQ(single.count(), 0);
    EXPECT_EQ(selected(single), -1);
    EXPECT_EQ(entries(to).first(), (Entry{"Only", 1}));
    EXPECT_EQ(selected(to), 0) << "an entry put at a position becomes the selected one";
}

TEST_F(MoveListItemTest, WithinOneListUpAndDown)
{
    from.setCurrentRow(1);
    // The list is already in the order of its numbers, so neither call may change it.
    MoveListItem(&from, &from, 1); // its own index
    MoveListItem(&from, &from, -1);
    EXPECT_EQ(entries(from), (QList<Entry>{{"Age", 10}, {"Sex", 20}, {"Site", 30}}));

    MoveListItem(&from, &from, 0); // up: selected - 1
    EXPECT_EQ(entries(from), (QList<Entry>{{"Sex", 20}, {"Age", 10}, {"Site", 30}}));
    EXPECT_EQ(selected(from), 0);

    // The position counts the moved entry while it is still in its old place. Sex at 0 goes in
    // front of index 2, and with the old place gone it stands at 1.
    MoveListItem(&from, &from, 2); // down: selected + 2
    EXPECT_EQ(entries(from), (QList<Entry>{{"Age", 10}, {"Sex", 20}, {"Site", 30}}));
    EXPECT_EQ(selected(from), 1);
}

// What is dropped depends on where the tab stands: a leading tab goes and the text after it stays,
// while a tab further in takes everything behind it along.
TEST_F(MoveListItemTest, SectionLinesLoseTheirTabWhenTheyLeaveTheList)
{
    QListWidget sections;
    fill(to, {{"\tDIAGNOSIS", 0}});
    to.setCurrentRow(2);
    MoveListItem(&to, &sections, -1);
    EXPECT_EQ(entries(sections), (QList<Entry>{{"DIAGNOSIS", 0}}));

    // A field line "Name<TAB>extra" put back sorted keeps what precedes the TAB.
    QListWidget fields;
    fill(fields, {{"Name\t400", 15}});
    fields.setCurrentRow(0);
    MoveListItem(&fields, &from, -1);
    EXPECT_EQ(entries(from)[1], (Entry{"Name", 15}));
}

// A section line has a leading tab and capital letters, so Treatment becomes a tab and TREATMENT
// with its number 3 unchanged. The same pair of lists gives plain text once ListContext is no
// longer "Section".
TEST_F(MoveListItemTest, SectionsBecomeSectionLinesInTheShownFieldsList)
{
    QDialog editor;
    editor.setObjectName("frmGrdFlds");
    // Both lists are children of the dialog, which deletes them.
    auto *shown = new QListWidget(&editor);
    shown->setObjectName("lstTo");
    auto *sectionList = new QListWidget(&editor);
    sectionList->setObjectName("lstSection");
    fill(*sectionList, {{"Treatment", 3}, {"Staging", 4}});

    ListContext = "Section";
    sectionList->setCurrentRow(0);
    MoveListItem(sectionList, shown, 0);
    EXPECT_EQ(entries(*shown), (QList<Entry>{{"\tTREATMENT", 3}}));

    ListContext = "From";
    // Treatment has left this list, so row 0 is now Staging.
    sectionList->setCurrentRow(0);
    MoveListItem(sectionList, shown, 1);
    EXPECT_EQ(entries(*shown)[1], (Entry{"Staging", 4})) << "only while the editor works on sections";

    ListContext = "To";
    // The target here is also named lstTo but does not stand in the frmGrdFlds dialog.
    from.setCurrentRow(0); // into a list that is not the editor's: plain text
    MoveListItem(&from, &to, 0);
    EXPECT_EQ(entries(to)[0], (Entry{"Age", 10}));
}

TEST(SelectListItemByText, TakesTheFirstExactMatch)
{
    QListWidget list;
    fill(list, {{"Alpha", 1}, {"Beta", 2}, {"Beta", 3}});
    QSignalSpy changed(&list, &QListWidget::currentRowChanged);
    EXPECT_EQ(SelectListItemByText(&list, "Beta"), 1);
    EXPECT_EQ(list.currentRow(), 1);
    // One signal for one call shows that the search does not select rows on its way to the match.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(SelectListItemByText(&list, "beta"), -1);
    EXPECT_EQ(list.currentRow(), 1) << "no match leaves the selection alone";

    QComboBox combo;
    combo.addItems({"One", "Two", "two"});
    // "Two" at index 1 differs only in the case of a letter and must be passed over.
    EXPECT_EQ(SelectListItemByText(&combo, "two"), 2);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(SelectListItemByText(&combo, "TWO"), -1);
    EXPECT_EQ(combo.currentIndex(), 2);
}

} // namespace
