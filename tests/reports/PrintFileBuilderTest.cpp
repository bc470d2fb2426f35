// The print work table: what each printed field's row holds, the group
// numbers across sections, abstracts and the text pass, and where the two
// builders differ.
#include "PrintFileBuilder.h"
#include "PrintTables.h"
#include "ProgramState.h"

#include "Abstract.h"
#include "HLDataSets.h"

#include "ReportFixture.h"

namespace {

// ---- Printed values -------------------------------------------------------

struct ValueCase {
    // Becomes the test's name, and is also read by the test: a name containing "no site" blanks
    // the primary site.
    const char *name;
    // True for a range run, false for the print of the current abstract; the two differ on blanks
    // and on staging input.
    bool rangeRun;
    const char *fieldName;
    // Is 0 where the rule has to be found from the column name alone.
    int itemNo;
    const char *value;
    const char *expected;
};

// Needs no data folder, since PrintedValue() works from the source it is handed and the installed
// labels. The fake labels spell out the table and code they were asked for, so an expected text
// such as "101 (birth:101)" also proves which table was used.
class PrintedValues : public ::testing::TestWithParam<ValueCase>
{
protected:
    void SetUp() override
    {
        labels.prompts = {{220, "Male"}, {2800, "prompt"}};
        labels.stagingTexts = {{"T1", "T1a"}};
        installPrintLabels(&labels);
    }
    // The labels are a member and go away with the test, so they must not stay installed.
    void TearDown() override { installPrintLabels(nullptr); }
    FakeLabels labels;
};

TEST_P(PrintedValues, TakeTheLabelOfTheirRule)
{
    const ValueCase &c = GetParam();
    PrintedValueSource s;
    s.rangeRun = c.rangeRun;
    s.fieldName = c.fieldName;
    s.itemNo = c.itemNo;
    s.value = c.value;
    // The two behaviours differ so that the label shows which was taken: 8140 under ICD-O-2 gives
    // 8140/2, 8500 under ICD-O-3 gives 8500/3.
    s.behaviourIcdO2 = "2";
    s.behaviourIcdO3 = "3";
    s.stateAtDx = "PA";
    // Left empty for the current county, which then reports a missing state, while the county at
    // diagnosis finds one in PA.
    s.stateCurrent = "";
    s.site = QString(c.name).contains("no site") ? "" : "C500";
    s.histologyIcdO3 = "8500";
    EXPECT_EQ(PrintedValue(s).toStdString(), c.expected);
}

// Some results look odd but are the rule. Three blanks print as they are in a range run and as ***
// in the current print. "101 " keeps its own blank before the label's, hence two spaces, while the
// lookup gets the code trimmed. A staging code without a display text still gets its brackets, "p
// ()". Item 2800 has a prompt, yet a range run prints "020 ()" and only the current print shows
// "020 (prompt)".
INSTANTIATE_TEST_SUITE_P(
    Rules, PrintedValues,
    ::testing::Values(
        ValueCase{"empty", true, "Sex", 220, "", "***"},
        ValueCase{"empty current", false, "Sex", 220, "", "***"},
        ValueCase{"blanks in a range run print", true, "Sex", 220, "   ", "   "},
        ValueCase{"blanks in the current print are empty", false, "Sex", 220, "   ", "***"},
        ValueCase{"prompt label", true, "Sex", 220, "1", "1 (Male)"},
        ValueCase{"no label for the code", true, "Abstractor", 570, "ABC", "ABC"},
        ValueCase{"ICD-O-2 histology", true, "HistTypeICDO2", 420, "8140", "8140(H2:8140/2)"},
        ValueCase{"ICD-O-3 by its column name", true, "HISTTYPEICDO3", 0, "8500", "8500(H3:8500/3)"},
        ValueCase{"county found", true, "CountyAtDX", 90, "001", "001 (Adams)"},
        ValueCase{"county not found", true, "CountyAtDX", 90, "999", "999 (County code not found)"},
        ValueCase{"current county without a state", true, "CountyCurrent", 1840, "001", "001 (State not specified)"},
        ValueCase{"place of death, trimmed", true, "PlaceOfDeath", 1940, "101 ", "101  (death:101)"},
        ValueCase{"country by its column name", true, "DX_COUNTRY", 0, "USA", "USA (death:USA)"},
        ValueCase{"birthplace", true, "Birthplace", 250, "101", "101 (birth:101)"},
        ValueCase{"primary site", true, "PSite", 400, "C500", "C500 (site:C500)"},
        ValueCase{"surgery by site and histology", true, "RXSummSurgPrimSite", 1290, "20",
                  "20 (Surgery_C500_8500:20)"},
        ValueCase{"surgery with no site", true, "RXHospSurgPrimSite", 670, "20", "20"},
        ValueCase{"3030 bare", true, "DerivedAjccFlag", 3030, "1", "1"},
        ValueCase{"3050 bare", false, "DerivedSS2000Flag", 3050, "2", "2"},
        ValueCase{"derived staging", true, "DerivedAjcc6T", 2940, "T1", "T1 (T1a)"},
        ValueCase{"derived staging without a display text", false, "DerivedAjcc6TDescript", 2950, "p", "p ()"},
        ValueCase{"staging input in a range run", true, "CSTumorSize", 2800, "020", "020 ()"},
        ValueCase{"staging input in the current print", false, "CSTumorSize", 2800, "020", "020 (prompt)"}),
    [](const ::testing::TestParamInfo<ValueCase> &info) {
        // GoogleTest accepts letters, digits and underscores in these names, so "ICD-O-2
        // histology" becomes ICD_O_2_histology. Two cases must not become equal by this.
        std::string n = info.param.name;
        // The cast is needed because isalnum() is undefined for negative values, which a plain
        // char may hold.
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// The first three members go in, the last three are what must come out.
struct HeaderCase {
    const char *namex, *id, *hospital;
    const char *name, *absRefId, *repHosp;
};

TEST(PrintHeaderValues, PadTheIdAndTheHospitalCode)
{
    FakeLabels labels;
    labels.prompts = {{540, "General"}};
    installPrintLabels(&labels);
    // The id is set right in ten places, so "42" gets eight blanks and "Unknown" for an empty id
    // gets three. The hospital code is brought to fifteen digits, which makes "123" and
    // "0000000123" the same code; an empty one stays empty and is not filled with zeros.
    const HeaderCase cases[] = {
        {" SMITH,JOHN ", "42", "123", "SMITH,JOHN", "        42", "000000000000123 (General)"},
        {"DOE,JANE", "1234567890", "0000000123", "DOE,JANE", "1234567890", "000000000000123 (General)"},
        {"", "", "", "", "   Unknown", ""},
    };
    for (const HeaderCase &c : cases) {
        const PrintHeader h = PrintHeaderValues(c.namex, c.id, c.hospital);
        EXPECT_EQ(h.name.toStdString(), c.name);
        EXPECT_EQ(h.absRefId.toStdString(), c.absRefId);
        EXPECT_EQ(h.repHosp.toStdString(), c.repHosp);
    }
    // The labels are local to this test and have to be taken out before they go out of scope.
    installPrintLabels(nullptr);
}

// ---- The builders on a data folder ------------------------------------------

class PrintFileBuilders : public ReportFixture
{
protected:
    // Makes a fresh selection, with one placeholder per id: two ids give "AbsRefID IN (?,?)". Call
    // it before every builder run, because a run moves through the records. The list must not be
    // empty.
    void select(const QList<qint32> &ids)
    {
        QStringList marks;
        QVariantList values;
        for (qint32 id : ids) {
            marks << "?";
            values << id;
        }
        AbstractRecords = DataGateway->GetAbstract(-1, -1, -1, "AbsRefID IN (" + marks.join(",") + ")", values);
        AbstractRecords->setAutoFormatValues(true);
    }
    // The number of rows the text pass adds for one abstract. Layout fields count from 1, and each
    // comparison adds 1 or 0.
    int textFieldCount() const
    {
        int n = 0;
        for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
            n += CurrentLayout->FieldType(i) == "X";
        return n;
    }
};

TEST_F(PrintFileBuilders, GroupNumbersRunOnAcrossSectionsTheTextPassAndAbstracts)
{
    addDisplayType("SECTIONS", {{2230, "A"}, {2240, "A"}, {220, "B"}});
    entry.loaded = true;
    entry.displayType = "SECTIONS";
    const qint32 a = storeAbstract({{2230, "SMITH"}, {2240, "ANN"}, {220, "2"}, {2520, "Mass in left breast"}});
    const qint32 b = storeAbstract({{2230, "JONES"}});
    select({a, b});
    PrintToPrinter = false;
    ASSERT_TRUE(GeneratePrintFile());

    const QList<QStringList> rows = prtFile();
    const int texts = textFieldCount();
    // Without text fields the checks of the text pass below would have nothing to test.
    ASSERT_GT(texts, 0);
    ASSERT_EQ(rows.size(), 2 * (3 + texts));
    // Four entries for each abstract: its three listed fields, then one shared by all its text
    // rows. Both A rows have one number, so abstract one uses 1 to 3 and abstract two goes on with
    // 4 to 6. std::min(k, 3) sends every text row to the fourth entry: row 5 of the second
    // abstract reads entry 1 * 4 + 3 = 7, which is "6".
    const QStringList expectedNums = {"1", "1", "2", "3", "4", "4", "5", "6"};
    const QStringList expectedSections = {"A", "A", "B", "TEXT"};
    for (int abs = 0; abs < 2; ++abs)
        for (int k = 0; k < 3 + texts; ++k) {
            const QStringList &row = rows[abs * (3 + texts) + k];
            EXPECT_EQ(row[0], expectedNums[abs * 4 + std::min(k, 3)]) << abs << "/" << k;
            EXPECT_EQ(row[1], expectedSections[std::min(k, 3)]);
        }
    EXPECT_EQ(rows[0][2], "Name--Last: ");
    EXPECT_EQ(rows[0][3].trimmed(), "SMITH");
    EXPECT_EQ(rows[0][5], QString::number(a).rightJustified(10));
    // The second row of the second abstract. storeAbstract() blanks the layout first, so ANN from
    // the abstract before does not carry over.
    EXPECT_EQ(rows[3 + texts + 1][3], "***") << "an empty first name";
    QStringList textValues;
    for (int k = 3; k < 3 + texts; ++k)
        textValues << rows[k][3];
    EXPECT_TRUE(textValues.contains("Mass in left breast"));
    // One text field was filled, and the others still print a row each.
    EXPECT_EQ(textValues.count("***"), texts - 1);
}

TEST_F(PrintFileBuilders, AFieldWithoutASectionPrintsUnderSystemFieldsInARangeRunOnly)
{
    // One section is Null and the other an empty string; both must be treated the same way.
    addDisplayType("NOSECTION", {{2230, QVariant()}, {2240, ""}});
    entry.loaded = true;
    entry.displayType = "NOSECTION";
    const qint32 a = storeAbstract({{2230, "SMITH"}});

    select({a});
    PrintToPrinter = false;
    ASSERT_TRUE(GeneratePrintFile());
    EXPECT_EQ(prtFile()[0][1], "SYSTEM FIELDS");
    EXPECT_EQ(prtFile()[1][1], "SYSTEM FIELDS");

    // Selected again because the range run has used up the records.
    select({a});
    ASSERT_TRUE(GenerateCurrentPrintFile());
    const QList<QStringList> rows = prtFile();
    EXPECT_EQ(rows[0][1], "");
    EXPECT_EQ(rows[1][1], "");
    EXPECT_EQ(rows[0][0], rows[1][0]) << "two rows under one (empty) section share a group";
    // The one row comes from the range run above.
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM PRINTLOG").toInt(), 1) << "the current print logs nothing";
}

TEST_F(PrintFileBuilders, AllFieldsAndNoDisplayTypeTakeTheControlTableListOnce)
{
    const qint32 a = storeAbstract({{2230, "SMITH"}});
    // The nonzero entries of the control table are the fields both runs below must print.
    const int shown = ControlConnection.scalar("SELECT COUNT(*) FROM NAACCRLayout11 WHERE CTL_Array_tv <> 0").toInt();
    ASSERT_GT(shown, 0);

    entry.loaded = true;
    entry.displayType = "ALL FIELDS";
    select({a});
    ASSERT_TRUE(GenerateCurrentPrintFile());
    EXPECT_EQ(prtFile().size(), shown);

    // The range run without the entry screen takes the default configuration's
    // display type; one it does not know means the control-table list.
    entry.loaded = false;
    RegistryConnection.Execute("UPDATE Preferences SET DisplayName = 'NO SUCH TYPE' WHERE TVDefault <> 0");
    select({a});
    PrintToPrinter = false;
    ASSERT_TRUE(GeneratePrintFile());
    const QList<QStringList> rows = prtFile();
    // The same count as the current print: the list already holds the text fields, so no text pass
    // may add them again.
    EXPECT_EQ(rows.size(), shown);
    QStringList labels;
    for (const QStringList &row : rows)
        labels << row[2];
    // removeDuplicates() returns how many entries it dropped, so 0 means no label came twice.
    EXPECT_EQ(labels.removeDuplicates(), 0) << "text fields once";
}

TEST_F(PrintFileBuilders, TheDefaultConfigurationsDisplayTypeServesARangeRunWithoutTheEntryScreen)
{
    addDisplayType("PREFERRED", {{2230, "NAMES"}});
    RegistryConnection.Execute("UPDATE Preferences SET DisplayName = 'PREFERRED' WHERE TVDefault <> 0");
    const qint32 a = storeAbstract({{2230, "SMITH"}});
    select({a});
    PrintToPrinter = false;
    ASSERT_TRUE(GeneratePrintFile());
    const QList<QStringList> rows = prtFile();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0][1], "NAMES");
    EXPECT_EQ(rows[0][2], "Name--Last: ");
    // A display type that lists no text fields still gets the text pass after its own sections.
    EXPECT_EQ(rows.last()[1], "TEXT");
}

} // namespace
