// The export selection as text: the abstract-id list and the query that
// the selected criteria build, exactly as stored with an export.
#include "ExportSelection.h"

#include "MlStringModule.h"
#include "ProgramState.h"

#include <gtest/gtest.h>

namespace {

// These texts are compared character for character with the refusal, so a change of wording in
// AbsIdRangeText has to be made here too.
const char *const Ony = "Ony use commas to separate Abstract ID numbers and dash in ranges";
const char *const InRanges = "Only use commas to separate Abstract ID numbers and dash in ranges";
const char *const ForRanges = "Only use commas to separate Abstract ID numbers and dash for ranges";
const char *const Parenthesis = "Only use commas to separate Abstract ID numbers and dash in ranges; do not use parenthesis.";

// An accepted list has a condition and empty message and title; a refused one has the reverse. The
// empty list has none of the three, so it is neither a condition nor a refusal.
struct IdCase {
    const char *text;
    const char *condition;
    const char *message;
    const char *title;
};

// One trailing comma is accepted, but an empty entry before or between others is refused. Entries
// are read as numbers and written anew: " 05 , 1e1 - +12 " becomes 5 and the range 10 to 12. The
// bounds of "8-5" stay in the order typed, which in SQL matches no row. Parentheses and brackets
// have their own message, which wins over the one for a bad number, as "5(7" shows.
const IdCase idCases[] = {
    {"1,3,5-8,12", " ABSREFID = 1 or ABSREFID = 3 or ABSREFID between 5 and 8 or ABSREFID = 12", "", ""},
    {"5,7,", " ABSREFID = 5 or ABSREFID = 7", "", ""},
    {"  5,7", " ABSREFID = 5 or ABSREFID = 7", "", ""},
    {"8-5", " ABSREFID between 8 and 5", "", ""},
    {" 05 , 1e1 - +12 ", " ABSREFID = 5 or ABSREFID between 10 and 12", "", ""},
    {"", "", "", ""},
    {"5,,7", "", Ony, "Abstract ID range"},
    {",5", "", Ony, "Abstract ID range"},
    {"5,7x", "", InRanges, "Abstract ID range"},
    {"5-x", "", ForRanges, "Abstract ID range"},
    {"5-8-9", "", ForRanges, "Abstract ID range"},
    {"-5", "", ForRanges, "Abstract ID range"},
    {"5-", "", ForRanges, "Abstract ID range"},
    {"5(7", "", Parenthesis, "Abstract ID"},
    {"[5]", "", Parenthesis, "Abstract ID"},
    {"5;DROP TABLE X", "", InRanges, "Abstract ID range"},
};

} // namespace

TEST(AbsIdRangeTextTest, ReadsTheListOrRefusesItWhole)
{
    for (const IdCase &c : idCases) {
        SCOPED_TRACE(c.text);
        // One bad entry empties the whole condition: "5,7x" must not leave a condition for 5
        // alone.
        const IdRangeResult r = AbsIdRangeText(c.text);
        EXPECT_EQ(r.condition, QString(c.condition));
        EXPECT_EQ(r.refusal.text, QString(c.message));
        EXPECT_EQ(r.refusal.title, QString(c.title));
    }
}

namespace {

// DXDATE holds eight digits, which are put together as yyyy-mm-dd and kept only if SQLite's DATE
// gives the same text back. For 20030599 DATE gives NULL, and 20030230 comes back as 2003-03-02,
// so both fall to 1800-01-01, which lies before the range tested here.
const QString dxFrom2003 = "CASE WHEN DATE(SUBSTR(DXDATE, 1, 4) || '-' || SUBSTR(DXDATE, 5, 2) || '-' || SUBSTR(DXDATE, 7, 2)) = "
                           "SUBSTR(DXDATE, 1, 4) || '-' || SUBSTR(DXDATE, 5, 2) || '-' || SUBSTR(DXDATE, 7, 2) THEN "
                           "SUBSTR(DXDATE, 1, 4) || '-' || SUBSTR(DXDATE, 5, 2) || '-' || SUBSTR(DXDATE, 7, 2) ELSE "
                           "'1800-01-01' END";

struct QueryCase {
    const char *name;
    SelectionCriteria criteria;
    QString sqlText;
    QString types;
    // Cases that do not tick the hospital leave this out and so expect an empty padded hospital.
    QString hospital = QString();
};

// Starts from default criteria, so each case names only what it ticks and the rest stays as
// SelectionCriteria sets it.
SelectionCriteria criteria(std::function<void(SelectionCriteria &)> set)
{
    SelectionCriteria c;
    set(c);
    return c;
}

} // namespace

class SelectionQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitTextTable();
        // The language decides how typed dates are read: under 1033 the month comes first, so
        // "02/03/2004" is February 3.
        LanguageID = 1033;
        TextLanguage = 1033;
    }
    // The language is global state; resetting it keeps the 1034 set by the Spanish test from
    // reaching tests outside this fixture.
    void TearDown() override { LanguageID = 0; TextLanguage = 1033; }
};

TEST_F(SelectionQueryTest, TickedCriteriaBuildTheStoredQuery)
{
    // Hospitals are filled with zeros on the left to ten characters: "123" gets seven zeros,
    // "O'NEIL" four, and eleven digits stay whole. A single quote is doubled in the SQL text only,
    // while the padded hospital keeps it single. The abstractor is trimmed, and project "05"
    // becomes column PROJECT5. The completed condition closes each of these queries.
    const QueryCase cases[] = {
        {"never exported", criteria([](auto &c) { c.onlyUnexported = true; }),
         "DATEOFFLOADED is NULL AND COMPLETED IN (1, -1)", "1"},
        {"ids and dx date", criteria([](auto &c) {
             c.abstractIds = true, c.idsText = "5,7";
             c.dxDate = true, c.dxFrom = "01/01/2003", c.dxTo = "12/31/2003";
         }),
         "( ABSREFID = 5 or ABSREFID = 7) AND " + dxFrom2003 + " >= '2003-01-01' AND " + dxFrom2003
             + " <= '2003-12-31' AND COMPLETED IN (1, -1)",
         "69"},
        {"exported and created ranges", criteria([](auto &c) {
             c.dateExported = true, c.exportedFrom = "02/03/2004", c.exportedTo = "02/04/2004";
             c.dateCreated = true, c.createdFrom = "01/01/2003", c.createdTo = "12/31/2003";
         }),
         "IFNULL(DATE(DATEOFFLOADED), '1800-01-01') >= '2004-02-03' AND IFNULL(DATE(DATEOFFLOADED), '1800-01-01') <= "
         "'2004-02-04' AND IFNULL(DATE(DATECREATED), '1800-01-01') >= '2003-01-01' AND IFNULL(DATE(DATECREATED), "
         "'1800-01-01') <= '2003-12-31' AND COMPLETED IN (1, -1)",
         "23"},
        {"short hospital padded", criteria([](auto &c) { c.hospital = true, c.hospitalText = "123"; }),
         " (RepHosp) = '0000000123' AND COMPLETED IN (1, -1)", "4", "0000000123"},
        {"long hospital kept", criteria([](auto &c) { c.hospital = true, c.hospitalText = "12345678901"; }),
         " (RepHosp) = '12345678901' AND COMPLETED IN (1, -1)", "4", "12345678901"},
        {"quote in the hospital", criteria([](auto &c) { c.hospital = true, c.hospitalText = "O'NEIL"; }),
         " (RepHosp) = '0000O''NEIL' AND COMPLETED IN (1, -1)", "4", "0000O'NEIL"},
        {"quotes in the abstractor", criteria([](auto &c) { c.abstractor = true, c.abstractorText = " O\"B'R "; }),
         "ABSTRACTOR = 'O\"B''R' AND COMPLETED IN (1, -1)", "5"},
        {"project read as a number", criteria([](auto &c) { c.project = true, c.projectText = "05"; }),
         "PROJECT5 = -1 AND COMPLETED IN (1, -1)", "7"},
        {"every kind in digit order", criteria([](auto &c) {
             // The criteria are set in reverse, yet conditions and digits come out in the fixed
             // order 1 for never exported, 5 for abstractor and 7 for project.
             c.project = true, c.projectText = "2";
             c.abstractor = true, c.abstractorText = "AB";
             c.onlyUnexported = true;
         }),
         "DATEOFFLOADED is NULL AND ABSTRACTOR = 'AB' AND PROJECT2 = -1 AND COMPLETED IN (1, -1)", "157"},
    };
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.name);
        const SelectionQuery q = BuildSelectionQuery(c.criteria);
        EXPECT_FALSE(q.refusal.refused()) << q.refusal.text.toStdString();
        EXPECT_EQ(q.sqlText, c.sqlText);
        EXPECT_EQ(q.searchSql, "SELECT * FROM ABSTRACTS WHERE " + c.sqlText);
        EXPECT_EQ(q.selectionTypes, c.types);
        EXPECT_EQ(q.paddedHospital, c.hospital);
    }
}

TEST_F(SelectionQueryTest, AllAbstractsIsTheWholeTable)
{
    // Selecting all drops even the completed condition, so incomplete abstracts are included, and
    // the stored condition text is empty.
    SelectionCriteria c;
    c.all = true;
    const SelectionQuery q = BuildSelectionQuery(c);
    EXPECT_EQ(q.searchSql, "SELECT * FROM ABSTRACTS");
    EXPECT_EQ(q.sqlText, "");
    EXPECT_EQ(q.selectionTypes, "8");
}

TEST_F(SelectionQueryTest, SpanishDatesAreReadDayFirstAndStoredAsIso)
{
    LanguageID = 1034;
    SelectionCriteria c;
    // "01/02/2003" is the telling value: read day first it is 2003-02-01, read month first it
    // would be 2003-01-02.
    c.dateCreated = true, c.createdFrom = "31/12/2002", c.createdTo = "01/02/2003";
    EXPECT_EQ(BuildSelectionQuery(c).sqlText,
              "IFNULL(DATE(DATECREATED), '1800-01-01') >= '2002-12-31' AND IFNULL(DATE(DATECREATED), '1800-01-01') <= "
              "'2003-02-01' AND COMPLETED IN (1, -1)");
}

TEST_F(SelectionQueryTest, RefusalsNameTheFirstFaultInTheirOrder)
{
    // The expected texts are looked up inside the test, after SetUp has run InitTextTable and set
    // the language. A mask still showing "__/__/____" counts as a missing date, whereas
    // "12/45/2002" is filled in but no date and gets a different message. Projects 0 and 21 lie
    // just outside the range 1 to 20.
    const struct {
        const char *name;
        SelectionCriteria criteria;
        QString text;
        QString title;
    } cases[] = {
        {"exported range without To", criteria([](auto &c) { c.dateExported = true, c.exportedFrom = "01/01/2003", c.exportedTo = "__/__/____"; }),
         TextByNumber(993), ""},
        {"created range without From", criteria([](auto &c) { c.dateCreated = true, c.createdFrom = "__/__/____", c.createdTo = "01/01/2003"; }),
         TextByNumber(996), ""},
        {"dx range empty", criteria([](auto &c) { c.dxDate = true, c.dxFrom = "__/__/____", c.dxTo = "__/__/____"; }),
         TextByNumber(1873), ""},
        {"two incomplete ranges: the exported one first", criteria([](auto &c) {
             // Both ranges lack one end, and the dx range is set first; the expected text 993
             // shows that the exported range is checked before it.
             c.dxDate = true, c.dxFrom = "01/01/2003", c.dxTo = "__/__/____";
             c.dateExported = true, c.exportedFrom = "__/__/____", c.exportedTo = "01/01/2003";
         }),
         TextByNumber(993), ""},
        {"a date that is none", criteria([](auto &c) { c.dxDate = true, c.dxFrom = "12/45/2002", c.dxTo = "12/31/2003"; }),
         TextByNumber(1002), TextByNumber(101)},
        {"ids", criteria([](auto &c) { c.abstractIds = true, c.idsText = "5(7"; }), Parenthesis, "Abstract ID"},
        {"project 21", criteria([](auto &c) { c.project = true, c.projectText = "21"; }), TextByNumber(1003), ""},
        {"project 0", criteria([](auto &c) { c.project = true, c.projectText = "0"; }), TextByNumber(1003), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SelectionQuery q = BuildSelectionQuery(c.criteria);
        EXPECT_EQ(q.refusal.text, c.text);
        EXPECT_EQ(q.refusal.title, c.title);
        // A refusal must leave no query behind that a caller could run.
        EXPECT_TRUE(q.searchSql.isEmpty());
    }
}
