// Display types in the abstracts database: ids, deletion, the lists that
// name them, the configuration chooser, and what a fresh start ships.

#include "EntryFixture.h"

#include "DatabaseOpening.h"
#include "DatabaseSetup.h"
#include "DisplayTypeConfigList.h"
#include "DisplayTypeStore.h"
#include "ListRoutines.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"

#include <QComboBox>
#include <QListWidget>
#include <QSet>

class DisplayTypeStoreTest : public EntryFixture
{
protected:
    // Leaves DisplayTypes holding just the given ids, each named T and its id, so 7 becomes T7.
    // DISPLAYFIELDS is not touched, so the field rows of a removed type stay behind.
    void keepOnlyTypes(const QList<int> &ids)
    {
        RegistryConnection.Execute(QStringLiteral("DELETE FROM DisplayTypes"));
        for (int id : ids)
            RegistryConnection.Execute(QStringLiteral("INSERT INTO DisplayTypes VALUES (?, ?)"),
                                       {id, QStringLiteral("T%1").arg(id)});
    }
    static QStringList texts(const QComboBox &combo)
    {
        QStringList list;
        for (int i = 0; i < combo.count(); ++i)
            list << combo.itemText(i);
        return list;
    }
};

TEST_F(DisplayTypeStoreTest, NewIdsFollowTheHighestAndNeverTakeTheAllFieldsId)
{
    // A new id is the highest one plus one, with 9999 left out of the search: {1, 2, 7, 9999}
    // gives 8 and {9999} alone gives 1. Above 9998 the next number would be 9999, so it is stepped
    // over and 10000 is given, whether or not the 9999 row is present.
    const struct {
        QList<int> present;
        int expected;
    } cases[] = {
        {{9999}, 1},
        {{}, 1},
        {{1, 2, 7, 9999}, 8},
        {{9998, 9999}, 10000},
        {{9998}, 10000},
    };
    for (const auto &c : cases) {
        keepOnlyTypes(c.present);
        EXPECT_EQ(AddDisplayType(QStringLiteral("NEW")), c.expected) << c.present.size();
        // Looking the name up under the expected id shows that the row was stored with the id
        // returned.
        EXPECT_EQ(RegistryConnection.scalar("SELECT DisplayName FROM DisplayTypes WHERE DisplayID = ?", {c.expected})
                      .toString(),
                  "NEW");
    }
}

TEST_F(DisplayTypeStoreTest, DeletingATypeTakesItsFieldsAndStrayFieldsOfTheId)
{
    storeDisplayType(5, "FIVE", {{"A", 10}, {"A", 20}});
    // Type 6 has a field row but no row in DisplayTypes, which sets the two return values apart: 0
    // for a type that was there, 1 for one that was not.
    RegistryConnection.Execute("INSERT INTO DISPLAYFIELDS (displayid, NAACCR_item_no, fieldsequence) VALUES (6, 10, 1)");
    EXPECT_EQ(DeleteDisplayType("5"), 0);
    EXPECT_EQ(DeleteDisplayType("6"), 1) << "no type row: reported, stray rows removed all the same";
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM DISPLAYFIELDS WHERE displayid IN (5, 6)").toInt(), 0);
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM DisplayTypes WHERE DisplayID = 5").toInt(), 0);
    EXPECT_TRUE(DisplayTypeHasFields(1)) << "other types keep their fields";
    EXPECT_FALSE(DisplayTypeHasFields(5));
}

TEST_F(DisplayTypeStoreTest, TheEntryScreenIndicatorListsAllFieldsAmongTheNamesInSortedOrder)
{
    storeDisplayType(2, "ABSTRACTOR", {{"A", 10}});
    storeDisplayType(3, "BRIEF", {{"A", 10}});
    QComboBox indicator;
    // The names are stored in the order DEFAULT, ABSTRACTOR, BRIEF; this property is what puts
    // them, and the all-fields entry with them, in alphabetical order.
    indicator.setProperty("sorted", true);
    CurrentConfig.DisplayName = "BRIEF";
    // The result is the index of the entry named by CurrentConfig.DisplayName: BRIEF stands third
    // in the sorted list, so 2.
    EXPECT_EQ(FillDisplayTypeList(&indicator, true), 2);
    EXPECT_EQ(texts(indicator), QStringList({"ABSTRACTOR", "ALL FIELDS", "BRIEF", "DEFAULT"}));
    // Each entry has to keep its own id through the sorting, so the ids are checked in the order
    // of the names and not in their own.
    const QList<int> ids = {2, 9999, 3, 1};
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(indicator.itemData(i, ItemDataRole).toInt(), ids[i]);
    EXPECT_EQ(indicator.currentText(), "BRIEF");

    CurrentConfig.DisplayName = "NO SUCH TYPE";
    EXPECT_EQ(FillDisplayTypeList(&indicator, true), 0);
    EXPECT_EQ(indicator.currentText(), "ABSTRACTOR") << "no match: the first entry";

    // The editor's lists take no all-fields entry and keep table order.
    QListWidget editorList;
    FillDisplayTypeList(&editorList, false);
    ASSERT_EQ(editorList.count(), 3);
    EXPECT_EQ(editorList.item(0)->text(), "DEFAULT");
}

TEST_F(DisplayTypeStoreTest, OnlyTheAllFieldsRowLeavesTheAllFieldsEntryUnselected)
{
    // With no type but 9999 there is nothing to choose, and the result is -1 for both kinds of
    // list. The combo still gets the all-fields entry under its numbered text, but the entry is
    // not made current.
    keepOnlyTypes({9999});
    QComboBox indicator;
    EXPECT_EQ(FillDisplayTypeList(&indicator, true), -1);
    EXPECT_EQ(texts(indicator), QStringList({TextByNumber(1343)}));
    EXPECT_EQ(indicator.currentIndex(), -1);
    QListWidget list;
    EXPECT_EQ(FillDisplayTypeList(&list, false), -1);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(DisplayTypeStoreTest, TheAddModeAppendsOnlyTheNewestTypeAndKeepsTheSelection)
{
    QListWidget list;
    FillDisplayTypeList(&list, false);
    list.setCurrentRow(0);
    storeDisplayType(4, "NEWEST", {});
    // In this mode the list is added to and not filled anew: DEFAULT stays in row 0 and stays
    // current, the new type goes below it with its id, and the result is -1.
    DisplayListChange = "Add";
    EXPECT_EQ(FillDisplayTypeList(&list, false), -1);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), "NEWEST");
    EXPECT_EQ(list.item(1)->data(ItemDataRole).toInt(), 4);
    EXPECT_EQ(list.currentRow(), 0);
}

TEST_F(DisplayTypeStoreTest, SectionsAreAppendedWithTheirNumbers)
{
    QListWidget list;
    // An entry put in beforehand shows that the fill does not clear the list; the first section
    // therefore lands in row 1.
    list.addItem("KEPT");
    FillSectionList(&list);
    ASSERT_GT(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "KEPT");
    EXPECT_EQ(list.item(1)->text(), "RECORD ID");
    EXPECT_EQ(list.item(1)->data(ItemDataRole).toInt(), 1);
}

TEST_F(DisplayTypeStoreTest, AFreshStartShipsADefaultTypeWithEveryFieldInItsSection)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    // The row with a nonzero TVDefault is the default configuration. Its display name must resolve
    // to a stored id, or a first start would have no type to show.
    const QString shipped = RegistryConnection.scalar("SELECT DisplayName FROM Preferences WHERE TVDefault <> 0").toString();
    const qint16 id = DisplayTypeIdByName(shipped);
    ASSERT_GT(id, 0) << "the default configuration names a stored display type";
    EXPECT_EQ(DisplayTypeIdByName("ALL FIELDS"), AllFieldsDisplayId);
    // The all-fields type is a name and an id only; it has no field rows of its own.
    EXPECT_FALSE(DisplayTypeHasFields(AllFieldsDisplayId));

    QSet<int> expected;
    // Layout indexes run from 1 to FieldsCount inclusive. Fields whose type begins with X, in
    // either case, are not expected in the display type.
    for (int i = 1; i <= layout.FieldsCount(); ++i)
        if (layout.FieldType(i).left(1).toUpper() != "X")
            expected.insert(layout.FieldNumber(i));
    QSet<int> listed;
    db::Recordset rs;
    rs.OpenWith("SELECT NAACCR_item_no, Sectionname, Invisible FROM DISPLAYFIELDS WHERE displayid = ?", {id},
                RegistryConnection);
    for (; !rs.EOF_(); rs.MoveNext()) {
        EXPECT_FALSE(rs.value("Sectionname").toString().isEmpty());
        EXPECT_EQ(rs.value("Sectionname").toString(), rs.value("Sectionname").toString().toUpper());
        EXPECT_EQ(rs.value("Invisible").toInt(), 0);
        // Tested before the insert, because a set would swallow a repeated item without a trace.
        EXPECT_FALSE(listed.contains(rs.value("NAACCR_item_no").toInt())) << "each field once";
        listed.insert(rs.value("NAACCR_item_no").toInt());
    }
    // Comparing whole sets catches both a layout field that was left out and a listed item the
    // layout does not have.
    EXPECT_EQ(listed, expected);
}

TEST_F(DisplayTypeStoreTest, TheConfigurationChooserListsEveryRowAndSelectsTheCurrentOne)
{
    RegistryConnection.Execute("INSERT INTO Preferences (ConfigName, DisplayName, EditSetName) VALUES "
                               "('Hospital', 'BRIEF', 'Hospital set')");
    CurrentConfig.ConfigName = "Hospital";
    // Emptied so that the name found after the fill can only have come from the chosen row.
    CurrentConfig.DisplayName.clear();
    QComboBox chooser;
    // Choosing a row also loads it: the result is the index of the row whose name matches, and its
    // display type and edit set go into CurrentConfig.
    EXPECT_EQ(FillConfigList(&chooser), 1);
    ASSERT_EQ(chooser.count(), 2);
    EXPECT_EQ(chooser.itemText(0), "Default   - The configuration shipped with the program");
    EXPECT_EQ(chooser.itemText(1), "Hospital") << "no description: the bare name";
    EXPECT_EQ(chooser.currentIndex(), 1);
    EXPECT_EQ(CurrentConfig.DisplayName, "BRIEF");
    EXPECT_EQ(CurrentConfig.EditSetName, "Hospital set");

    CurrentConfig.ConfigName = "hospital"; // case counts
    QComboBox other;
    // Unlike the display type list, the chooser does not fall back to the first entry: without a
    // match nothing is selected and CurrentConfig keeps its values.
    EXPECT_EQ(FillConfigList(&other), -1);
    EXPECT_EQ(other.currentIndex(), -1);
    EXPECT_EQ(CurrentConfig.DisplayName, "BRIEF") << "unchanged";
}

TEST_F(DisplayTypeStoreTest, ADataFolderOfTheEarlierSchemaGetsTheDisplayTablesOnUpgrade)
{
    // The path and the row count are taken while the database is open; the count is the measure
    // for the upgraded folder.
    const QString registry = RegistryDbFile;
    const int shippedFields = RegistryConnection.scalar("SELECT COUNT(*) FROM DISPLAYFIELDS").toInt();
    CloseDatabases();
    {
        // A connection of its own turns the closed file into one of the earlier schema: the three
        // display tables are dropped and the version is set back to 1.0.
        db::Connection older = db::Connection::create();
        older.Open(registry);
        for (const char *table : {"DisplayTypes", "DISPLAYFIELDS", "Sections"})
            older.Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        older.Execute("UPDATE Database_Version SET database_version = '1.0'");
        older.Close();
    }
    // The setup runs on the closed file and brings the tables back; only then is it opened for the
    // checks. The field rows must equal those of a fresh start in number.
    SetupDatabases();
    OpenDatabases();
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM DISPLAYFIELDS").toInt(), shippedFields);
    EXPECT_EQ(DisplayTypeIdByName("DEFAULT"), 1);
    EXPECT_GT(RegistryConnection.scalar("SELECT COUNT(*) FROM Sections").toInt(), 0);
}
