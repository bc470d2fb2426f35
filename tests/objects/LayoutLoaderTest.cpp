// Building a layout: HLDataSets::GetNAACCRLayout and the loader
// LoadNCCRFields, on a small control database.

#include "ControlFixture.h"
#include "HLError.h"

#include <QDir>

using hl::HLError;

namespace {

// Field indexes are one-based and the last one equals FieldsCount(), hence the loop from 1 with
// <=. Slot 0 is a placeholder and is left out, so entry n of the returned list is field n + 1.
QStringList names(const hl::NAACCRLayout &L)
{
    QStringList out;
    for (int i = 1; i <= L.FieldsCount(); ++i)
        out << L.FieldName(i);
    return out;
}

// The sum is done in unsigned arithmetic, where wrapping is defined, and only the result becomes
// qint32, the type HLError::number() is compared with. A signed sum could overflow.
qint32 componentNumber(int code)
{
    return qint32(quint32(hl::ComponentErrorBase) + quint32(code));
}

} // namespace

using LayoutLoader = ControlFixture;

// Whatever order is asked for, the three text items take indexes 1 to 3 and the ordinary fields
// follow from 4. The requested order applies inside those two groups. Code that keeps a field
// index across loads would break: Sex is 4 by column and 8 by description.
TEST_F(LayoutLoader, TextItemsComeFirstWhateverTheOrder)
{
    auto byColumn = load("ColumnStart");
    EXPECT_EQ(byColumn->FieldsCount(), 8);
    EXPECT_EQ(byColumn->TextFieldsCount(), 3);
    EXPECT_EQ(names(*byColumn),
              QStringList({"TextPE", "TextStaging", "TextRemarks", "Sex", "DxDate", "CsExt", "PSite", "LastName"}));

    auto byDescription = load("Description");
    EXPECT_EQ(names(*byDescription),
              QStringList({"TextPE", "TextRemarks", "TextStaging", "CsExt", "DxDate", "LastName", "PSite", "Sex"}));
    // The same fields under other indexes: found by item number in both.
    for (int item : {2230, 2680, 390, 2600, 220, 2810, 400, 2520}) {
        // The item number is the stable key. Item 2810 (CsExt), for example, is index 6 in the
        // first layout and 4 in the second, yet name and start column must agree.
        const int a = byColumn->IndexByNAACCRItemNo(item), b = byDescription->IndexByNAACCRItemNo(item);
        // Both lookups return -1 for an unknown item, and FieldName(-1) would throw. ASSERT stops
        // here with a clear failure instead.
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        EXPECT_EQ(byColumn->FieldName(a), byDescription->FieldName(b));
        EXPECT_EQ(byColumn->FieldStart(a), byDescription->FieldStart(b));
    }
    // Text items ranked by item number: 2520, 2600, 2680.
    EXPECT_EQ(byDescription->TextFieldOrder(), QVector<qint16>({0, 1, 3, 2}));
    // Slot 0 is filler here too, so an entry's position is the field index of the text item. 2680
    // at position 2 has the highest number and so rank 3; 2600 at position 3 has rank 2.
    // TextField(2) reads the same entry singly.
    QVector<qint16> numbers;
    byDescription->getTextFields(numbers);
    EXPECT_EQ(numbers, QVector<qint16>({0, 2520, 2680, 2600}));
    EXPECT_EQ(byDescription->TextField(2), 2680);
}

TEST_F(LayoutLoader, VersionLevelPropertiesComeFromTheParameterRows)
{
    // Loading without arguments yields version 11, as the table name Ctl11 and version code "B"
    // show.
    auto L = load();
    EXPECT_EQ(L->Version(), "B");
    EXPECT_EQ(L->ControlTable(), "Ctl11");
    EXPECT_EQ(L->NAACCRExchgValue(), "Exchange 11");
    EXPECT_EQ(L->NAACCRGlobalValue(), "Globals 11");
    EXPECT_EQ(L->MetaFileName(), QDir(gateway.AppPath()).filePath("Vetra/T11.RMF"));
    EXPECT_EQ(L->RecordLength(hl::hlRecordTypeA), 6694);
    EXPECT_EQ(L->RecordLength(hl::hlRecordTypeC), 2644);
    EXPECT_EQ(L->RecordLength(hl::hlRecordTypeI), 1946);
    EXPECT_EQ(L->ColVersionID(), 19);
    EXPECT_EQ(L->ColRecType(), 1);
    EXPECT_EQ(L->ColProjects(), 5925);
    // This compares pointers, not contents: the gateway keeps the very object that the load
    // returned.
    EXPECT_EQ(gateway.layout(), L);
}

TEST_F(LayoutLoader, VersionsAreSelectedByNumberOrCode)
{
    EXPECT_EQ(load("ColumnStart", 11)->Version(), "B");
    EXPECT_EQ(load("ColumnStart", 10)->Version(), "A");
    EXPECT_EQ(load("ColumnStart", 10)->ColVersionID(), 17);

    // No parameters row: 1104, and the previous layout stays.
    auto previous = gateway.layout();
    // These three numbers have no parameters row. The loop checks after each attempt that the
    // gateway still holds the earlier object, so the lookup of that row must come before the
    // gateway's layout is replaced.
    for (int version : {-2, 12, 3}) {
        try {
            load("ColumnStart", version);
            FAIL() << version;
        } catch (const HLError &e) {
            EXPECT_EQ(e.number(), componentNumber(1104));
            EXPECT_EQ(e.source(), "NAACCRLayout");
            EXPECT_EQ(e.description(), "NAACCR Parameters not found in the control database.");
        }
        EXPECT_EQ(gateway.layout(), previous);
    }

    // Version 9 has a parameters row but no NAACCR Versions row: plain 1115,
    // and the gateway keeps the new, partly built layout.
    try {
        load("ColumnStart", 9);
        FAIL();
    } catch (const HLError &e) {
        // Unlike 1104 above, this number is compared without the component base.
        EXPECT_EQ(e.number(), 1115);
        EXPECT_EQ(e.description(), "NAACCR Version 9 not found in the control database.");
    }
    EXPECT_NE(gateway.layout(), previous);
    // The parameters row was already applied, so the table name is set, while record lengths and
    // fields are still zero. Callers that catch this error must not take gateway.layout() for a
    // complete layout.
    EXPECT_EQ(gateway.layout()->ControlTable(), "Ctl9");
    EXPECT_EQ(gateway.layout()->RecordLength(hl::hlRecordTypeA), 0);
    EXPECT_EQ(gateway.layout()->FieldsCount(), 0);
}

// A control row stores table membership as a bit mask, and the layout reports the position of the
// lowest set bit, counted from 1, with 0 for no table. A mask of 4 gives table 3; a mask of 6
// gives table 2, although it also names table 3.
TEST_F(LayoutLoader, TableNumbersAreTheLowestBitOfEachMask)
{
    auto L = load();
    struct {
        const char *name;
        int abs, pat, med;
    } expected[] = {{"Sex", 1, 1, 0}, {"CsExt", 2, 0, 1}, {"PSite", 3, 0, 2}, {"TextPE", 1, 0, 0}};
    for (const auto &e : expected) {
        const int i = L->IndexByFieldName(e.name);
        EXPECT_EQ(L->FieldAbsTable(i), e.abs) << e.name;
        EXPECT_EQ(L->FieldPatTable(i), e.pat) << e.name;
        EXPECT_EQ(L->FieldMedTable(i), e.med) << e.name;
    }
    // Counts from the highest bit of the largest mask of each kind.
    EXPECT_EQ(L->AbsTableCnt(), 3);
    // Counts and table numbers come from opposite ends of the mask, so they can differ: none of
    // the fields above reports a medical table over 2, yet the count is 3.
    EXPECT_EQ(L->PatTableCnt(), 1);
    EXPECT_EQ(L->MedTableCnt(), 3);
    // Column lists: fields of one table only, no text items, no two-bit masks.
    EXPECT_EQ(hl::settings().AbsTableColumnLists,
              QStringList({"AbsRefID,DxDate,LastName", "AbsRefID,CsExt", "AbsRefID,PSite"}));
}

TEST_F(LayoutLoader, AttributesComeFromTheRow)
{
    auto L = load();
    const int i = L->IndexByFieldName("CsExt");
    EXPECT_EQ(L->FieldNumber(i), 2810);
    EXPECT_EQ(L->FieldLength(i), 3);
    EXPECT_EQ(L->FieldStart(i), 30);
    EXPECT_EQ(L->FieldJustification(i), "Y");
    EXPECT_EQ(L->FieldType(i), "S");
    // The Is... members return -1 for true and 0 for false, so compare them with 0 and not with 1.
    // FieldProtected gives the same flag as a bool.
    EXPECT_EQ(L->IsMedicalSummaryField(i), -1);
    EXPECT_EQ(L->IsPatientField(i), 0);
    EXPECT_EQ(L->IsAbstractField(i), -1);
    EXPECT_EQ(L->IsProtected(i), -1);
    EXPECT_TRUE(L->FieldProtected(i));
    EXPECT_EQ(L->FieldRow(i), -1);
    EXPECT_FALSE(L->FieldInvisible(i));
    EXPECT_EQ(L->FieldCriticalFlag(i), 0);
    // Loading brings in the description of a field, not its data: the value is empty until
    // setFieldvalue is called.
    EXPECT_EQ(L->fieldvalue(i), "");
    EXPECT_EQ(L->FieldPromptIndex(L->IndexByFieldName("Sex")), "codes");
    EXPECT_EQ(L->FieldDescription(i), "CS Extension");
}

TEST_F(LayoutLoader, SpanishNamesForDisplayEnglishForOrderAndEngine)
{
    // The locale must be set before the load, because the loader picks the display names while it
    // reads the rows.
    hl::settings().Locale = hl::iSpanishGeneral;
    auto L = load("Description");
    const int i = L->IndexByFieldName("DxDate");
    EXPECT_EQ(L->FieldDescription(i), QString("Fecha del diagnóstico"));
    EXPECT_EQ(L->FieldDescEng(i), "Date of Diagnosis");
    // mid(3, 2) takes list entries 3 and 4, which are field indexes 4 and 5, the first two after
    // the text items. "CS Extension" sorts before "Date of Diagnosis", the same places as in the
    // English load.
    EXPECT_EQ(names(*L).mid(3, 2), QStringList({"CsExt", "DxDate"}));
}

TEST_F(LayoutLoader, TheSiblingProgramSelectsItsOwnRows)
{
    // The application name chooses which control rows are selected, so it too has to be set before
    // loading. This name yields nine fields instead of eight.
    hl::settings().ApplicationName = "WexMoor";
    auto L = load();
    EXPECT_EQ(L->FieldsCount(), 9);
    EXPECT_GT(L->IndexByFieldName("SiblingOnly"), 0);
}

// NULL is tolerated in these two columns only as far as tested here; in Protected or
// NAACCR_Item_No it makes the load fail with 94, as the fault cases below show.
TEST_F(LayoutLoader, NullLengthAndStartReadAsZero)
{
    control.Execute("UPDATE Ctl11 SET FieldLength = NULL, ColumnStart = NULL WHERE FieldName = 'Sex'");
    auto L = load();
    const int i = L->IndexByFieldName("Sex");
    EXPECT_EQ(L->FieldLength(i), 0);
    EXPECT_EQ(L->FieldStart(i), 0);
}

// A lower-case "x" is an ordinary field for both the count and the
// placing, so the load succeeds.
TEST_F(LayoutLoader, TextItemsAreCountedAndPlacedByOneRule)
{
    control.Execute("UPDATE Ctl11 SET Prompting = 'x' WHERE FieldName = 'TextStaging'");
    auto L = load();
    EXPECT_EQ(L->TextFieldsCount(), 2);
    EXPECT_EQ(L->FieldsCount(), 8);
    // With two text items left, indexes 1 and 2 belong to them, so the demoted field must land at
    // 3 or above. The check also rules out -1, the result for a missing name.
    EXPECT_GT(L->IndexByFieldName("TextStaging"), 2);
}

// One fault and its expected report. The number is that of the underlying failure, which appears
// in the box; the exception that reaches the caller carries 1500 instead.
struct BrokenControlCase {
    const char *title;
    const char *sql; // applied to Ctl11
    qint32 number;   // of the failure shown in the box
    const char *descriptionPart;
};

class BrokenControlTable : public ControlFixture, public ::testing::WithParamInterface<BrokenControlCase>
{
};

// A fault is reported twice: one box with the original number, then an HLError numbered 1500 that
// keeps the original description. Code that catches the error can therefore tell the cause by its
// text but not by its number.
TEST_P(BrokenControlTable, ShowsTheFormatErrorAndRaises1500)
{
    const BrokenControlCase c = GetParam();
    control.Execute(c.sql);
    try {
        load();
        FAIL() << c.title;
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), 1500);
        EXPECT_EQ(e.source(), "LoadNCCRFields");
        EXPECT_TRUE(e.description().contains(c.descriptionPart)) << e.description().toStdString();
    }
    // ASSERT is needed because the next line reads element 0. It also proves that a fault is shown
    // once and not again on the way up.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const auto &box = boxes.boxes[0];
    EXPECT_EQ(box.title, "Control Database Format Error");
    EXPECT_EQ(box.icon, hl::NotifyIcon::Stop);
    // The number is followed directly by the next label, as in "Error Code: 9Error description: ".
    // Only the start is compared, since the description after it varies with the fault.
    EXPECT_TRUE(box.text.startsWith("Error loading NAACCR fields. The program will terminate after you click ok.\r\n"
                                    "Error Code: " + QString::number(c.number) + "Error description: "))
        << box.text.toStdString();
}

// Updates without a WHERE clause change the whole table, which leaves no field with a patient
// table, for instance. The others spoil the single row of Sex. 70000 does not fit in 16 bits, and
// 11 is the first mask above the accepted limit of 10.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenControlTable,
    ::testing::Values(
        BrokenControlCase{"no patient table", "UPDATE Ctl11 SET pattable = 0", 5, "patient"},
        BrokenControlCase{"no medical-summary table", "UPDATE Ctl11 SET MedTable = 0", 5, "medical-summary"},
        BrokenControlCase{"mask above 10", "UPDATE Ctl11 SET wxmAbsTable = 11 WHERE FieldName = 'Sex'", 9, "Sex"},
        BrokenControlCase{"null Protected", "UPDATE Ctl11 SET Protected = NULL WHERE FieldName = 'Sex'", 94,
                          "Protected"},
        BrokenControlCase{"null item number", "UPDATE Ctl11 SET NAACCR_Item_No = NULL WHERE FieldName = 'Sex'", 94,
                          "NAACCR_Item_No"},
        BrokenControlCase{"text grid flag", "UPDATE Ctl11 SET patGrid = 'yes' WHERE FieldName = 'Sex'", 13, "patGrid"},
        BrokenControlCase{"length out of range", "UPDATE Ctl11 SET FieldLength = 70000 WHERE FieldName = 'Sex'", 6,
                          "FieldLength"},
        BrokenControlCase{"no selected row", "UPDATE Ctl11 SET CTL_Array_tv = 0", 11, "selects no field"},
        BrokenControlCase{"missing table", "DROP TABLE Ctl11", -2147467259, "Ctl11"}),
    [](const ::testing::TestParamInfo<BrokenControlCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique, so titles must stay distinct after the replacement: "no medical-summary table"
        // becomes no_medical_summary_table.
        QString n = info.param.title;
        return n.replace(' ', '_').replace('-', '_').toStdString();
    });

// The load stops at CsExt, the third ordinary field by column, and nothing is rolled back. The
// text count is known before the fields are read, whereas the table count is set later and stays
// 0. CsExt is already in its column list when Protected fails; LastName was not reached, so the
// first list ends at DxDate.
TEST_F(LayoutLoader, AFailedLoadKeepsWhatItReached)
{
    control.Execute("UPDATE Ctl11 SET Protected = NULL WHERE FieldName = 'CsExt'");
    EXPECT_THROW(load(), HLError);
    auto L = gateway.layout();
    EXPECT_EQ(L->TextFieldsCount(), 3);
    EXPECT_EQ(L->FieldsCount(), 3); // Sex and DxDate read, CsExt begun and failed
    EXPECT_EQ(L->AbsTableCnt(), 0);
    EXPECT_EQ(hl::settings().AbsTableColumnLists, QStringList({"AbsRefID,DxDate", "AbsRefID,CsExt", "AbsRefID"}));
}

TEST_F(LayoutLoader, TheOrderMustNameColumnsOfTheControlTable)
{
    // The order may list several columns and a direction. Descending by item number puts 2810
    // first among the ordinary fields, which is index 4 after the three text items.
    EXPECT_EQ(load("NAACCR_Item_No DESC, FieldName")->FieldName(4), "CsExt");
    EXPECT_THROW(load("1; DROP TABLE NAACCRParameters"), HLError);
    EXPECT_THROW(load("NoSuchColumn"), HLError);
    // The rejected text must not have run as SQL: the table still exists with its three rows,
    // versions 9, 10 and 11.
    EXPECT_TRUE(control.scalar("SELECT count(*) FROM NAACCRParameters").toInt() == 3);
}
