// The error table and its list file, through the exports.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "EngineTestSupport.h"
#include "vetra32.h"

using namespace enginetest;

// Both buffers are new for each case, so text left by one lookup cannot satisfy the next. Message
// spellings must match the table exactly, odd ones included.
TEST(ErrorTable, LooksUpMessagesAndRoutines) {
    struct Case {
        int32_t code;
        const char* message;
        const char* routine;
    };
    const Case cases[] = {
        {0, "No error; this is the default initialization value.", "none"},
        {-2, "Invalid metafile mfID", "bad mfID"},
        {9999, "End-of-list placeholder", "none"},
        {505, "Invalid parameter passed to call_val (expecting CHAR)", "call_val"},
        {2057, "Not a variable (destination of strcpy)", "call_strcpy"},
        {2097, "SOURCE_OVERRUN error", "VRi_GetHardToken"},
        {304, "Memory allocation falled for COMPPTRS (status=3)", "VRi_LoadEditSet"},
        {520, "Failure in call_justified", "call_justified"},
    };
    for (const Case& c : cases) {
        char message[128] = "";
        char routine[64] = "";
        EXPECT_EQ(0, VRerr_GetEngineErrorMessage(c.code, message, sizeof message, routine, sizeof routine));
        EXPECT_STREQ(c.message, message) << c.code;
        EXPECT_STREQ(c.routine, routine) << c.code;
    }
}

// The buffers start with known text, so that even a terminator written for an unknown code would
// show.
TEST(ErrorTable, UnknownCodesAnswer1000AndWriteNothing) {
    for (int32_t code : {1, 706, 462, 9998}) {
        char message[16] = "untouched";
        char routine[16] = "untouched";
        EXPECT_EQ(1000, VRi_GetEngineErrorMessage(code, message, sizeof message, routine, sizeof routine));
        EXPECT_STREQ("untouched", message);
        EXPECT_STREQ("untouched", routine);
    }
}

TEST(ErrorTable, CutsToTheBufferAndSkipsANullRoutineBuffer) {
    // Ten bytes hold the nine characters of "No error;" and the terminator, so the cut must leave
    // room for the NUL.
    char message[10];
    EXPECT_EQ(0, VRi_GetEngineErrorMessage(0, message, sizeof message, nullptr, 0));
    EXPECT_STREQ("No error;", message);
}

TEST(ErrorTable, ListFileHasOneCrlfLinePerCodeButThePlaceholder) {
    TempDir dir;
    std::string path = dir.file("EditErrs.csv");
    ASSERT_EQ(0, VRerr_ExportErrorList(path.c_str()));
    ASSERT_EQ(0, VRerr_ExportErrorList(path.c_str()));  // rewritten, not appended
    std::string text = readText(path);
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        // The fatal assertion also stops the loop: with npos as the end, the next position would
        // wrap round to 1 and the scan would start over.
        ASSERT_NE(std::string::npos, end) << "every line ends with CR LF";
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    // The count and the positions below pin the order as well: code 0 is first and -3 fourth, so
    // the list is not sorted by value. Adding a code to the table means changing this number.
    ASSERT_EQ(302u, lines.size());
    EXPECT_EQ("0,\"none\",\"No error; this is the default initialization value.\"", lines[0]);
    EXPECT_EQ("-3,\"unknown\",\"An undocumented error was thrown by the engine.\"", lines[3]);
    EXPECT_EQ("9000,\"VRi_ExportErrorList\",\"Failure to export list of engine errors\"", lines.back());
    // The line breaks on both sides make this match a whole line, wherever it stands in the list.
    EXPECT_NE(std::string::npos, text.find("\r\n2073,\"VRi_GetHardToken\",\"SYNTAX error\"\r\n"));
    // The search covers the whole text, so no message may contain these digits either.
    EXPECT_EQ(std::string::npos, text.find("9999"));
}

// The parent folder does not exist, so the file cannot be created. 9000 is also the code of the
// list's own last line.
TEST(ErrorTable, ListFileThatCannotBeWrittenAnswers9000) {
    EXPECT_EQ(9000, VRi_ExportErrorList("/nonexistent-folder/EditErrs.csv"));
}
