// Application variables, through the exports.
#include <gtest/gtest.h>

#include "ApiSession.h"

using namespace enginetest;

using Variables = ApiSession;

namespace {
// The buffer starts as "junk", so a call that leaves it untouched can't pass for one that gives an
// empty value. The return code goes to `answer` when the caller wants it.
std::string get(const char* name, int32_t* answer = nullptr) {
    char value[88] = "junk";
    int32_t rc = VR_GetVar(name, value);
    if (answer != nullptr) *answer = rc;
    return value;
}
}  // namespace

TEST_F(Variables, NamesAreTrimmedAndUpperCasedValuesTrimmedRight) {
    ASSERT_EQ(0, VR_SetVar("  abc  ", "x  "));
    int32_t rc = -1;
    EXPECT_EQ("x", get("ABC", &rc));
    EXPECT_EQ(0, rc);
    // Blanks around the name and inside the brackets are dropped and the index is read as a
    // number, so this is LIST[3]. The value keeps its leading blank.
    ASSERT_EQ(0, VR_SetVar(" list [ 03 ]", " v"));
    EXPECT_EQ(" v", get("LIST[3]"));
    ASSERT_EQ(0, VR_SetVar("abc", "y"));
    EXPECT_EQ("y", get("abc"));
    EXPECT_EQ("", get("missing", &rc));
    EXPECT_EQ(1001, rc);
}

TEST_F(Variables, ArraysReportTheirHighestIndex) {
    ASSERT_EQ(0, VR_SetVarIndex("list", "a", 3));
    ASSERT_EQ(0, VR_SetVarIndex("list", "b", 12));
    // A name that merely begins with "list": its index 40 must not raise the size of list, which
    // stays 12. The size is the highest index, not the two elements set.
    ASSERT_EQ(0, VR_SetVar("listx[40]", "c"));
    ASSERT_EQ(0, VR_SetVar("list", "plain"));
    int32_t size = -1;
    EXPECT_EQ(0, VR_GetVarSize("list", &size));
    EXPECT_EQ(12, size);
    char value[88];
    EXPECT_EQ(0, VR_GetVarIndex("list", 3, value));
    EXPECT_STREQ("a", value);
    EXPECT_EQ(1003, VR_GetVarSize("nothing", &size));
    EXPECT_EQ(0, size);
    // An element below zero makes the array known, so the call answers 0 rather than 1003, but the
    // size stays 0.
    ASSERT_EQ(0, VR_SetVarIndex("neg", "n", -2));
    EXPECT_EQ(0, VR_GetVarSize("neg", &size));
    EXPECT_EQ(0, size);
}

TEST_F(Variables, AnEmptyValueRemovesOneVariable) {
    ASSERT_EQ(0, VR_SetVarIndex("A", "1", 1));
    ASSERT_EQ(0, VR_SetVarIndex("A", "2", 2));
    ASSERT_EQ(0, VR_SetVar("A[1]", ""));
    int32_t rc = 0;
    get("A[1]", &rc);
    EXPECT_EQ(1001, rc);
    EXPECT_EQ("2", get("A[2]"));
    // Three blanks trim to an empty value and so remove too. A[1] is already gone, which leaves
    // A[2] as the first element.
    ASSERT_EQ(0, VR_SetVar("A", "   "));  // removes the first element of A
    get("A[2]", &rc);
    EXPECT_EQ(1001, rc);
}

TEST_F(Variables, LongNamesAndValuesAreCutToTheirLimits) {
    std::string longValue(200, 'v');
    ASSERT_EQ(0, VR_SetVar("LONG", longValue.c_str()));
    // 87 characters and the closing zero fill the 88-byte buffer that get() passes.
    EXPECT_EQ(std::string(87, 'v'), get("LONG"));
}

TEST_F(Variables, VariablesGoWhenTheMetafileCloses) {
    ASSERT_EQ(0, VR_SetVarIndex("_BUFDIRTY", "Y", 2));
    ASSERT_EQ(0, VR_Exit());
    ASSERT_EQ(0, VR_Init(path.c_str(), nullptr));
    int32_t rc = 0;
    char value[88];
    rc = VR_GetVarIndex("_BUFDIRTY", 2, value);
    EXPECT_EQ(1001, rc);
}
