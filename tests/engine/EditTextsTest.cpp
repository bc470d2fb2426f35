// Edit texts: the word wrap of descriptions and help, the texts as the
// exports give them, the logic listing and the encoded logic.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Description.h"
#include "EngineTestSupport.h"
#include "logic/WordWrap.h"
#include "store/MetaFile.h"

using namespace vetra;
using enginetest::TempDir;

namespace {

// One call of fmttext: the text, the line width in columns, the buffer size including the final
// NUL, and the text that should come out.
struct WrapCase {
    const char* source;
    int32_t width;
    int32_t buffer;
    const char* expected;
};

// The '#' filling makes a missing NUL visible as trailing '#' characters in the result. Going
// through c_str() cuts the string at the first NUL, so the unused rest of the buffer is not
// compared.
std::string wrap(const WrapCase& c, int32_t* length) {
    std::string out(std::size_t(std::max(c.buffer, 1)), '#');
    fmttext(c.width, c.source, out.data(), c.buffer, length);
    return std::string(out.c_str());
}

// In a raw string \n and \t stay a backslash and a letter; the laid-out description shows them as
// a line end and a tab. "Described" is edit 0 of the set and "Bare", which has neither description
// nor help, is edit 1.
const char* const kTexts = R"DESC(
layout 1 MAIN
  field 390 D1 1 8 "Date of Diagnosis"
  field 10 C 9 1 Code
edit "Described" 7
  description "First line\nSecond, a longer line of words\tand tab"
  help "Correct the date."
  logic
    int n;
    if (empty(#S"Date of Diagnosis")) return fail;
    n = 'x';
    return check(n, "text");
    function check(int a, char b) { return a == 120 && !0; }
  end
edit "Bare" 8
  logic
    return pass;
  end
editset "TEXTS" "Described" "Bare"
)DESC";

// The parameter is the preload flag, so every test here runs once with the logic loaded with the
// set and once without, and has to see the same texts both times.
class EditTextsOfASet : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        path = enginetest::writeMetafile(dir, metabuild::parseDescription(kTexts));
        mf = std::make_unique<TMetaFile>(path.c_str(), nullptr, nullptr, 0);
        int32_t record = -1, status = -1;
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(10, &record));
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(record, "MAIN", 0));
        ASSERT_EQ(0, mf->editSets.VRi_LoadEditSet(&set, "TEXTS", &status, GetParam()));
    }
    TempDir dir;
    std::string path;
    std::unique_ptr<TMetaFile> mf;
    int32_t set = 0;
};

}  // namespace

TEST(WordWrap, LaysTextOutInLinesOfTheWidth) {
    // In the tab case the tab fills columns 1 to 4, the first word 5 to 8 and a blank 9; the next
    // word would end at 13, past the width of 12, so it wraps and starts at column 5 again.
    const WrapCase cases[] = {
        {"AB CD", 4, 100, "AB \r\nCD"},                    // the blank is written before the wrap
        {"ABCDEFG", 4, 100, "ABCD\r\nEFG"},               // a long word breaks after the width
        {"\tword word word", 12, 100, "    word \r\n    word \r\n    word"},  // a tab indents the wrap
        {"ab\tc", 40, 100, "ab  c"},                       // tab stops at 5, 9, 13, ...
        {"one\r\ntwo\nthree", 40, 100, "one\r\ntwo\r\nthree"},
        {"a  b", 40, 100, "a  b"},
        {"a long text that will not fit", 40, 10, "a long te"},  // 9 characters and a NUL
    };
    for (const WrapCase& c : cases) {
        int32_t length = -1;
        std::string out = wrap(c, &length);
        EXPECT_EQ(c.expected, out) << c.source;
        // The length leaves out the NUL, and for a cut text it is the length written, not the one
        // needed.
        EXPECT_EQ(int32_t(out.size()), length) << c.source;
    }
    // Counted from 1, position 5 is the start of "two", 3 characters long, and position 9 the
    // start of "three", 5 long.
    EXPECT_EQ(3, nextword(5, "one two three"));
    EXPECT_EQ(5, nextword(9, "one two three"));
}

INSTANTIATE_TEST_SUITE_P(Preload, EditTextsOfASet, ::testing::Values(1, 0));

TEST_P(EditTextsOfASet, DescriptionAndHelpComeAsStoredOrLaidOut) {
    char text[200];
    int32_t length = -1;
    // "line of words" ends at column 13 and the tab moves on to the stop at 17, so the wrapped
    // last word is indented by 16 blanks.
    ASSERT_EQ(0, mf->editTexts.VRi_GetEditText(set, 0, 20, sizeof text, &length, text, 1, EditTexts::kDescription));
    // After the tab, wrapped lines start at its column.
    EXPECT_STREQ("First line\r\nSecond, a longer \r\nline of words   and\r\n                tab", text);
    EXPECT_EQ(int32_t(std::strlen(text)), length);
    // A buffer of 8 holds 7 characters and the NUL, so the help is cut after "Correct".
    ASSERT_EQ(0, mf->editTexts.VRi_GetEditText(set, 0, 20, 8, &length, text, 2, EditTexts::kHelp));
    EXPECT_STREQ("Correct", text);
    EXPECT_EQ(7, length);
    // Without a description: -1 here; the export makes it 0 with an empty text.
    EXPECT_EQ(-1, mf->editTexts.VRi_GetEditText(set, 1, 20, sizeof text, &length, text, 1, EditTexts::kDescription));
    EXPECT_STREQ("", text);
    EXPECT_EQ(0, length);
    EXPECT_EQ(-2, mf->editTexts.VRi_GetEditText(set + 99, 0, 20, sizeof text, &length, text, 1, 2));
    std::strcpy(text, "kept");
    // An edit index past the end returns 0, like success, and leaves the buffer as it was; only
    // the unknown set above is reported, with -2.
    EXPECT_EQ(0, mf->editTexts.VRi_GetEditText(set, 2, 20, sizeof text, &length, text, 1, 2));
    EXPECT_STREQ("kept", text);
}

TEST_P(EditTextsOfASet, TheLogicIsListedLineByLine) {
    char text[1000];
    int32_t length = -1;
    // The given "|" stands where a line ends. Function names are not kept: check is listed as
    // funccall_A and funcdecl_A, and its whole body stays on one line.
    ASSERT_EQ(0, mf->editTexts.VRi_GetEditLogic(set, 0, sizeof text, "|", &length, text));
    EXPECT_STREQ("int n ; |"
                 "if ( empty( #S\"Date of Diagnosis\" ) ) return fail ; |"
                 "n = 'x' ; |"
                 "return funccall_A( n , \"text\" ) ; "
                 "funcdecl_A( int a , char b ) { return a == 120 && ! 0 ; } |",
                 text);
    EXPECT_EQ(int32_t(std::strlen(text)), length);
    std::strcpy(text, "kept");
    // A listing too long for the buffer is not cut as the texts are: the call returns 0 with
    // length 0 and writes nothing.
    EXPECT_EQ(0, mf->editTexts.VRi_GetEditLogic(set, 0, 20, "|", &length, text));
    EXPECT_EQ(0, length);
    EXPECT_STREQ("kept", text);
    EXPECT_EQ(68, mf->editTexts.VRi_GetEditLogic(set + 99, 0, 20, "|", &length, text));
    // The set has edits 0 and 1, so 2 and -1 lie just outside at either end.
    EXPECT_EQ(69, mf->editTexts.VRi_GetEditLogic(set, 2, 20, "|", &length, text));
    EXPECT_EQ(69, mf->editTexts.VRi_GetEditLogic(set, -1, 20, "|", &length, text));
}

TEST_P(EditTextsOfASet, TheEncodedLogicIsCopiedAsStored) {
    char code[64], name[4];
    // The 'z' filling shows which bytes the call writes.
    std::memset(code, 'z', sizeof code);
    ASSERT_EQ(0, mf->editTexts.VRi_GetEncodedEdit(set, 1, code, sizeof code, name, sizeof name));
    EXPECT_EQ(std::string("@DR;"), std::string(code));  // no functions: return pass ;
    EXPECT_EQ('\0', code[63]);                          // the rest is filled with NULs
    EXPECT_EQ(std::string("Bare"), std::string(name, 4));  // cut by its count: not terminated
    std::memset(code, 'z', sizeof code);
    // An index out of range returns 0 here, not 69 as for the listing, and the untouched 'z' is
    // the only sign that nothing was copied.
    ASSERT_EQ(0, mf->editTexts.VRi_GetEncodedEdit(set, 5, code, sizeof code, nullptr, 0));
    EXPECT_EQ('z', code[0]);
    EXPECT_EQ(307, mf->editTexts.VRi_GetEncodedEdit(set + 99, 0, code, sizeof code, nullptr, 0));
}
