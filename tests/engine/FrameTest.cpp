// The metafile table and the frame's exports.
#include <gtest/gtest.h>

#include <cstring>

#include "ApiSession.h"

using namespace enginetest;

namespace {

// Each test starts and ends with no metafile open, because the table behind the exports outlives
// the fixture object and the ids checked below are only predictable when it starts empty.
class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        closeAllMetafiles();
        path = writeMetafile(dir, testCatalogue());
    }
    void TearDown() override { closeAllMetafiles(); }
    int32_t open() {
        // Starting from -5, which no test expects, shows up an Init that never wrote the id. A
        // failed check here does not stop the caller.
        int32_t id = -5;
        EXPECT_EQ(0, VRx_Init(&id, path.c_str(), nullptr, 0, nullptr));
        return id;
    }
    TempDir dir;
    std::string path;
};

}  // namespace

TEST_F(Frame, WithNothingOpenEveryMetafileExportAnswersMinus2) {
    int32_t count = 0;
    char name[64];
    EXPECT_EQ(-2, VR_GetRecordLayoutCount(&count));
    EXPECT_EQ(-2, VR_AllocRecord(10, &count));
    EXPECT_EQ(-2, VR_GetVar("X", name));
    EXPECT_EQ(-2, VRx_GetLastEngineError(0));
    EXPECT_EQ(-2, VRx_SetShowEditName(0, '*'));
    EXPECT_EQ(0, VR_GetRecordPtr(0));
    int32_t ids[20];
    EXPECT_EQ(0, VRx_GetmfIDList(ids, 20));
    // With nothing open the list call still succeeds, and it marks each entry without a metafile
    // as -1.
    for (int32_t id : ids) EXPECT_EQ(-1, id);
}

TEST_F(Frame, ExitAnswersMinus2OnlyOutsideTheTable) {
    EXPECT_EQ(-2, VRx_Exit(-1));
    EXPECT_EQ(-2, VRx_Exit(20));
    // Entry 5 was never opened, yet closing it answers 0; only the ids just below and above 0 to
    // 19 are refused.
    EXPECT_EQ(0, VRx_Exit(5));
    EXPECT_EQ(0, VR_Exit());
}

TEST_F(Frame, IdsTakeTheLowestEmptyEntryAndTheTableGrowsPast20) {
    EXPECT_EQ(0, open());
    EXPECT_EQ(1, open());
    EXPECT_EQ(0, VRx_Exit(0));
    // Closing 0 leaves 1 open, so the next open fills the gap at 0 rather than taking 2.
    EXPECT_EQ(0, open());
    for (int i = 2; i < 20; ++i) EXPECT_EQ(i, open());
    EXPECT_EQ(20, open());
    int32_t ids[25];
    ASSERT_EQ(0, VRx_GetmfIDList(ids, 25));
    for (int i = 0; i < 21; ++i) EXPECT_EQ(i, ids[i]);
    for (int i = 21; i < 25; ++i) EXPECT_EQ(-1, ids[i]);
    const char* files[3] = {"x", "x", "x"};
    ASSERT_EQ(0, VRx_GetOpenFileList(files, 3));
    EXPECT_STREQ(path.c_str(), files[0]);
}

TEST_F(Frame, InitOnAnOpenMetafile0AnswersZeroAndLeavesTheBufferAlone) {
    char version[5] = "";
    ASSERT_EQ(0, VR_Init(path.c_str(), version));
    EXPECT_STREQ("2.00", version);
    char untouched[5] = "xxxx";
    // The missing path gives no error because metafile 0 is already open, and the version buffer
    // keeps its x's.
    EXPECT_EQ(0, VR_Init("/no/such/file.rmf", untouched));
    EXPECT_STREQ("xxxx", untouched);
}

TEST_F(Frame, VersionNeedsEightBytes) {
    char buffer[8];
    std::memset(buffer, 'q', sizeof buffer);
    EXPECT_EQ(37, VRx_GetVersion(buffer, 7));
    EXPECT_EQ('q', buffer[0]);
    EXPECT_EQ(0, VRx_GetVersion(buffer, 8));
    EXPECT_STREQ("2.0.2.0", buffer);
}

TEST_F(Frame, ShowEditNameStartsAsNulAndKeepsTheLowByte) {
    int32_t id = open();
    char c = 'x';
    EXPECT_EQ(0, VRx_GetShowEditName(id, &c));
    EXPECT_EQ('\0', c);
    // 0x100 + '*' is 298, and its low byte is 42, which is '*' again.
    EXPECT_EQ(0, VRx_SetShowEditName(id, 0x100 + '*'));
    EXPECT_EQ(0, VRx_GetShowEditName(id, &c));
    EXPECT_EQ('*', c);
}

TEST_F(Frame, ResultCodesAreNotRecordedButEngineFailuresAre) {
    ASSERT_EQ(0, VR_Init(path.c_str(), nullptr));
    EXPECT_EQ(605, VR_FreeRecordLayout("NOT BOUND"));
    // The 605 above was only returned, so the recorded error is still 0; the 602 below is both
    // returned and recorded.
    EXPECT_EQ(0, VRx_GetLastEngineError(0));
    int32_t record = -1;
    ASSERT_EQ(0, VR_AllocRecord(60, &record));
    EXPECT_EQ(602, VR_InitRecordLayout(record, "NO SUCH LAYOUT"));
    EXPECT_EQ(602, VRx_GetLastEngineError(0));
    // A later failure without a code of its own keeps reporting the first one.
    int32_t huge = -1;
    EXPECT_EQ(3001, VR_AllocRecord(-5, &huge));
    EXPECT_EQ(3001, VRx_GetLastEngineError(0));
}
