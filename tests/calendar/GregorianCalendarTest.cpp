/*
 * Checks calendar::isValidDate against a table of dates, each stored with the answer expected for
 * it. The rows sit on both sides of a limit, such as April 30 and 31 of 2005, or go past it with
 * zero and oversized parts.
 */
#include "GregorianCalendar.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    int year, month, day;
    bool valid;
};

// gtest finds this overload through the namespace of DateCase, so the two must stay together.
void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << c.year << "-" << c.month << "-" << c.day;
}

class GregorianDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(GregorianDates, FollowTheFullLeapYearRule)
{
    const DateCase c = GetParam();
    EXPECT_EQ(calendar::isValidDate(c.year, c.month, c.day), c.valid)
        << c.year << "-" << c.month << "-" << c.day;
}

INSTANTIATE_TEST_SUITE_P(Calendar, GregorianDates, ::testing::Values(
    DateCase{2000, 2, 29, true},   // divisible by 400
    DateCase{1900, 2, 29, false},  // century year: no leap day
    DateCase{2100, 2, 29, false},
    DateCase{2024, 2, 29, true},
    DateCase{2023, 2, 29, false},
    DateCase{2023, 2, 28, true},
    DateCase{2005, 4, 31, false},
    DateCase{2005, 4, 30, true},
    DateCase{2005, 12, 31, true},
    DateCase{2005, 1, 0, false},
    DateCase{2005, 13, 1, false},
    DateCase{2005, 0, 1, false},
    DateCase{2005, 99, 99, false}));

} // namespace
