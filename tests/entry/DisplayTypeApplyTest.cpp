// A stored display type applied to the in-memory abstract: rows, order,
// hidden and protected fields, defaults and the vendor value.

#include "EntryFixture.h"

#include "DisplayTypeApply.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ProgramTitle.h"

namespace {
constexpr int Sex = 220, Race = 160, Grade = 440, Surgery = 1290, Vendor = 2170, RecordType = 10, Age = 230;
constexpr int TextRemarks = 2680;
} // namespace

class DisplayTypeApplyTest : public EntryFixture
{
protected:
    // Holds the per-field state compared before and after a call: row, both marks, default and
    // value.
    struct FieldState {
        int row;
        bool invisible;
        bool isProtected;
        QString defaultValue;
        QString value;
        bool operator==(const FieldState &o) const
        {
            return row == o.row && invisible == o.invisible && isProtected == o.isProtected
                   && defaultValue == o.defaultValue && value == o.value;
        }
    };
    // Layout fields are numbered from 1 to FieldsCount() inclusive, so the vector's element 0 is
    // field 1.
    QVector<FieldState> snapshot() const
    {
        QVector<FieldState> all;
        const hl::NAACCRLayout &l = *CurrentLayout;
        for (int i = 1; i <= l.FieldsCount(); ++i)
            all.append({l.FieldRow(i), l.FieldInvisible(i), l.FieldProtected(i), l.FieldDefaultVal(i), l.fieldvalue(i)});
        return all;
    }
};

TEST_F(DisplayTypeApplyTest, ATypeWithoutFieldsChangesNothing)
{
    hl::NAACCRLayout &l = *CurrentLayout;
    // Each of these differs from a freshly reset layout, so a reset made before noticing that the
    // type has no fields would show in the comparison.
    l.setFieldRow(fieldOf(Sex), 4);
    l.setFieldDefaultVal(fieldOf(Race), "99");
    l.setFieldInvisible(fieldOf(Grade), true);
    GridRowCount = 17;
    const auto before = snapshot();
    // An empty optional reports that the type lists no fields; the caller can tell this from a
    // type whose fields are all hidden.
    for (int id : {9999, 42})
        EXPECT_FALSE(ApplyDisplayType(qint16(id)).has_value()) << id;
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(GridRowCount, 17);
}

TEST_F(DisplayTypeApplyTest, ListedFieldsTakeRowsInOrderWithTheirMarksAndDefaults)
{
    hl::NAACCRLayout &l = *CurrentLayout;
    // The RecordType row of the table below rests on this protection coming from the layout, so it
    // is checked before anything is applied.
    ASSERT_TRUE(l.FieldProtected(fieldOf(RecordType))) << "protected by the layout";
    l.setFieldProtected(fieldOf(Age), true);
    l.setFieldvalue(fieldOf(Race), "02");
    l.setFieldRow(fieldOf(Vendor), 9); // left from an earlier grid
    // Only visible, known, non-text fields use up a row number. Grade takes 1 and Sex 2; Surgery,
    // the unknown item and TextRemarks are passed over without a gap, so Race gets 3 and Age 4.
    storeDisplayType(7, "SOME", {{"B", Grade, true}, // protected
                                 {"A", Sex, false, false, "9"},
                                 {"A", Surgery, false, true, "00"}, // hidden, with a default
                                 {"A", 99999},                       // not in the layout
                                 {"A", TextRemarks, false, false, "x"},
                                 {"A", Race, false, false, "01"},
                                 {"A", Age, false, false}});

    const auto shown = ApplyDisplayType(7);
    ASSERT_TRUE(shown.has_value());
    // The result holds layout field indexes in row order, not item numbers.
    EXPECT_EQ(*shown, QVector<int>({fieldOf(Grade), fieldOf(Sex), fieldOf(Race), fieldOf(Age)}));
    EXPECT_EQ(GridRowCount, 4);
    // A row of -1 means the field is not in the grid. Vendor had row 9 before the call, so fields
    // the type does not list must have their old rows cleared too. TextRemarks gets neither a row
    // nor its stored default.
    const struct {
        int item;
        int row;
        bool invisible;
        bool isProtected;
        const char *defaultValue;
        const char *value;
    } expected[] = {
        {Grade, 1, false, true, "", ""},
        {Sex, 2, false, false, "9", "9"},       // an empty value takes the default
        {Race, 3, false, false, "01", "02"},    // a value is kept
        {Age, 4, false, false, "", ""},         // listed unprotected: editable now
        {Surgery, -1, true, false, "00", "00"}, // hidden, default still applied
        {TextRemarks, -1, false, false, "", ""},
        {Vendor, -1, false, false, "", ""},
        {RecordType, -1, false, true, "", ""}, // not listed: keeps the layout's protection
    };
    for (const auto &e : expected) {
        const int i = fieldOf(e.item);
        EXPECT_EQ(l.FieldRow(i), e.row) << e.item;
        EXPECT_EQ(l.FieldInvisible(i), e.invisible) << e.item;
        EXPECT_EQ(l.FieldProtected(i), e.isProtected) << e.item;
        EXPECT_EQ(l.FieldDefaultVal(i), e.defaultValue) << e.item;
        EXPECT_EQ(l.fieldvalue(i), e.value) << e.item;
    }
}

TEST_F(DisplayTypeApplyTest, TheVendorItemTakesTheProgramsValueOnlyWhereTheTypeGivesADefault)
{
    // The vendor value is "TV " followed by the version, cut to ten characters, which here ends
    // just after the opening parenthesis.
    AppVersion = "2.3.0 (02/01/2008)";
    hl::NAACCRLayout &l = *CurrentLayout;
    // The preference replaces a stored default but does not create one: with a null default the
    // item stays empty even when filling is on.
    const struct {
        bool autoFill;
        QVariant stored;
        const char *defaultValue;
        const char *value;
    } cases[] = {
        {true, "OTHER", "TV 2.3.0 (", "TV 2.3.0 ("},
        {false, "OTHER", "OTHER", "OTHER"},
        {true, QVariant(), "", ""},
    };
    int id = 10;
    for (const auto &c : cases) {
        // Emptied for every case, because a value already present is kept and would hide the new
        // default.
        l.setFieldvalue(fieldOf(Vendor), QString());
        AutoFillVendorPref = c.autoFill;
        // A fresh id each time (11, 12, 13) keeps the stored types from mixing.
        ++id;
        storeDisplayType(id, QStringLiteral("V%1").arg(id), {{"A", Vendor, false, false, c.stored}});
        ASSERT_TRUE(ApplyDisplayType(qint16(id)).has_value());
        EXPECT_EQ(l.FieldDefaultVal(fieldOf(Vendor)), c.defaultValue) << id;
        EXPECT_EQ(l.fieldvalue(fieldOf(Vendor)), c.value) << id;
    }
    EXPECT_EQ(VendorValue(), "TV 2.3.0 (");
}

TEST_F(DisplayTypeApplyTest, AllFieldsHiddenLeavesNoFieldRow)
{
    storeDisplayType(7, "HIDDEN", {{QVariant(), Sex, false, true}, {QVariant(), Race, false, true}});
    const auto shown = ApplyDisplayType(7);
    // A value that is present but empty: the type was found and applied, it just shows nothing.
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->isEmpty());
    EXPECT_EQ(GridRowCount, 0);
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        EXPECT_EQ(CurrentLayout->FieldRow(i), -1);
}
