// The members of NAACCRLayout once loaded: index 0, indexes out of range,
// the lookups and their errors, the version-level properties.

#include "ControlFixture.h"
#include "HLError.h"

using hl::HLError;

namespace {
// The unnamed namespace keeps this helper private to the file, so a function of the same name in
// another test file does not clash when linking.
qint32 componentNumber(int code)
{
    return qint32(quint32(hl::ComponentErrorBase) + quint32(code));
}
} // namespace

// Every test here starts from a freshly loaded layout, so values or marks set by one test do not
// reach the next.
class Layout : public ControlFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: load() reads the control database that it prepares.
        ControlFixture::SetUp();
        L = load();
    }
    std::shared_ptr<hl::NAACCRLayout> L;
};

// Index 0 is legal once a layout is loaded. It reads as an empty or zero field and does not raise
// an error, so a caller cannot rely on an exception to notice an index that was left at 0.
TEST_F(Layout, IndexZeroYieldsEmptyValues)
{
    EXPECT_EQ(L->FieldName(0), "");
    EXPECT_EQ(L->FieldNumber(0), 0);
    EXPECT_EQ(L->FieldLength(0), 0);
    EXPECT_EQ(L->FieldStart(0), 0);
    EXPECT_EQ(L->FieldType(0), "");
    EXPECT_EQ(L->IsProtected(0), 0);
    EXPECT_FALSE(L->FieldProtected(0));
    EXPECT_EQ(L->fieldvalue(0), "");
    EXPECT_EQ(L->FieldAbsTable(0), 0);
    EXPECT_EQ(L->TextField(0), 0);
}

// These members check the index themselves and raise a component error of their own.
// IsPatientField and FieldDescEng share code 1309, so only the source tells them apart.
TEST_F(Layout, OwnErrorsOfPerFieldReads)
{
    struct {
        int code;
        const char *member;
        std::function<void(int)> read;
    } members[] = {
        {1302, "FieldName", [&](int i) { L->FieldName(i); }},
        {1303, "FieldNumber", [&](int i) { L->FieldNumber(i); }},
        {1304, "FieldLength", [&](int i) { L->FieldLength(i); }},
        {1305, "FieldStart", [&](int i) { L->FieldStart(i); }},
        {1306, "FieldType", [&](int i) { L->FieldType(i); }},
        {1307, "FieldDescription", [&](int i) { L->FieldDescription(i); }},
        {1308, "FieldJustification", [&](int i) { L->FieldJustification(i); }},
        {1309, "IsPatientField", [&](int i) { L->IsPatientField(i); }},
        {1309, "FieldDescEng", [&](int i) { L->FieldDescEng(i); }},
        {1310, "IsAbstractField", [&](int i) { L->IsAbstractField(i); }},
        {1311, "IsMedicalSummaryField", [&](int i) { L->IsMedicalSummaryField(i); }},
        {1312, "IsProtected", [&](int i) { L->IsProtected(i); }},
    };
    for (const auto &m : members) {
        // With eight fields loaded the valid range is 0 to 8. The values tried are the one just
        // below it, the one just above it and the largest 16-bit number.
        for (int index : {-1, 9, 32767}) {
            try {
                m.read(index);
                ADD_FAILURE() << m.member << " " << index;
            } catch (const HLError &e) {
                EXPECT_EQ(e.number(), componentNumber(m.code)) << m.member;
                EXPECT_EQ(e.source(), QString("HLData.NAACCRLayout.") + m.member);
                EXPECT_EQ(e.description(), "Invalid index");
            }
        }
    }
}

// This group reports a bad index with the plain platform number, without the component base.
// FieldProtected belongs here while IsProtected raises 1312, though both read the same flag, so
// swapping one for the other changes the error a caller sees.
TEST_F(Layout, SubscriptErrorOfTheOtherPerFieldMembers)
{
    std::function<void(int)> members[] = {
        [&](int i) { L->fieldvalue(i); },        [&](int i) { L->setFieldvalue(i, "x"); },
        [&](int i) { L->FieldRow(i); },          [&](int i) { L->setFieldRow(i, 3); },
        [&](int i) { L->FieldInvisible(i); },    [&](int i) { L->FieldProtected(i); },
        [&](int i) { L->FieldDefaultVal(i); },   [&](int i) { L->FieldAbsTable(i); },
        [&](int i) { L->FieldPatTable(i); },     [&](int i) { L->FieldMedTable(i); },
        [&](int i) { L->FieldCriticalFlag(i); }, [&](int i) { L->FieldPromptIndex(i); },
        [&](int i) { L->ValidateKey(i); },       [&](int i) { L->TextField(i); },
    };
    for (auto &member : members) {
        try {
            member(-1);
            ADD_FAILURE();
        } catch (const HLError &e) {
            EXPECT_EQ(e.number(), hl::PlatformError::SubscriptOutOfRange);
        }
    }
}

TEST_F(Layout, ABuiltButUnloadedLayoutRefusesEveryIndex)
{
    // Before a load there is not even a slot 0, so index 0 fails as well. The two lookups do not
    // throw; they simply find nothing and return -1.
    hl::NAACCRLayout empty;
    EXPECT_THROW(empty.FieldName(0), HLError);
    EXPECT_THROW(empty.fieldvalue(0), HLError);
    EXPECT_EQ(empty.IndexByNAACCRItemNo(390), -1);
    EXPECT_EQ(empty.IndexByFieldName("DxDate"), -1);
}

// Names match without regard to case but are not trimmed, so a trailing blank means not found.
// IndexByFieldName answers -1 for an unknown name, whereas FieldIndex raises 1063 with the name in
// its text.
TEST_F(Layout, LookupsByNameAndNumber)
{
    const int dx = L->IndexByFieldName("DxDate");
    EXPECT_EQ(L->IndexByFieldName("DXDATE"), dx);
    EXPECT_EQ(L->FieldIndex("dxdate"), dx);
    EXPECT_EQ(L->IndexByFieldName("DxDate "), -1);
    EXPECT_EQ(L->IndexByNAACCRItemNo(390), dx);
    EXPECT_EQ(L->IndexByNAACCRItemNo(9000), -1);
    try {
        L->FieldIndex("NoSuchField");
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1063));
        EXPECT_EQ(e.source(), "NAACCRLayout");
        EXPECT_EQ(e.description(), "Invalid Field Name: NoSuchField");
    }
}

TEST_F(Layout, TheLowestIndexWinsForARepeatedItemNumber)
{
    auto rows = sampleControlRows();
    rows[0].item = 390; // LastName (start 1947) now shares DxDate's item number
    writeControlTable("Ctl11", rows);
    // The layout from SetUp was read before the table was rewritten, so it has to be loaded again.
    // DxDate comes before LastName in the new layout and is therefore the match for 390.
    L = load();
    EXPECT_EQ(L->IndexByNAACCRItemNo(390), L->IndexByFieldName("DxDate"));
}

TEST_F(Layout, ValuesAndMarksAreStoredAsWritten)
{
    const int i = L->IndexByFieldName("Sex");
    // The blanks are deliberate: the value must come back untrimmed.
    L->setFieldvalue(i, " 1 ");
    L->setFieldRow(i, 12);
    L->setFieldInvisible(i, true);
    L->setFieldProtected(i, true);
    L->setFieldDefaultVal(i, "9");
    L->setFieldCriticalFlag(i, 5);
    EXPECT_EQ(L->fieldvalue(i), " 1 ");
    EXPECT_EQ(L->FieldRow(i), 12);
    EXPECT_TRUE(L->FieldInvisible(i));
    // The bool passed to setFieldProtected is read back through IsProtected as -1, which shows
    // that both members work on one flag.
    EXPECT_EQ(L->IsProtected(i), -1);
    EXPECT_EQ(L->FieldDefaultVal(i), "9");
    EXPECT_EQ(L->FieldCriticalFlag(i), 5);
    EXPECT_EQ(L->ValidateKey(i), "");

    hl::ControlArrays a;
    L->GetControlArrays(a);
    // The arrays include slot 0, so they hold one entry more than there are fields and take the
    // same indexes as the layout. ASSERT guards the element reads below.
    ASSERT_EQ(a.sField_Name.size(), L->FieldsCount() + 1);
    EXPECT_EQ(a.sField_Name[i], "Sex");
    EXPECT_EQ(a.iField_Invisible[i], -1);
    EXPECT_EQ(a.iField_Row[i], 12);
    EXPECT_EQ(a.iAbsTableNo[i], 1);
    // This array holds a yes/no flag, not the table number: Sex has FieldPatTable 1 but -1 here.
    // iAbsTableNo, in contrast, does hold the number.
    EXPECT_EQ(a.iPatTable[i], -1);
    EXPECT_EQ(a.iField_Critical[i], 5);
}

TEST_F(Layout, RecordTypesAndTheRecordTypeColumn)
{
    try {
        L->RecordLength(0);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), componentNumber(1300));
        EXPECT_EQ(e.source(), "HLData.NAACCRLayout.RecordLength");
        EXPECT_EQ(e.description(), "Invalid record type");
    }
    hl::NAACCRLayout fresh;
    try {
        // A layout that was not loaded has no record type column yet, and reading it is a type
        // mismatch rather than 0. Setting it by hand is enough to make it readable.
        fresh.ColRecType();
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), hl::PlatformError::TypeMismatch);
    }
    fresh.setColRecType(1);
    EXPECT_EQ(fresh.ColRecType(), 1);
}
