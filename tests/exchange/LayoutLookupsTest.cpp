// The layout lookups of the export's header line and the staging
// computation, checked against a walk over the loaded layout's fields.
#include "ExchangeFixture.h"

#include "ExtractFieldSets.h"
#include "LayoutLookups.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <functional>

namespace {

// The first field (1 to FieldsCount) that `matches`, -1 when none.
int firstField(const std::function<bool(int)> &matches)
{
    // Fields are numbered from 1, so 0 is never a valid index and -1 is free to mean that nothing
    // matched.
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        if (matches(i))
            return i;
    return -1;
}

int fieldNamed(const QString &name)
{
    // Both sides are upper-cased, so this reference walk ignores case just as the lookup under
    // test is expected to.
    return firstField([&](int i) { return CurrentLayout->FieldName(i).toUpper() == name.toUpper(); });
}

int fieldOfItem(int item)
{
    return firstField([&](int i) { return CurrentLayout->FieldNumber(i) == item; });
}

} // namespace

class LayoutLookupsTest : public ExchangeFixture
{
protected:
    // Seq counts up from 1 in the order of the list, and typeRows sorts by Seq, so the order given
    // here is the order in which the names are joined.
    void storeType(int type, const QList<int> &items)
    {
        int seq = 0;
        for (int item : items)
            RegistryConnection.Execute("INSERT INTO ExtractFields (ExtractID, Seq, Field) VALUES (?, ?, ?)",
                                       {type, ++seq, item});
    }
    db::Recordset typeRows(int type)
    {
        db::Recordset rows;
        rows.OpenRows(db::RowQuery::of("ExtractFields", "ExtractID = ?", {type}, "Seq"), RegistryConnection,
                      db::adOpenStatic, db::adLockReadOnly);
        return rows;
    }
};

TEST_F(LayoutLookupsTest, AFieldIsFoundByItsNameInAnyCase)
{
    // Without these guards a layout lacking the field would make the expected value -1, and a
    // lookup that finds nothing would pass.
    ASSERT_GT(fieldNamed("CSVer1st"), 0);
    ASSERT_GT(fieldNamed("DxDate"), 0);
    struct Case {
        const char *name;
        int expected;
    };
    for (const Case &c : {Case{"CSVer1st", fieldNamed("CSVer1st")}, Case{"csver1st", fieldNamed("CSVer1st")},
                          Case{"DXDATE", fieldNamed("DxDate")}, Case{"NoSuchField", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FieldIndexByName(c.name), c.expected);
    }
}

TEST_F(LayoutLookupsTest, AFieldIsFoundByItsItemNumberReadAsANumber)
{
    ASSERT_GT(fieldOfItem(830), 0);
    struct Case {
        const char *text;
        int expected;
    };
    // The text counts by its numeric value: "0830" and " 830 " both reach item 830. Text that is
    // no number, such as "83O" with a letter O, gives -1, as do a negative number and an item the
    // layout does not have.
    for (const Case &c : {Case{"830", fieldOfItem(830)}, Case{"0830", fieldOfItem(830)}, Case{" 830 ", fieldOfItem(830)},
                          Case{"390", fieldOfItem(390)}, Case{"9998", -1}, Case{"99999", -1}, Case{"-830", -1},
                          Case{"83O", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FieldIndexByItemNo(c.text), c.expected);
    }
}

TEST_F(LayoutLookupsTest, WithoutALayoutNothingIsFound)
{
    const auto layout = CurrentLayout;
    // A row is stored for item 390 so that the empty join below comes from the missing layout and
    // not from an empty record set.
    storeType(1, {390});
    CurrentLayout.reset();
    db::Recordset rows = typeRows(1);
    EXPECT_EQ(FieldIndexByName("DxDate"), -1);
    EXPECT_EQ(FieldIndexByItemNo("390"), -1);
    EXPECT_EQ(JoinExtractFieldNames(rows, "|"), "");
    // The checks above are EXPECTs, which do not leave the test on failure, so the layout is put
    // back even when one of them fails.
    CurrentLayout = layout;
}

TEST_F(LayoutLookupsTest, TheNamesAreJoinedFromTheCurrentRowToTheEndLeavingOutItemsTheLayoutLacks)
{
    ASSERT_EQ(fieldOfItem(9998), -1);
    // Item 9998 stands between two known items to show that a left-out item takes its separator
    // with it: three names and two bars remain.
    storeType(4, {390, 9998, 400, 2230});
    const QString dx = CurrentLayout->FieldName(fieldOfItem(390));
    const QString site = CurrentLayout->FieldName(fieldOfItem(400));
    const QString name = CurrentLayout->FieldName(fieldOfItem(2230));

    db::Recordset rows = typeRows(4);
    EXPECT_EQ(JoinExtractFieldNames(rows, "|"), dx + "|" + site + "|" + name);
    EXPECT_TRUE(rows.EOF_());

    // The first join left the record set at its end, so it is opened afresh; two moves then skip
    // 390 and 9998 and stop on 400.
    rows = typeRows(4);
    rows.MoveNext();
    rows.MoveNext();
    EXPECT_EQ(JoinExtractFieldNames(rows, ", "), site + ", " + name) << "from the current row on";
    EXPECT_TRUE(rows.EOF_());
    EXPECT_EQ(JoinExtractFieldNames(rows, "|"), "") << "at the end nothing is left";

    // ExportTypeHeader gets only the type number and must give the same text as the join with "|"
    // over that type's rows.
    EXPECT_EQ(ExportTypeHeader(4), dx + "|" + site + "|" + name);
    EXPECT_EQ(ExportTypeHeader(5), "") << "a type without rows";
}
