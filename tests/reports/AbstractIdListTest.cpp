// The abstract-id list as typed in the selection windows.
#include "AbstractIdList.h"

#include <gtest/gtest.h>

namespace {

// Checks how a typed list of abstract ids becomes a query condition with placeholders and the
// values to bind to them. Each case gives the text and either the accepted condition with its
// values or the exact refusal with its window title. The refusal depends on what is wrong and on
// whether the bad entry is followed by a comma.
const char *const Parenthesis =
    "Only use commas to separate Abstract ID numbers and dash in ranges; do not use parenthesis.";
const char *const Range = "Only use commas to separate Abstract ID numbers and dash for ranges";
const char *const InnerId = "Ony use commas to separate Abstract ID numbers and dash in ranges";
const char *const LastId = "Only use commas to separate Abstract ID numbers and dash in ranges";

struct IdListCase {
    const char *text;
    const char *condition; // nullptr when refused
    QVariantList values;
    const char *refusal;
    const char *title;
};

class AbstractIdListCases : public ::testing::TestWithParam<IdListCase>
{
};

TEST_P(AbstractIdListCases, ReadsOrRefusesAsTyped)
{
    const IdListCase &c = GetParam();
    const AbstractIdList list = ParseAbstractIdList(QString::fromLatin1(c.text));
    // The pointer decides, not the text: a blank list is accepted with the condition "", whereas
    // nullptr means refused.
    if (c.condition) {
        ASSERT_TRUE(list.accepted) << list.refusal.toStdString();
        EXPECT_EQ(list.condition.toStdString(), c.condition);
        EXPECT_EQ(list.values, c.values);
    } else {
        EXPECT_FALSE(list.accepted);
        EXPECT_EQ(list.refusal.toStdString(), c.refusal);
        EXPECT_EQ(list.refusalTitle.toStdString(), c.title);
        EXPECT_TRUE(list.condition.isEmpty());
    }
}

// A range takes two placeholders, so "1,3,5-8,12" has four alternatives but five values. Its ends
// stay as typed: "8 - 5" binds 8, then 5. One comma at the end is ignored, while an empty entry
// before a comma is refused. Brackets are reported ahead of other faults, so "X,[3]" complains
// about them and not about X.
INSTANTIATE_TEST_SUITE_P(
    Lists, AbstractIdListCases,
    ::testing::Values(
        IdListCase{"1,3,5-8,12",
                   "(AbsRefID = ? OR AbsRefID = ? OR AbsRefID BETWEEN ? AND ? OR AbsRefID = ?)",
                   {1LL, 3LL, 5LL, 8LL, 12LL}, nullptr, nullptr},
        IdListCase{" 1, 2 ,", "(AbsRefID = ? OR AbsRefID = ?)", {1LL, 2LL}, nullptr, nullptr},
        IdListCase{"10000-20000", "(AbsRefID BETWEEN ? AND ?)", {10000LL, 20000LL}, nullptr, nullptr},
        IdListCase{"8 - 5", "(AbsRefID BETWEEN ? AND ?)", {8LL, 5LL}, nullptr, nullptr},
        IdListCase{"   ", "", {}, nullptr, nullptr},
        IdListCase{"1,,2", nullptr, {}, InnerId, "Abstract ID range"},
        IdListCase{",1", nullptr, {}, InnerId, "Abstract ID range"},
        IdListCase{"X,", nullptr, {}, InnerId, "Abstract ID range"},
        IdListCase{"7,X", nullptr, {}, LastId, "Abstract ID range"},
        IdListCase{"1.5", nullptr, {}, LastId, "Abstract ID range"},
        IdListCase{"5-", nullptr, {}, Range, "Abstract ID range"},
        IdListCase{"-5", nullptr, {}, Range, "Abstract ID range"},
        IdListCase{"5-8-9", nullptr, {}, Range, "Abstract ID range"},
        IdListCase{"2,(3)", nullptr, {}, Parenthesis, "Abstract ID"},
        IdListCase{"X,[3]", nullptr, {}, Parenthesis, "Abstract ID"}));

TEST(AbstractIdList, CountsItsAlternatives)
{
    // A range counts once here, so this number can be smaller than the number of values to bind.
    EXPECT_EQ(ParseAbstractIdList("1,3,5-8,12").alternatives, 4);
    EXPECT_EQ(ParseAbstractIdList("1,2,").alternatives, 2);
    EXPECT_EQ(ParseAbstractIdList("").alternatives, 0);
}

} // namespace
