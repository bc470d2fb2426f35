// The flag, message and run exports on metafile 0.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ApiSession.h"

using enginetest::ApiSession;

// With nothing open, each export must answer -2 whatever its other arguments are. Only the return
// value is checked, which is why the calls can share one set of output variables.
TEST(RunAndMessageExports, WithoutAMetafileTheyAnswerBadId) {
    enginetest::closeAllMetafiles();
    int32_t v = 0;
    char kind[2], text[64], name[51], widths[20];
    // The lambdas hold references to the locals above, so they must run before this test returns.
    // Keeping them in a list lets one loop name the failing call by its position, counted from 0.
    const std::vector<std::function<int32_t()>> calls = {
        [&] { return VR_ClearAllFlags(); },
        [&] { return VR_CheckFlag(&v, 1); },
        [&] { return VR_SetFlag(1, 1); },
        [&] { return VR_CountFlags(&v); },
        [&] { return VR_SumFlags(&v); },
        [&] { return VR_GetMessageCount(&v); },
        [&] { return VR_GetMessageText(kind, 1, text, sizeof text); },
        [&] { return VR_GetMessageTextEx(kind, 1, text, sizeof text, &v, &v, &v, name, &v); },
        [&] { return VR_GetEditSetHandle(1, &v, &v); },
        [&] { return VR_GetEditSetInfo(1, name, &v, &v, &v); },
        [&] { return VR_GetEditSetSize(1, &v); },
        [&] { return VR_EditOptions(1, 0, &v); },
        [&] { return VR_GetEditHandle(1, &v, "x"); },
        [&] { return VR_GetEditName(1, 0, name); },
        [&] { return VR_GetEditInfo(1, 0, "%F1", text, sizeof text); },
        [&] { return VR_GetEditInfoEx(1, 0, name, &v, &v, &v, &v, &v, &v); },
        [&] { return VR_GetEditCounts(1, 0, &v, &v, &v, &v); },
        [&] { return VR_GetEditDescript(1, 0, 77, sizeof text, &v, text, 1); },
        [&] { return VR_GetEditHelp(1, 0, 77, sizeof text, &v, text, 1); },
        [&] { return VR_GetEditLogic(1, 0, sizeof text, "\n", &v, text); },
        [&] { return VRx_GetEncodedEdit(0, 1, 0, text, sizeof text, nullptr, 0); },
        [&] { return VR_RunBatch(1, 0, &v); },
        [&] { return VR_RunSingle(1, 10, 0, &v); },
        [&] { return VR_RunEditByName("x"); },
        [&] { return VR_InitChoices("A.DBF", "", widths, &v, &v); },
        [&] { return VR_InitFieldChoices(10, "", widths, &v, &v); },
        [&] { return VR_GetChoices(text, 1, 1, &v); },
        [&] { return VR_FreeChoices(); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(-2, calls[i]()) << "call " << i;
}

using FlagAndMessageExportsOpen = ApiSession;

TEST_F(FlagAndMessageExportsOpen, FlagsAndAnEmptyMessageList) {
    int32_t value = -1;
    EXPECT_EQ(0, VR_SetFlag(12, 3));
    // The form with an explicit id 0 writes to the same flags as the short form, which the sum and
    // the count below confirm.
    EXPECT_EQ(0, VRx_SetFlag(0, 13, 4));
    EXPECT_EQ(0, VR_CheckFlag(&value, 12));
    EXPECT_EQ(3, value);
    // Flag 0 can't be checked and flag 1002 can't be set; each refusal has its own code.
    EXPECT_EQ(320, VR_CheckFlag(&value, 0));
    EXPECT_EQ(322, VR_SetFlag(1002, 1));
    EXPECT_EQ(0, VR_SumFlags(&value));
    // 3 + 4 is 7; had the refused flag 1002 been stored, the sum would be 8.
    EXPECT_EQ(7, value);
    EXPECT_EQ(0, VR_CountFlags(&value));
    // Counts the flags that are set, 12 and 13, not their values.
    EXPECT_EQ(2, value);
    EXPECT_EQ(0, VR_ClearAllFlags());
    EXPECT_EQ(0, VR_CountFlags(&value));
    EXPECT_EQ(0, value);

    EXPECT_EQ(0, VR_GetMessageCount(&value));
    EXPECT_EQ(0, value);
    char kind[2] = "?", text[255];
    // Asking for message 1 of an empty list is not an error: it answers 0 and fills in a default
    // text, so a caller must use the count to tell whether a message exists.
    EXPECT_EQ(0, VR_GetMessageText(kind, 1, text, sizeof text));
    EXPECT_STREQ("No error; this is the default initialization value.", text);
}
