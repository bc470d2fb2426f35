// The 256 record buffers, through the exports.
#include <gtest/gtest.h>

#include "ApiSession.h"

using namespace enginetest;

using RecordBuffers = ApiSession;

// Freeing 0 while 1 is still held makes 0 the next handle again. The loop then takes 2 to 255, so
// the last call finds no slot and must leave the caller's handle as it was.
TEST_F(RecordBuffers, SlotsAreTakenLowestFirstAndRunOutAt256) {
    EXPECT_EQ(0, allocRecord(10));
    EXPECT_EQ(1, allocRecord(10));
    EXPECT_EQ(0, VR_FreeRecord(0));
    EXPECT_EQ(0, allocRecord(10));
    for (int i = 2; i < 256; ++i) allocRecord(4);
    int32_t handle = 777;
    EXPECT_EQ(-1, VR_AllocRecord(4, &handle));
    EXPECT_EQ(777, handle);
}

TEST_F(RecordBuffers, ANewBufferHoldsZeroBytes) {
    int32_t r = allocRecord(5);
    EXPECT_EQ(std::string(5, '\0'), record(r, 5));
}

TEST_F(RecordBuffers, UpdateRecordBlanksThenCopiesUpToTheLength) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {{"ABC", "ABC  "}, {"ABCDEFG", "ABCDE"}, {"", "     "}};
    // One buffer serves all the cases in turn, so the empty text also shows that the earlier
    // "ABCDE" is blanked out.
    int32_t r = allocRecord(5);
    for (const Case& c : cases) {
        ASSERT_EQ(0, VR_UpdateRecord(r, c.text));
        EXPECT_EQ(c.expected, record(r, 5)) << c.text;
    }
}

// Columns count from 1. "xy" at 2 for 3 blanks columns 2 to 4 and writes two of them; a start of
// 10 for 2 would reach column 11, so it answers -2 and changes nothing.
TEST_F(RecordBuffers, UpdateRecordExWritesOneColumnRange) {
    struct Case {
        const char* text;
        int32_t start, count, answer;
        const char* expected;
    };
    const Case cases[] = {
        {"xy", 2, 3, 0, "0xy 456789"},
        {"LONGTEXT", 9, 2, 0, "01234567LO"},
        {"abcdefghij", 1, 10, 0, "abcdefghij"},
        {"z", 10, 2, -2, "0123456789"},
        {"z", 0, 2, -2, "0123456789"},
        {"z", 3, 0, -2, "0123456789"},
    };
    int32_t r = allocRecord(10);
    for (const Case& c : cases) {
        VR_UpdateRecord(r, "0123456789");
        EXPECT_EQ(c.answer, VR_UpdateRecordEx(r, c.text, c.start, c.count)) << c.text;
        EXPECT_EQ(c.expected, record(r, 10)) << c.text;
    }
}

TEST_F(RecordBuffers, BadHandlesAnswer447ForSetRecordAndMinus1Otherwise) {
    int32_t freed = allocRecord(4);
    ASSERT_EQ(0, VR_FreeRecord(freed));
    int32_t empty = allocRecord(0);  // takes a slot but is no valid record
    char buffer[8];
    // The empty record takes the slot just freed, since the lowest goes first, so freed + 100
    // stands for a slot never allocated.
    for (int32_t bad : {-1, 256, freed + 100, empty}) {
        EXPECT_EQ(447, VR_SetRecord(bad, ' ')) << bad;
        EXPECT_EQ(-1, VR_UpdateRecord(bad, "x")) << bad;
        EXPECT_EQ(-1, VR_UpdateRecordEx(bad, "x", 1, 1)) << bad;
        EXPECT_EQ(-1, VR_RetrieveRecord(bad, buffer)) << bad;
        EXPECT_EQ(-1, VR_FreeRecord(bad)) << bad;
    }
    // A refused handle is told only by the answer; no engine error is recorded.
    EXPECT_EQ(0, VRx_GetLastEngineError(0));
}

TEST_F(RecordBuffers, SetRecordFillsWithTheLowByte) {
    int32_t r = allocRecord(4);
    ASSERT_EQ(0, VR_SetRecord(r, 0x100 + 'x'));
    EXPECT_EQ("xxxx", record(r, 4));
}
