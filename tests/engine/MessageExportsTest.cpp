// The flag and message exports on metafile 0.
#include <gtest/gtest.h>

#include "ApiSession.h"

using enginetest::ApiSession;

TEST(FlagAndMessageExports, WithoutAMetafileTheyAnswerBadId) {
    enginetest::closeAllMetafiles();
    int32_t value = 0;
    char kind[2], text[20];
    EXPECT_EQ(-2, VR_ClearAllFlags());
    EXPECT_EQ(-2, VR_CheckFlag(&value, 1));
    EXPECT_EQ(-2, VR_SetFlag(1, 1));
    EXPECT_EQ(-2, VR_CountFlags(&value));
    EXPECT_EQ(-2, VR_SumFlags(&value));
    EXPECT_EQ(-2, VR_GetMessageCount(&value));
    EXPECT_EQ(-2, VR_GetMessageText(kind, 1, text, sizeof text));
}

using FlagAndMessageExportsOpen = ApiSession;

TEST_F(FlagAndMessageExportsOpen, FlagsAndAnEmptyMessageList) {
    int32_t value = -1;
    EXPECT_EQ(0, VR_SetFlag(12, 3));
    EXPECT_EQ(0, VRx_SetFlag(0, 13, 4));
    EXPECT_EQ(0, VR_CheckFlag(&value, 12));
    EXPECT_EQ(3, value);
    EXPECT_EQ(320, VR_CheckFlag(&value, 0));
    EXPECT_EQ(322, VR_SetFlag(1002, 1));
    EXPECT_EQ(0, VR_SumFlags(&value));
    EXPECT_EQ(7, value);
    EXPECT_EQ(0, VR_CountFlags(&value));
    EXPECT_EQ(2, value);
    EXPECT_EQ(0, VR_ClearAllFlags());
    EXPECT_EQ(0, VR_CountFlags(&value));
    EXPECT_EQ(0, value);

    EXPECT_EQ(0, VR_GetMessageCount(&value));
    EXPECT_EQ(0, value);
    char kind[2] = "?", text[255];
    EXPECT_EQ(0, VR_GetMessageText(kind, 1, text, sizeof text));
    EXPECT_STREQ("No error; this is the default initialization value.", text);
}
