// The prompting code tables in memory: loading, the order of each table,
// shared ranges, the cuts of codes and labels, and the label of a code.
#include "LookupFixture.h"

#include "MlStringModule.h"
#include "PromptTables.h"
#include "ProgramState.h"

#include <QMap>
#include <algorithm>

namespace {

// Gives rows whose code order and label order are opposite. numbered(3) yields 01 "Label 12", 02
// "Label 11" and 03 "Label 10". The added 10 keeps labels at two digits for the counts used here,
// so sorting them as text gives the same order as sorting them by number.
QList<QPair<QVariant, QVariant>> numbered(int count, bool reverseLabels = true)
{
    // Codes ascending, labels descending: the two orders are told apart.
    QList<QPair<QVariant, QVariant>> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                     QStringLiteral("Label %1").arg(reverseLabels ? count - i + 10 : i + 10)});
    return rows;
}

} // namespace

class PromptTablesTest : public LookupFixture
{
protected:
    // Built anew on each call, so a test that runs SetUp a second time passes on the connections
    // as they are then.
    PromptTables::Sources sources() const
    {
        return {ControlConnection, CurControlTable, CatvalsConnection, TempMasterConnection};
    }
    // The codes of an item's range, in store order.
    QStringList codesOf(PromptTables &tables, int itemNo)
    {
        QStringList out;
        // LocatePromptTable sets the range that PromptFirst and PromptCount report, so it must run
        // before the loop. For an item without a table both are -1, the loop runs from -1 while
        // below -2, and the list stays empty.
        tables.LocatePromptTable(itemNo);
        for (int e = tables.PromptFirst(); e < tables.PromptFirst() + tables.PromptCount(); ++e)
            out << tables.PromptCode(e);
        return out;
    }
    static QStringList byValue(int n)
    {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        return out;
    }
    // The order a table from numbered() takes when it is sorted by label: the highest code has the
    // lowest label, so n = 3 gives 03, 02, 01.
    static QStringList byLabel(int n)
    {
        QStringList out = byValue(n);
        std::reverse(out.begin(), out.end());
        return out;
    }
};

// Without a Sort column, 13 rows come in code order and 14 in label order, while the two tables
// with "race" in their names keep code order at 20 and 30 rows. With the column, "code" and "DESC"
// overrule the size in either letter case; "NAME", a Null and a missing row fall back to it, so 20
// rows go by label and 5 by code.
TEST_F(PromptTablesTest, EachTableIsOrderedByItsSortOrByItsSizeAndName)
{
    struct Case {
        const char *table;
        int rows;
        QVariant sort; // invalid: no tblControl row
        bool expectByValue;
    };
    const Case withoutSortColumn[] = {
        {"Thirteen", 13, {}, true}, {"Fourteen", 14, {}, false}, {"MyRaceCodes", 20, {}, true}, {"RACE2", 30, {}, true},
    };
    const Case withSortColumn[] = {
        {"LowerCode", 20, "code", true}, {"FiveDesc", 5, "DESC", false}, {"OtherSort", 20, "NAME", false},
        {"OtherSmall", 5, "NAME", true}, {"NullSort", 20, QVariant(), false}, {"NoRow", 5, {}, true},
    };
    for (bool hasSortColumn : {false, true}) {
        SCOPED_TRACE(hasSortColumn ? "tblControl has Sort" : "tblControl without Sort");
        if (hasSortColumn) {
            // The second round numbers its items from 101 again, so it starts on a fresh fixture
            // before the Sort column is added.
            TearDown();
            SetUp();
            addSortColumn();
        }
        int item = 100;
        const auto &cases = hasSortColumn ? QList<Case>(std::begin(withSortColumn), std::end(withSortColumn))
                                          : QList<Case>(std::begin(withoutSortColumn), std::end(withoutSortColumn));
        for (const Case &c : cases) {
            makeTable(c.table, numbered(c.rows));
            promptField(++item, c.table);
            // NullSort and NoRow both carry an invalid QVariant. The test on the name is what
            // tells them apart: NullSort gets a tblControl row without a value, NoRow gets no row.
            if (hasSortColumn && QString(c.table) != "NoRow")
                sortRow(c.table, c.sort);
        }
        PromptTables tables;
        ASSERT_EQ(tables.LoadPromptTables(sources()), 1);
        // Counting restarts so that each case meets the item number it was given while the tables
        // were made, the first being 101.
        item = 100;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.table);
            EXPECT_EQ(codesOf(tables, ++item), c.expectByValue ? byValue(c.rows) : byLabel(c.rows));
        }
    }
}

TEST_F(PromptTablesTest, ItemsNamingOneTableShareItsEntriesAndCaseDifferentNamesLoadTwice)
{
    makeTable("sex", numbered(3));
    promptField(220, "sex");
    promptField(221, "sex");
    promptField(222, "SEX");
    PromptTables tables;
    ASSERT_EQ(tables.LoadPromptTables(sources()), 1);
    EXPECT_EQ(tables.PromptItemTotal(), 3);
    EXPECT_EQ(tables.LocatePromptTable(220), 3);
    // Kept in a local because the next LocatePromptTable moves the range.
    const int first = tables.PromptFirst();
    EXPECT_EQ(tables.LocatePromptTable(221), 3);
    EXPECT_EQ(tables.PromptFirst(), first) << "the same entries";
    EXPECT_EQ(tables.LocatePromptTable(222), 3);
    EXPECT_NE(tables.PromptFirst(), first) << "a name in another letter case is read again";
    // Two loads of three rows make six entries, 0 to 5. A third copy for item 221 would end at 8.
    EXPECT_EQ(tables.PromptLastEntry(), 5);
}

TEST_F(PromptTablesTest, CodesAndLabelsAreCutAndNullsReadAsBlank)
{
    // The first code is given with 21 characters, 18 times A and then BCD, and is looked up below
    // by 15 times A. The last label is given with 120 characters and comes back with 100.
    makeTable("Cuts", {{QString(18, 'A') + "BCD", "long code"}, {QVariant(), "null code"}, {"  7 ", QVariant()},
                       {"8", QString(120, 'x')}});
    promptField(300, "Cuts");
    PromptTables tables;
    ASSERT_EQ(tables.LoadPromptTables(sources()), 1);
    ASSERT_EQ(tables.LocatePromptTable(300), 4);
    // Keyed by code, so the checks do not depend on the order in which the four entries are
    // stored.
    QMap<QString, QString> labelOf;
    for (int e = tables.PromptFirst(); e < tables.PromptFirst() + 4; ++e)
        labelOf.insert(tables.PromptCode(e), tables.PromptLabel(e));
    EXPECT_EQ(labelOf.value(QString(15, 'A')), "long code") << "an 18-character code keeps its first 15";
    EXPECT_EQ(labelOf.value(""), "null code") << "a Null code is blank";
    // QMap::value gives an empty string for a key that is not there, which is also the label
    // expected for "7". Without this check the next one would pass even if the code had been lost.
    ASSERT_TRUE(labelOf.contains("7")) << "codes are trimmed";
    EXPECT_EQ(labelOf.value("7"), "") << "a Null label is empty";
    EXPECT_EQ(labelOf.value("8"), QString(100, 'x'));
}

// LocatePromptTable answers 0 both for an empty table and for an item that has none. The range
// tells them apart: 0 and 0 for the empty table, -1 and -1 for an item that names no table, is not
// coded or is unknown.
TEST_F(PromptTablesTest, EmptyMissingAndAbsentTables)
{
    makeTable("Empty", {});
    makeTable("Full", numbered(2));
    promptField(400, "Empty");
    promptField(401, "NoSuchTable");
    promptField(402, "Full");
    promptField(403, QVariant());            // no table named
    promptField(404, "Full", "S");           // not a coded field
    PromptTables tables;
    // A table that cannot be found does not make the load fail: the result is still 1, and the
    // name is kept in missingTables.
    ASSERT_EQ(tables.LoadPromptTables(sources()), 1);
    EXPECT_EQ(tables.LocatePromptTable(400), 0);
    EXPECT_EQ(tables.PromptFirst(), 0);
    EXPECT_EQ(tables.PromptCount(), 0);
    EXPECT_EQ(tables.LocatePromptTable(401), 0) << "a missing table is passed over";
    EXPECT_EQ(tables.missingTables(), QStringList{"NoSuchTable"});
    EXPECT_EQ(tables.LocatePromptTable(402), 2) << "loading goes on after a missing table";
    for (int item : {403, 404, 999}) {
        EXPECT_EQ(tables.LocatePromptTable(item), 0) << item;
        EXPECT_EQ(tables.PromptFirst(), -1);
        EXPECT_EQ(tables.PromptCount(), -1);
    }
}

TEST_F(PromptTablesTest, WithoutAnyCodedFieldNothingLoads)
{
    // The table exists and has rows, so it is the field type "S" alone that leaves nothing to
    // load.
    makeTable("Full", numbered(2));
    promptField(500, "Full", "S");
    PromptTables tables;
    EXPECT_EQ(tables.LoadPromptTables(sources()), 0);
    EXPECT_EQ(tables.LocatePromptTable(500), 0);
    EXPECT_EQ(tables.PromptItemTotal(), 0);
}

TEST_F(PromptTablesTest, MoreThan32768EntriesLoad)
{
    QList<QPair<QVariant, QVariant>> rows;
    for (int i = 0; i < 20000; ++i)
        rows.append({QString::number(i), QStringLiteral("L%1").arg(i)});
    makeTable("BigOne", rows);
    makeTable("BigTwo", rows);
    makeTable("After", numbered(3));
    promptField(1, "BigOne");
    promptField(2, "BigTwo");
    promptField(3, "After");
    PromptTables tables;
    ASSERT_EQ(tables.LoadPromptTables(sources()), 1);
    EXPECT_EQ(tables.LocatePromptTable(3), 3);
    // The two big tables fill entries 0 to 39999, so the third starts at 40000 and ends at 40002.
    // These indexes lie above 32767, the highest value of a signed 16-bit integer.
    EXPECT_EQ(tables.PromptFirst(), 40000);
    EXPECT_EQ(tables.PromptLastEntry(), 40002);
    // numbered(3) gives code 02 the label number 3 - 2 + 10 = 11.
    EXPECT_EQ(tables.GetPromptLabel(3, "02"), " (Label 11)");
}

TEST_F(PromptTablesTest, GetPromptLabel)
{
    makeTable("Labels", {{"1", "One"}, {"2", "Two early"}, {"2", "Two late"}, {"3", "Three"}, {"3", "   "},
                         {"c", "lower"}, {"4", QVariant()}});
    promptField(600, "Labels");
    PromptTables tables;
    ASSERT_EQ(tables.LoadPromptTables(sources()), 1);
    struct Case {
        int item;
        const char *code;
        const char *label;
    };
    // The code asked for is trimmed, then compared as text and by letter case: " 1 " finds 1, but
    // "01" and "C" find nothing. Of two rows with code 2 the one given later answers, yet the
    // blank second label of code 3 does not displace "Three". A Null label gives an empty string,
    // not empty parentheses.
    const Case cases[] = {
        {600, "1", " (One)"},       {600, " 1 ", " (One)"},       {600, "01", ""},
        {600, "2", " (Two late)"},  {600, "3", " (Three)"},       {600, "C", ""},
        {600, "c", " (lower)"},     {600, "4", ""},               {600, "9", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tables.GetPromptLabel(c.item, c.code), c.label) << c.code;
    // GetPromptLabel moves the range to the item's whole table, here seven rows, and not to the
    // entry it found.
    EXPECT_EQ(tables.PromptCount(), 7) << "the range stays on the item";
    EXPECT_EQ(tables.GetPromptLabel(601, "1"), "");
    // Asking for an unknown item also moves the range: it no longer points at the table of item
    // 600.
    EXPECT_EQ(tables.PromptFirst(), -1);
    EXPECT_EQ(tables.PromptCount(), -1);
}

TEST_F(PromptTablesTest, SpanishReadsTheLabelColumnOfItsNameOrLabel)
{
    makeTable("Spanish", {{"1", "Uno"}}, QStringLiteral("Rótulo"));
    makeTable("Shipped", {{"1", "One"}});
    promptField(700, "Spanish");
    promptField(701, "Shipped");
    // 1034 is the Windows language identifier for Spanish. It is set before loading, and the one
    // load must cope with both tables: one with its label column named in Spanish, one with the
    // column name makeTable uses by default.
    TextLanguage = 1034;
    PromptTables tables;
    ASSERT_EQ(tables.LoadPromptTables(sources()), 1);
    EXPECT_EQ(tables.GetPromptLabel(700, "1"), " (Uno)");
    EXPECT_EQ(tables.GetPromptLabel(701, "1"), " (One)");
}
