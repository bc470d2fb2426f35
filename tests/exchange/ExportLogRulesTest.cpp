// The export log's rules without its window: the case-id match on REGIDS,
// the export-type row of TYPE, the Yes/No of MARKED, the re-run grid's
// cells, and the read-only test that a stored selection passes before it
// runs again.
#include "ExchangeFixture.h"

#include "ExportLogRows.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "StoredSelection.h"

#include <QDir>
#include <QFile>

// Feeds tables of inputs to the log's helper functions and then offers stored SQL texts to a real
// database connection. The first four tests need no fixture, but the grid cells depend on the
// global LanguageID, so the test that sets it puts it back to 0. The last test runs on
// ExchangeFixture through an alias, and checks afterwards that the abstracts, the attached
// databases and the disk are as before.
TEST(ExportLogRules, ACaseIdMatchesOnlyTheWholeBracketedId)
{
    const struct {
        const char *typed;
        const char *regIds;
        bool match;
    } cases[] = {
        {"5", "[15] [51] ", false}, {"5", "[15] [5] [51] ", true}, {"15", "[15] [51] ", true},
        {"07", "[7] [70] ", false}, {" 7 ", "[7] ", true},         {"7", "", false},
    };
    // The brackets in the key keep a typed 5 from matching inside "[15]" or "[51]". Blanks around
    // the typed number do not matter, but a leading zero makes it another id, so "07" does not
    // find "[7] ".
    for (const auto &c : cases)
        EXPECT_EQ(RegIdsContain(c.regIds, RegIdsKey(c.typed)), c.match) << c.typed << " in " << c.regIds;
}

TEST(ExportLogRules, TheTypeNamesOneRowOrTheMultipleRow)
{
    const QStringList rows = ExportTypeRows();
    ASSERT_EQ(rows.size(), 10);
    // Types count from 1 and rows from 0, so type 9 stands at index 8. Index 9 is the multiple
    // row, which carries no number before its text.
    EXPECT_EQ(rows[8], "9\t" + TextByNumber(1826));
    EXPECT_EQ(rows[9], TextByNumber(1032));
    const struct {
        const char *type;
        int row;
    } cases[] = {{"9", 8}, {"1", 0}, {"12", 9}, {"1234", 9}, {"", -1}, {"0", -1}, {"x", -1}};
    // Both "12" and "1234" land on row 9 whatever their digits. An empty type, "0" and a letter
    // give -1, which means that no row is chosen.
    for (const auto &c : cases)
        EXPECT_EQ(ExportTypeRow(c.type), c.row) << '"' << c.type << '"';
}

TEST(ExportLogRules, MarkedIsNoOnlyForZero)
{
    EXPECT_EQ(MarkedText(0), TextByNumber(286));
    EXPECT_EQ(MarkedText(-1), TextByNumber(301));
    EXPECT_EQ(MarkedText(1), TextByNumber(301));
}

TEST(ExportLogRules, TheRerunGridShowsDatesInTheLanguagesOrderAndTheOffloadStampAsStored)
{
    LanguageID = 1033;
    const QVariantMap values{{"ABSREFID", 12},        {"RepHosp", "0000000123"},   {"AccNumHosp", QVariant()},
                             {"Namex", "DOE, JANE"},  {"DxDate", "20030512"},      {"Date1stCont", "00000000"},
                             {"DtCaseComp", ""},      {"DateOffloaded", "2003-05-10 14:03:22"}};
    // Columns that are not in the map, such as MedRecNum, come back as invalid values and must
    // give empty cells. The third cell joins two columns with a slash, so with both missing a lone
    // "/" remains.
    const QStringList cells = CaseGridCells([&](const char *column) { return values.value(column); });
    EXPECT_EQ(cells, (QStringList{"12", "0000000123", "/", "DOE, JANE", "", "", "05/12/2003", "00/00/0000", "",
                                  "2003-05-10 14:03:22"}));
    LanguageID = 1034;
    // Cell 6 is DxDate: the stored 20030512 now reads 12/05/2003, where 1033 gave 05/12/2003.
    EXPECT_EQ(CaseGridCells([&](const char *column) { return values.value(column); })[6], "12/05/2003");
    // A selection without the completion date's own column shows its report form.
    for (const char *shown : {"31/12/2003", "//"}) {
        QVariantMap reportForm = values;
        // With the key gone, value() returns an invalid QVariant and not the empty string used
        // above, and the cell is then filled from D_DtCaseComp.
        reportForm.remove("DtCaseComp");
        reportForm["D_DtCaseComp"] = shown;
        // "//" is what joining the parts of an empty date leaves, so it must show as an empty
        // cell.
        EXPECT_EQ(CaseGridCells([&](const char *column) { return reportForm.value(column); })[8],
                  QString(shown) == "//" ? "" : shown);
    }
    LanguageID = 0;
}

using StoredSelection = ExchangeFixture;

TEST_F(StoredSelection, OnlyOneReadOnlySelectRunsAndATamperedTextChangesNothing)
{
    storeAbstract(1, {{"Completed", 1}});
    const QString attached = QDir(root.path()).filePath("other.db");
    // Taken before the cases run, so that the ATTACH case can be judged by comparison at the end.
    const int databases = count("SELECT COUNT(*) FROM pragma_database_list");
    const struct {
        QString sql;
        bool runs;
    } cases[] = {
        {"SELECT * FROM ABSTRACTS WHERE COMPLETED = 1 ORDER BY Namex", true},
        {"  select AbsRefID from Abstracts;  ", true},
        {"DELETE FROM Abstracts", false},
        {"SELECT * FROM Abstracts; DELETE FROM Abstracts", false},
        {"SELECT 1; SELECT 2", false},
        {"ATTACH DATABASE '" + attached + "' AS other", false},
        {"PRAGMA writable_schema = 1", false},
        {"WITH x AS (SELECT 1) DELETE FROM Abstracts", false},
        {"SELECT * FROM NoSuchTable", false},
        {"", false},
    };
    // One trailing semicolon with blanks is accepted, but a second statement is refused even when
    // both only read. The WITH case starts like a query and still deletes, so the first word alone
    // cannot decide.
    for (const auto &c : cases) {
        const QString refusal = StoredSelectionRefusal(RegistryConnection, c.sql);
        EXPECT_EQ(refusal.isEmpty(), c.runs) << c.sql.toStdString() << ": " << refusal.toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts"), 1);
    EXPECT_FALSE(QFile::exists(attached));
    EXPECT_EQ(count("SELECT COUNT(*) FROM pragma_database_list"), databases);
}
