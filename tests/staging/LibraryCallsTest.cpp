// The schema-table, version and display calls of the library: schema choice,
// table numbers, columns, notes, display codes and the buffer rule.
#include "csdllvb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The strings are taken by value because the call wants writable pointers. Their lengths go along,
// so an empty site or histology arrives as a valid pointer with length 0, not as null.
int32_t SchemaNumber(std::string site, std::string histology)
{
    return CStage_VB_get_schema_number(site.data(), int32_t(site.size()), histology.data(),
                                       int32_t(histology.size()));
}

TEST(SchemaChoice, BySiteAndHistologyWithTheConvertedDiscriminator)
{
    // The call has no argument for the discriminator, so where several schemas share a site and
    // histology the row pins the one it must settle on: C161 with 8140 can be schema 43 or 44, and
    // has to give 44 here.
    struct Row { const char* site; const char* histology; int32_t schema; };
    const Row rows[] = {
        {"C504", "8500", 106},   // breast
        {"C161", "8140", 44},    // stomach or junction: code 100 keeps stomach
        {"C111", "8000", 34},    // nasopharynx or pharyngeal tonsil: nasopharynx
        {"C240", "8140", 63},    // perihilar, distal or cystic duct: perihilar
        {"C695", "8000", 138},   // lacrimal gland or sac: gland
        {"C694", "8720", 135},   // ciliary body or iris: ciliary body
        {"C481", "8000", 102},   // peritoneum
        {"C999", "8000", -1},    // no such site
        {"C000", "8724", -1},    // 8724 is no histology code, though melanoma's range holds it
        {"C007", "9590", -1},    // C007 is no site code, though lymphoma takes every site
        {"C000", "8720", 2},     // a valid pair of the same schema
        {"C504", "", -1},        // no histology
        {"", "8500", -1},
    };
    for (const Row& r : rows) EXPECT_EQ(SchemaNumber(r.site, r.histology), r.schema) << r.site << "/" << r.histology;
}

// Runs a call on a buffer of n bytes and returns the text up to the first NUL. The buffer starts
// filled with 0x7f, so a call that writes nothing, or forgets its NUL, shows up as stray
// characters instead of passing for an empty text. The string's own terminator stops the read at n
// in that case.
std::string Text(const std::function<int32_t(char*, int32_t)>& call, int32_t n, int32_t* result = nullptr)
{
    std::string buffer(size_t(n), '\x7f');
    int32_t r = call(buffer.data(), n);
    if (result) *result = r;
    return std::string(buffer.c_str());
}

TEST(SchemaTables, ExtensionTableOfBreast)
{
    // These counts set the limits used in the not-found test below: 46 rows make row 47 the first
    // one missing, and 6 notes make note 7 the first.
    EXPECT_EQ(CStage_VB_get_number_of_rows(106, 2), 46);
    EXPECT_EQ(Text([](char* b, int32_t n) { return CStage_VB_get_table_pattern(106, 2, b, n); }, 20), "1-1-4");
    EXPECT_EQ(Text([](char* b, int32_t n) { return CStage_VB_get_table_title(106, 2, b, n); }, 50), "Breast");
    EXPECT_EQ(Text([](char* b, int32_t n) { return CStage_VB_get_table_subtitle(106, 2, b, n); }, 50),
              "CS Extension");
    // Starts at a value the test does not expect, so the 0 checked below must come from the call.
    int32_t r = -9;
    std::string d = Text([](char* b, int32_t n) { return CStage_VB_get_description_string(106, 2, 1, b, n); },
                         5000, &r);
    EXPECT_EQ(r, 0);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // the rest of the description is left open.
    EXPECT_EQ(d.rfind("In situ", 0), 0u) << d;
    // The description spans several lines, and its line breaks must survive the call.
    EXPECT_NE(d.find('\n'), std::string::npos);
    // Rows and columns count from 1, and column 1 holds the code itself. The star in row 2, column
    // 4 is compared as ordinary text.
    struct Cell { int row, column; const char* code; };
    const Cell cells[] = {{1, 1, "000"}, {1, 2, "Tis"}, {1, 4, "IS"}, {2, 1, "050"}, {2, 4, "*"}};
    for (const Cell& c : cells)
        EXPECT_EQ(Text([&](char* b, int32_t n) { return CStage_VB_get_code_string(106, 2, c.row, c.column, b, n); },
                       20),
                  c.code)
            << c.row << "," << c.column;
    EXPECT_EQ(CStage_VB_get_number_of_notes(106, 2), 6);
    EXPECT_EQ(CStage_VB_get_number_of_footnotes(106, 2), 3);
    std::string note = Text([](char* b, int32_t n) { return CStage_VB_get_table_note(106, 2, 1, b, n); }, 500);
    EXPECT_EQ(note.rfind("Note 1:", 0), 0u) << note;
    std::string foot = Text([](char* b, int32_t n) { return CStage_VB_get_table_footnote(106, 2, 3, b, n); }, 500);
    // Footnote 3 is the last of the three counted above, so this also checks the upper end of the
    // numbering.
    EXPECT_EQ(foot.rfind("For CS Extension codes 050 and 070 ONLY", 0), 0u) << foot;
}

TEST(SchemaTables, TableNumbersFollowTheInputs)
{
    // 1 size ... 7 mets eval, 8-13 site-specific factors 1-6.
    struct Row { int table; const char* subtitle; };
    // Table 2 is left out because the test above covers it. Only the start of a subtitle is
    // compared, so further words after it do not fail the row.
    const Row rows[] = {{1, "CS Tumor Size"}, {3, "CS Tumor Size/Ext Eval"}, {4, "CS Lymph Nodes"},
                        {6, "CS Mets at DX"}, {8, "CS Site-Specific Factor 1"}};
    for (const Row& r : rows) {
        std::string s = Text([&](char* b, int32_t n) { return CStage_VB_get_table_subtitle(106, r.table, b, n); }, 50);
        EXPECT_EQ(s.rfind(r.subtitle, 0), 0u) << r.table << ": " << s;
    }
}

TEST(SchemaTables, UnknownSchemaTableRowOrColumnIsNotFound)
{
    char b[20];
    // Tables run from 1 to 13, so 14 and 0 are the nearest numbers outside on either side.
    EXPECT_EQ(CStage_VB_get_number_of_rows(106, 14), CSDLLVB_NOT_FOUND);
    EXPECT_EQ(CStage_VB_get_number_of_rows(106, 0), CSDLLVB_NOT_FOUND);
    EXPECT_EQ(CStage_VB_get_number_of_rows(-1, 2), CSDLLVB_NOT_FOUND);
    EXPECT_EQ(CStage_VB_get_code_string(106, 2, 47, 1, b, 20), CSDLLVB_NOT_FOUND);
    // Row 1 exists, so it is column 6 that must be refused here, just as table 2 exists in the
    // calls that ask for a bad row or note.
    EXPECT_EQ(CStage_VB_get_code_string(106, 2, 1, 6, b, 20), CSDLLVB_NOT_FOUND);
    EXPECT_EQ(CStage_VB_get_table_note(106, 2, 7, b, 20), CSDLLVB_NOT_FOUND);
    EXPECT_EQ(CStage_VB_get_table_footnote(106, 2, 0, b, 20), CSDLLVB_NOT_FOUND);
}

TEST(DisplayCodes, StoredCodesOfTheNineDerivedTables)
{
    struct Row { int table; const char* code; int32_t result; const char* display; };
    // The tables are numbered 1 to 9, and 0 and 10 test both ends. A code whose display is blank,
    // such as N in table 8, is answered like an unknown code, so a caller cannot tell the two
    // apart by the result.
    const Row rows[] = {
        {1, "99", 0, "TX"},  {2, "00", 0, "N0"},   {3, "10", 0, "M1"}, {4, "00", 0, "0"},
        {5, "1", 0, "L"},    {6, "4", 0, "RE+RN"}, {7, "y", 0, "yp"},  {9, "c", 0, "c"},
        {8, "N", CSDLLVB_NOT_FOUND, ""},   // blank display
        {1, "ZZ", CSDLLVB_NOT_FOUND, ""},  {0, "99", CSDLLVB_NOT_FOUND, ""}, {10, "99", CSDLLVB_NOT_FOUND, ""},
    };
    for (const Row& r : rows) {
        // The call takes a writable pointer, which a literal cannot give, hence the copy.
        std::string code = r.code;
        int32_t result = -9;
        std::string text = Text(
            [&](char* b, int32_t n) { return CStage_VB_get_display_code(r.table, code.data(), int32_t(code.size()), b, n); },
            25, &result);
        EXPECT_EQ(result, r.result) << r.table << " " << r.code;
        // Without a match only the result is checked; the empty display in such a row is a filler
        // and promises nothing about the buffer.
        if (r.result == 0) {
            EXPECT_EQ(text, r.display) << r.table << " " << r.code;
        }
    }
}

TEST(Version, IsTheAlgorithmVersion)
{
    EXPECT_EQ(Text([](char* b, int32_t n) { return CStage_VB_get_version(b, n); }, 15), "020550");
}

// Every buffer receives at most n - 1 bytes and a NUL; the guard bytes after
// it stay untouched; n 0 writes nothing at all.
TEST(Buffers, NoCallWritesPastItsLength)
{
    using Call = std::function<int32_t(char*, int32_t)>;
    // The arguments are fixed to entries that exist, so a failure in the loop below can only come
    // from the buffer or its length.
    const std::pair<const char*, Call> calls[] = {
        {"pattern", [](char* b, int32_t n) { return CStage_VB_get_table_pattern(106, 2, b, n); }},
        {"title", [](char* b, int32_t n) { return CStage_VB_get_table_title(106, 2, b, n); }},
        {"subtitle", [](char* b, int32_t n) { return CStage_VB_get_table_subtitle(106, 2, b, n); }},
        {"description", [](char* b, int32_t n) { return CStage_VB_get_description_string(106, 2, 1, b, n); }},
        {"code", [](char* b, int32_t n) { return CStage_VB_get_code_string(106, 2, 1, 2, b, n); }},
        {"note", [](char* b, int32_t n) { return CStage_VB_get_table_note(106, 2, 5, b, n); }},
        {"footnote", [](char* b, int32_t n) { return CStage_VB_get_table_footnote(106, 2, 1, b, n); }},
        {"version", [](char* b, int32_t n) { return CStage_VB_get_version(b, n); }},
        {"display", [](char* b, int32_t n) { char code[] = "99"; return CStage_VB_get_display_code(1, code, 2, b, n); }},
    };
    constexpr int Guard = 16;
    for (const auto& [name, call] : calls) {
        // Length 1 has room for the NUL alone, and 7 is an exact fit for "020550" and "Breast"
        // with their NUL. The lengths between cut those texts short.
        for (int32_t n : {0, 1, 2, 3, 7}) {
            // The string is longer than the length passed to the call, so an overrun lands in
            // guard bytes that the test owns and can inspect.
            std::string buffer(size_t(n + Guard), '\xAB');
            int32_t r = call(buffer.data(), n);
            // The check starts at byte n, so for n 0 it covers the whole buffer and proves that
            // nothing was written.
            for (int i = n; i < n + Guard; ++i)
                ASSERT_EQ(buffer[size_t(i)], '\xAB') << name << " n=" << n << " wrote byte " << i;
            if (n == 0) {
                EXPECT_EQ(r, CSDLLVB_BAD_ARGUMENT) << name;
                continue;
            }
            // A text cut to fit still counts as success, so the result does not tell a caller that
            // something is missing.
            EXPECT_EQ(r, 0) << name << " n=" << n;
            // The NUL must lie within the first n bytes; without that a caller reading the buffer
            // as a C string would run on.
            EXPECT_NE(std::memchr(buffer.data(), 0, size_t(n)), nullptr) << name << " n=" << n;
        }
        // Here the length is valid and only the pointer is missing, which must give the same
        // answer as length 0.
        EXPECT_EQ(call(nullptr, 20), CSDLLVB_BAD_ARGUMENT) << name;
    }
}

// A text argument is read up to its length, not to a NUL that may be missing.
TEST(Buffers, TextArgumentsAreReadOnlyToTheirLength)
{
    // Neither array has a NUL, and the extra characters would spoil the code if they were read:
    // "C504XX" is no site.
    char site[] = {'C', '5', '0', '4', 'X', 'X'};
    char histology[] = {'8', '5', '0', '0', '9', '9'};
    EXPECT_EQ(CStage_VB_get_schema_number(site, 4, histology, 4), 106);
    // A null text with a nonzero length is answered as not found, while a null card is a bad
    // argument.
    EXPECT_EQ(CStage_VB_get_schema_number(nullptr, 4, histology, 4), CSDLLVB_NOT_FOUND);
    EXPECT_EQ(CStage_VB_calculate(nullptr), CSDLLVB_BAD_ARGUMENT);
}

}  // namespace
