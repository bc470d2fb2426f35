// The display-fields editor's lists: one display type loaded into them and
// saved back, and a save refused before anything is written.

#include "EntryFixture.h"

#include "DisplayTypeFields.h"
#include "ListRoutines.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <QListWidget>

namespace {

constexpr int Sex = 220, Race = 160, Grade = 440, Surgery = 1290, Vendor = 2170;

// The item is created without a list; adding it to a QListWidget hands over ownership, and the
// list then deletes it.
QListWidgetItem *entry(const QString &text, int itemData)
{
    auto *item = new QListWidgetItem(text);
    item->setData(ItemDataRole, itemData);
    return item;
}

} // namespace

class DisplayTypeFieldsTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // The structure holds pointers to the fixture's own lists, so the tests fill and read the
        // same widgets the code under test works on.
        lists = {&lstTo, &lstFrom, &lstSection};
        progress.status = [this](const QString &text) { statuses << text; };
        // A hidden bar is recorded as -1, which cannot be confused with a percentage.
        progress.bar = [this](int percent, bool shown) { bars << (shown ? percent : -1); };
    }
    QString description(int item) const { return CurrentLayout->FieldDescription(fieldOf(item)).trimmed(); }
    // The stored rows of a type as "section|item|sequence|protected|invisible|default".
    QStringList storedRows(int id)
    {
        QStringList rows;
        db::Recordset rs;
        rs.OpenWith("SELECT * FROM DISPLAYFIELDS WHERE displayid = ? ORDER BY fieldsequence", {id}, RegistryConnection);
        for (; !rs.EOF_(); rs.MoveNext()) {
            // A null default is written as <null>, so that it stays distinct from a stored empty
            // string, which would look the same after toString().
            const QVariant d = rs.value("defaultval");
            rows << QStringList{rs.value("Sectionname").toString(), rs.value("NAACCR_item_no").toString(),
                                rs.value("fieldsequence").toString(), rs.value("Protected").toString(),
                                rs.value("Invisible").toString(), d.isNull() ? "<null>" : d.toString()}
                        .join('|');
        }
        return rows;
    }
    QStringList texts(const QListWidget &list) const
    {
        QStringList t;
        for (int i = 0; i < list.count(); ++i)
            t << list.item(i)->text();
        return t;
    }

    QListWidget lstTo, lstFrom, lstSection;
    DisplayFieldLists lists;
    DisplayFieldsProgress progress;
    QStringList statuses;
    QList<int> bars;
};

TEST_F(DisplayTypeFieldsTest, LoadingListsSectionsAndFieldsWithTheirMarks)
{
    // The section is stored in mixed case while the section list has capitals, so loading must
    // match them regardless of case and show the heading in capitals.
    storeDisplayType(7, "TWO", {{"Demographics", Sex}, {"Demographics", Race, true, false, "9"},
                                {"TREATMENT", Surgery, false, true}, {"TREATMENT", Grade, true, true, "1"}});
    lstSection.addItems({"DEMOGRAPHICS", "OTHER", "TREATMENT"});
    for (int item : {Sex, Race, Surgery, Grade, Vendor})
        lstFrom.addItem(entry(description(item), item));

    LoadDisplayTypeFields(7, lists);

    // A heading starts with a tab. Marks follow a field's name after a tab and are separated by a
    // comma and a tab, in the order p, i, default; Grade has all three.
    EXPECT_EQ(texts(lstTo), QStringList({"\tDEMOGRAPHICS", description(Sex), description(Race) + "\tp,\t=9",
                                         "\tTREATMENT", description(Surgery) + "\ti", description(Grade) + "\tp,\ti,\t=1"}));
    EXPECT_EQ(lstTo.item(0)->data(ItemDataRole).toInt(), Sex) << "a heading carries its first field's item";
    EXPECT_EQ(lstTo.item(2)->data(ItemDataRole).toInt(), Race);
    // Sections and fields in use leave the lists of available ones, so neither can be added twice.
    EXPECT_EQ(texts(lstSection), QStringList({"OTHER"}));
    EXPECT_EQ(texts(lstFrom), QStringList({description(Vendor)}));
    // These arrays are indexed by layout field index, not by item number, and a set mark is -1.
    EXPECT_EQ(DispProtected[fieldOf(Race)], -1);
    EXPECT_EQ(DispDefault[fieldOf(Race)], "9");
    EXPECT_EQ(DispInvisible[fieldOf(Surgery)], -1);
    EXPECT_EQ(DispProtected[fieldOf(Sex)], 0);
    EXPECT_TRUE(DispDefault[fieldOf(Vendor)].isEmpty());
}

TEST_F(DisplayTypeFieldsTest, ASavedListBecomesRowsInOrderUnderTheirSections)
{
    storeDisplayType(7, "SAVE", {{"OLD", Vendor}});
    // The marks are set only in the arrays and the entries' texts carry none, so the rows saved
    // below show that saving takes the marks from the arrays.
    DispInvisible[fieldOf(Grade)] = -1;
    DispProtected[fieldOf(Race)] = -1;
    DispDefault[fieldOf(Race)] = "01";
    // An invisible field may stand before the first heading; it is stored with an empty section.
    lstTo.addItem(entry(description(Grade), Grade)); // invisible, before any heading
    lstTo.addItem(entry("\tDemographics", Sex));
    lstTo.addItem(entry(description(Sex), Sex));
    lstTo.addItem(entry(description(Race), Race));

    ASSERT_TRUE(SaveDisplayTypeFields(7, lists, progress));
    // The old Vendor row is gone, since a save replaces the type's rows. A heading gives its
    // section to the fields after it and takes no sequence number, so the fields run 1, 2, 3.
    EXPECT_EQ(storedRows(7), QStringList({"|440|1|0|-1|<null>", "DEMOGRAPHICS|220|2|0|0|<null>",
                                          "DEMOGRAPHICS|160|3|-1|0|01"}));
    EXPECT_EQ(statuses, QStringList({TextByNumber(1358), TextByNumber(1357)}));
    // The heading counts as an entry for the bar: four entries give steps of 25, and the bar is
    // hidden at the end.
    EXPECT_EQ(bars, QList<int>({0, 25, 50, 75, 100, -1}));
}

TEST_F(DisplayTypeFieldsTest, ARefusedSaveLeavesTheStoredFieldsAsTheyWere)
{
    storeDisplayType(7, "KEEP", {{"A", Sex}, {"A", Race}});
    const QStringList before = storedRows(7);
    // The list differs from the stored rows by having Grade as well, so a partial write before the
    // refusal would be noticed.
    lstTo.addItem(entry("\tA", Sex));
    lstTo.addItem(entry(description(Sex), Sex));
    lstTo.addItem(entry(description(Grade), Grade));
    lstTo.insertItem(0, entry(description(Race), Race)); // visible and under no heading

    EXPECT_FALSE(SaveDisplayTypeFields(7, lists, progress));
    EXPECT_EQ(storedRows(7), before);
    // ListContext carries the refusal over to the next save, which uses it to hold back a second
    // message box.
    EXPECT_EQ(ListContext, "Display");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text,
              "Can not save display type.  A display field is visible and not assigned to a section!");
    EXPECT_EQ(messages.shown()[0].title, "Display fields");

    // Saved again before anything else: refused again, without a second box.
    EXPECT_FALSE(SaveDisplayTypeFields(7, lists, progress));
    EXPECT_EQ(storedRows(7), before);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(statuses.last(), " Display field set is not updated.");

    // Mended, it goes through and no longer reads as refused.
    delete lstTo.takeItem(0);
    // Removing the entry without a heading leaves Sex and Grade under A. Race is no longer in the
    // list, so its row disappears with this save.
    EXPECT_TRUE(SaveDisplayTypeFields(7, lists, progress));
    EXPECT_EQ(storedRows(7), QStringList({"A|220|1|0|0|<null>", "A|440|2|0|0|<null>"}));
    // Clearing the context matters for later: a new refusal would otherwise be reported without
    // its box.
    EXPECT_TRUE(ListContext.isEmpty());
}

TEST_F(DisplayTypeFieldsTest, SavingAnEmptyListRemovesTheFields)
{
    storeDisplayType(7, "EMPTY", {{"A", Sex}});
    // An empty list is a valid save, not a refusal: the type's rows are deleted and only the
    // closing status is shown.
    EXPECT_TRUE(SaveDisplayTypeFields(7, lists, progress));
    EXPECT_TRUE(storedRows(7).isEmpty());
    EXPECT_EQ(statuses, QStringList({TextByNumber(1357)}));
}

TEST_F(DisplayTypeFieldsTest, TheShippedTypeSurvivesALoadAndASaveUnchanged)
{
    const QStringList before = storedRows(1);
    // The load must come first, because the save rebuilds the rows from the lists and mark arrays
    // it fills. Anything lost in either direction, such as a section, a mark or a null default,
    // would show as a difference.
    LoadDisplayTypeFields(1, lists);
    ASSERT_TRUE(SaveDisplayTypeFields(1, lists, progress));
    EXPECT_EQ(storedRows(1), before);
}
