// Date values: differences with their fill rule, interval tests, the validity
// test with its reason codes, and the date built-ins' own arithmetic.

#include "logic/DateBuiltins.h"
#include "logic/DateCheckMemo.h"
#include "logic/DateValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vetra::dt_unknown;

// The dates are numbers in year, month, day order, so 20030515 is 15 May 2003, and a month or day
// of 00 or 99 stands for a part that is not known. The expected days count from date1 to date2 and
// are negative when date2 is the earlier.
struct DiffCase {
    int32_t date1, date2, mode, days;
    const char* note;
};

// Modes 1 and 2 fill unknown parts so that the gap comes out shortest or longest, and mode 3
// leaves them unfilled. For 20030600 to 20031115, mode 1 counts from 30 June, 31 + 31 + 30 + 31 +
// 15 = 138 days, and mode 2 from 1 June, 29 days more, 167. A year 9999 or a month 15 is not
// filled in either mode and gives dt_unknown.
const DiffCase kDayDiffs[] = {
    {20030101, 20031231, 1, 364, "within a common year"},
    {20031231, 20030101, 1, -364, "the other order is negative"},
    {20030131, 20030201, 3, 1, "across a month end"},
    {20031231, 20040101, 3, 1, "across a year end"},
    {20030228, 20030301, 3, 1, "February of a common year"},
    {20040228, 20040301, 3, 2, "February of a leap year"},
    {20000228, 20000301, 3, 2, "2000 is a leap year"},
    {19000228, 19000301, 3, 1, "1900 is no leap year"},
    {20000101, 20010101, 1, 366, "the year 2000 has 366 days"},
    {19000101, 19010101, 1, 365, "the year 1900 has 365 days"},
    {19000101, 20000101, 3, 36524, "a century with 24 leap years"},
    {20030099, 20030515, 1, 0, "shortest: earlier month and day taken from the later date"},
    {20030099, 20030515, 2, 134, "longest: earlier date filled with 1 January"},
    {20030099, 20030515, 3, dt_unknown, "exact: nothing is filled"},
    {20030099, 20030515, 0x10001, 0, "only the low 16 bits of the mode count"},
    {20030600, 20031115, 1, 138, "shortest: the earlier day is June's last"},
    {20030600, 20031115, 2, 167, "longest: the earlier day is the 1st"},
    {20040200, 20040315, 1, 15, "shortest: February 2004 ends on the 29th"},
    {20030000, 20030000, 1, 0, "both unknown in one year, shortest"},
    {20030000, 20030000, 2, 364, "both unknown in one year, longest"},
    {20031215, 20040199, 2, 47, "longest: the later day is its month's last"},
    {99990101, 20030101, 1, dt_unknown, "year 9999"},
    {99990101, 20030101, 2, dt_unknown, "year 9999"},
    {20030101, 20031500, 2, dt_unknown, "a month 15 has no place in time"},
};

TEST(DateValues, DayDifferences)
{
    for (const DiffCase& c : kDayDiffs)
        EXPECT_EQ(vetra::VRi_DayDiff(c.date1, c.date2, c.mode), c.days)
            << c.note << ": " << c.date1 << " to " << c.date2 << " mode " << c.mode;
}

// Months and years are whole units taken from the day count, not calendar steps: 1 January to 1
// March is 59 days and counts as one month, although two month starts have passed.
TEST(DateValues, MonthAndYearDifferencesTruncateTowardZero)
{
    EXPECT_EQ(vetra::VRi_MonthDiff(20030101, 20030301, 3), 1);  // 59 days
    // Rounding down would give -2 here; dropping the fraction gives the same size in both
    // directions.
    EXPECT_EQ(vetra::VRi_MonthDiff(20030301, 20030101, 3), -1);
    EXPECT_EQ(vetra::VRi_YearDiff(20030101, 20031231, 3), 0);
    EXPECT_EQ(vetra::VRi_YearDiff(20000101, 20010101, 3), 1);
    // The gap is -731 days, a little over two years, so rounding down would give -3.
    EXPECT_EQ(vetra::VRi_YearDiff(20011231, 19991231, 3), -2);
    // An unknown day difference has to be passed on as it is; dividing it would turn it into an
    // ordinary-looking number of months or years.
    EXPECT_EQ(vetra::VRi_MonthDiff(99990101, 20030101, 1), dt_unknown);
    EXPECT_EQ(vetra::VRi_YearDiff(20030101, 99990101, 2), dt_unknown);
}

TEST(DateValues, IntervalsAreInclusiveAndRefuseUnknown)
{
    // The difference is 364 days, so an upper bound of 364 still holds and 363 in the next line
    // does not.
    EXPECT_EQ(vetra::VRi_DayInterval(20030101, 20031231, 0, 364, 1), 1);
    EXPECT_EQ(vetra::VRi_DayInterval(20030101, 20031231, 0, 363, 1), 0);
    EXPECT_EQ(vetra::VRi_DayInterval(20031231, 20030101, -364, -364, 1), 1);
    // dt_unknown is itself the largest 32-bit number, so these bounds contain it. The answer 0
    // therefore needs a test for unknown of its own, apart from the comparison with the bounds.
    EXPECT_EQ(vetra::VRi_DayInterval(99990101, 20030101, -2147483647 - 1, 2147483647, 1), 0);
    EXPECT_EQ(vetra::VRi_MonthInterval(20030101, 20030301, 1, 1, 3), 1);
    EXPECT_EQ(vetra::VRi_MonthInterval(20030101, 20030301, 2, 5, 3), 0);
    EXPECT_EQ(vetra::VRi_YearInterval(20000101, 20010101, 1, 1, 3), 1);
}

TEST(DateValues, CompareAsNumbers)
{
    EXPECT_EQ(vetra::VRi_DateCompare(20030101, 20030102), -1);
    EXPECT_EQ(vetra::VRi_DateCompare(20030101, 20030101), 0);
    // Nothing is refused here: dt_unknown sorts after the real date because it is the larger
    // number.
    EXPECT_EQ(vetra::VRi_DateCompare(dt_unknown, 20030101), 1);
}

// The result groups the reason codes: 0 is valid, 1 a missing part (32 day, 64 month, 128 year), 2
// an invalid part (4 day, 8 month, 16 year), and dt_unknown an unknown part (256 day, 512 month,
// 1024 year).
struct ValidCase {
    int32_t date;
    int32_t flag;
    char form;
    int32_t code, result;
    const char* note;
};

// A fixed today keeps the year limits still: with 2026 the accepted years run from 1877 to 2031,
// whatever the clock of the machine says.
constexpr int32_t kToday = 20260315;  // this year is 2026

// Several rows fix the order of the tests. 230 is refused for its day (4) before its year 0 is
// looked at, while 229 passes the day test and is reported as a missing year (128). The negative
// rows depend on division toward zero: -115 / 10000 is 0, a missing year, but -20040115 gives
// -2004, a year out of range.
const ValidCase kValidity[] = {
    {20040229, 0, ' ', 0, 0, "29 February of a leap year"},
    {20000229, 0, ' ', 0, 0, "29 February 2000"},
    {19000229, 0, ' ', 4, 2, "29 February 1900 is refused"},
    {20030229, 0, ' ', 4, 2, "29 February of a common year"},
    {20030230, 0, ' ', 4, 2, "30 February"},
    {20030431, 0, ' ', 4, 2, "31 April"},
    {20030430, 0, ' ', 0, 0, "30 April"},
    {20031231, 0, ' ', 0, 0, "31 December"},
    {20031300, 0, ' ', 8, 2, "month 13"},
    {20031315, 0, ' ', 8, 2, "month 13 with a day"},
    {20030532, 0, ' ', 4, 2, "day 32"},
    {20030500, 0, ' ', 32, 1, "day missing"},
    {20030099, 0, ' ', 64, 1, "month 00 is tested before day 99"},
    {20030599, 0, ' ', 256, dt_unknown, "day unknown"},
    {20039905, 0, ' ', 512, dt_unknown, "month unknown"},
    {99999999, 0, ' ', 1024, dt_unknown, "all nines: year unknown"},
    {0, 0, ' ', 128, 1, "zero: year missing"},
    {229, 0, ' ', 128, 1, "29 February of a missing year is no invalid day"},
    {99990229, 0, ' ', 1024, dt_unknown, "29 February of an unknown year"},
    {230, 0, ' ', 4, 2, "30 February of a missing year"},
    {18760101, 0, ' ', 16, 2, "150 years ago"},
    {18770101, 0, ' ', 0, 0, "149 years ago"},
    {20310101, 0, ' ', 0, 0, "five years ahead"},
    {20320101, 0, ' ', 16, 2, "six years ahead"},
    {20030115, 8, ' ', 8, 2, "the date-part flag of a field read wins"},
    {20030115, 16, ' ', 16, 2, "year part not digits"},
    {20040200, 0, '9', 0, 0, "month-and-year form: the day counts as 15"},
    {20040231, 0, 'A', 0, 0, "month-and-year form: the day counts as 15"},
    {20040200, 0, '6', 32, 1, "other forms read the day"},
    {20040128, 0, ' ', 0, 0, "28 January"},
    {20040101, 0, ' ', 0, 0, "1 January"},
    {20040001, 0, ' ', 64, 1, "month missing"},
    {-20040115, 0, ' ', 16, 2, "a negative date"},
    {-115, 0, ' ', 128, 1, "a negative date of a missing year"},
};

TEST(DateValues, ValidityWithReasonCodes)
{
    for (const ValidCase& c : kValidity) {
        const vetra::DateCheck check =
            vetra::VRi_ValidDate(c.date, vetra::DateCheckInput{c.flag, c.form, kToday});
        EXPECT_EQ(check.code, c.code) << c.note << ": " << c.date;
        EXPECT_EQ(check.result, c.result) << c.note << ": " << c.date;
    }
}

// Years 0 and 9999 are missing and unknown even where today's year would
// put them in range.
TEST(DateValues, ValidityOfMissingAndUnknownYearsWhateverToday)
{
    // Each today is chosen so that the year limits alone would accept the date: 9995 + 5 goes past
    // 9999, and 149 - 149 reaches 0. The last row shows that year 1 is an ordinary year when
    // today's year is 0.
    const struct {
        int32_t date, today, code;
    } cases[] = {
        {99990115, 99990101, 1024}, {99990115, 99950101, 1024}, {115, 20, 128}, {115, 1490101, 128},
        {10115, 20, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vetra::VRi_ValidDate(c.date, vetra::DateCheckInput{0, ' ', c.today}).code, c.code)
            << c.date << " today " << c.today;
}

// The kept validity tests answer as the test itself for every input and in
// any order: a date asked again, dates that share a place, the same date
// under another form, date-part flag or today.
TEST(DateCheckMemo, AnswersAsTheTestItselfInAnyOrder)
{
    // The full product of parts is taken, impossible dates included, because refusals and their
    // codes must be kept as faithfully as valid answers.
    std::vector<int32_t> dates;
    for (int32_t year : {0, 1, 1876, 1877, 2004, 2031, 2032, 9999})
        for (int32_t month : {0, 1, 2, 12, 13, 98, 99})
            for (int32_t day : {0, 1, 15, 28, 29, 30, 31, 32, 99})
                dates.push_back(year * 10000 + month * 100 + day);
    // Short numbers split like any other: 2004 is day 4 of month 20 in year 0, and 200412 is 12
    // April of year 20.
    for (int32_t odd : {-20040115, -115, dt_unknown, 2004, 200412})
        dates.push_back(odd);
    const char forms[] = {' ', '1', '6', '9', 'A'};
    const int32_t flags[] = {0, 4, 8, 16};
    // The two todays disagree on some dates: 1876 is too old for 2026 but not for 2004, and 2031
    // is too far ahead for 2004 but not for 2026. An answer kept under one today and given under
    // the other would show.
    const int32_t todays[] = {kToday, 20040101};
    // One memo serves all three passes, so later questions meet what earlier ones left in it.
    vetra::DateCheckMemo memo;
    auto expectSame = [&](int32_t date, const vetra::DateCheckInput& input) {
        const vetra::DateCheck kept = memo.check(date, input);
        const vetra::DateCheck fresh = vetra::VRi_ValidDate(date, input);
        EXPECT_EQ(fresh.code, kept.code) << date << " form '" << input.lastDateForm << "' flag " << input.datePartFlag
                                         << " today " << input.today;
        EXPECT_EQ(fresh.result, kept.result) << date;
    };
    // Forward, backward, then each date and form under every today in turn.
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t k = 0; k < dates.size(); ++k) {
            // The second pass walks the list from its end, so dates that share a place push each
            // other out in the opposite order.
            const int32_t date = dates[pass == 1 ? dates.size() - 1 - k : k];
            for (const char form : forms) {
                for (const int32_t today : todays) {
                    // In the first two passes both turns of the today loop use todays[0], which
                    // asks the same four flags again at once; only the third pass really changes
                    // today.
                    for (const int32_t flag : flags)
                        expectSame(date, vetra::DateCheckInput{flag, form, pass == 2 ? today : todays[0]});
                }
            }
        }
    }
}

// The usual-date test by a range worked out per today answers as
// isUsualValidDate, today after today, at the edges of the years and of
// MMDD; where the years would take in 0 or 9999 it answers no usual date.
TEST(UsualDates, AnswerAsTheUsualDateRuleTodayAfterToday)
{
    // The years 150 and 9993 are the last ones whose limits stay within 1 to 9998; 149 would reach
    // down to 0 and 9994 up to 9999. 20040101 comes again at the end, after quite different
    // todays.
    const int32_t todays[] = {20040101, kToday, 1500101, 1490101, 99930101, 99940101, 0, -20040101, 10101,
                              2147483647, 20040101};
    const int32_t monthDays[] = {0, 1, 100, 101, 128, 129, 131, 200, 1200, 1228, 1229, 1301, 9999};
    const int32_t odd[] = {0, -1, -20040115, INT32_MIN, INT32_MAX, dt_unknown, 2004, 200412};
    const char forms[] = {' ', '1', '9', 'A'};
    // The object is shared by all todays and both passes, so a range left over from the previous
    // today would give wrong answers here.
    vetra::UsualDates usual;
    int checked = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const int32_t today : todays) {
            const int32_t thisYear = today / 10000;
            // This repeats the year limits of the validity test, 149 back and 5 ahead, and is true
            // when they take in neither 0 nor 9999.
            const bool plain = thisYear - 149 >= 1 && thisYear + 5 <= 9998;
            std::vector<int32_t> dates(std::begin(odd), std::end(odd));
            // Years just inside and just outside both limits are tried. The bound of 214747 below
            // keeps the product within 32 bits: 214747 * 10000 + 9999 is 2147479999, while the
            // next year with 9999 would overflow.
            for (int32_t year : {thisYear - 150, thisYear - 149, thisYear - 148, thisYear, thisYear + 4, thisYear + 5,
                                 thisYear + 6, 0, 1, 9998, 9999, 10000})
                for (const int32_t md : monthDays)
                    if (year >= -214747 && year <= 214747) dates.push_back(year * 10000 + md);
            for (const int32_t date : dates) {
                for (const char form : forms) {
                    for (const int32_t flag : {0, 8}) {
                        const vetra::DateCheckInput input{flag, form, today};
                        const bool rule = vetra::isUsualValidDate(date, input);
                        // Alternate todays so that each date is tested right after a change.
                        const bool fast = usual.holds(date, input);
                        if (plain)
                            EXPECT_EQ(rule, fast) << date << " today " << today << " form " << form << " flag " << flag;
                        else
                            EXPECT_FALSE(fast) << date << " today " << today;
                        // Counts what the rule accepts, not the fast answer, so that the check at
                        // the end fails if the dates tried were nearly all refused and the
                        // comparison proved little.
                        checked += rule ? 1 : 0;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 100);  // the table reaches usual dates
}

// The parts are cut out by division and remainder with no validity test, so whatever number is
// given is split.
TEST(DateBuiltins, PartsUseTruncatingArithmetic)
{
    EXPECT_EQ(vetra::dateDay(20041231), 31);
    EXPECT_EQ(vetra::dateMonth(20041231), 12);
    EXPECT_EQ(vetra::dateYear(20041231), 2004);
    // dt_unknown is 2147483647, which splits into 214748, 36 and 47; a caller that wants unknown
    // dates kept apart must test for them first.
    EXPECT_EQ(vetra::dateDay(dt_unknown), 47);
    EXPECT_EQ(vetra::dateMonth(dt_unknown), 36);
    EXPECT_EQ(vetra::dateYear(dt_unknown), 214748);
    // Division and remainder keep the sign in C++, so both the day and the year of a negative date
    // are negative.
    EXPECT_EQ(vetra::dateDay(-20041231), -31);
    EXPECT_EQ(vetra::dateYear(-20041231), -2004);
}

// Only the full month/day/year text with two-digit month and day is turned round, trailing blanks
// allowed. The other texts are read as a leading integer that stops at the first character that is
// no digit: "12/31/03" gives 12, "1/2/2003" gives 1, and an empty text 0.
TEST(DateBuiltins, LiteralArguments)
{
    const struct {
        const char* text;
        int32_t date;
    } cases[] = {
        {"12/31/2003", 20031231}, {"12/31/2003  ", 20031231}, {"20031231", 20031231},
        {"12/31/03", 12},         {"1/2/2003", 1},            {"", 0},
        {"  -5x", -5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vetra::dateFromLiteral(c.text), c.date) << "[" << c.text << "]";
}

// Builds the four stored bytes lowest first, whatever the byte order of the machine: 5 becomes 05
// 00 00 00. The cast to unsigned makes the shifts of a negative value well defined.
std::string littleEndian(int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// The second character of the form tells how the text is laid out, in either case. Two-digit years
// get 19 in front, and forms without a day put 99 in its place, so "1299" under DA becomes
// 19991299; all zeros stay zeros instead. A form not recognised, such as Dx or the three-character
// D6X, copies the text, cut or padded to eight characters.
TEST(DateBuiltins, NormaliseDateTexts)
{
    const struct {
        const char* form;
        const char* value;
        const char* result;
    } cases[] = {
        {"D6", "12/31/2004", "20041231"},   {"d6", "12/31/2004", "20041231"},
        {"D5", "12/31/99", "19991231"},     {"D5", "12-31-99", "19991231"},
        {"D3", "991231", "19991231"},       {"D7", "123199", "19991231"},
        {"D8", "12312004", "20041231"},     {"D9", "122004", "20041299"},
        {"DA", "1299", "19991299"},         {"Da", "1299", "19991299"},
        {"D9", "000000", "00000000"},       {"DA", "0000", "00000000"},
        {"DA", "    x", "        "},        {"D6", "   \r\n", ""},
        {"D6", "12/31/2004\r\n", "20041231"},
        {"Dx", "20041231", "20041231"},     {"D6X", "12/31/2004", "12/31/20"},
        {"D1", "2004", "2004    "},
    };
    for (const auto& c : cases) {
        const auto result = vetra::generalizeTextDate(c.form, c.value);
        // Must stop the test, since the next line dereferences the optional.
        ASSERT_TRUE(result.has_value()) << c.form << " [" << c.value << "]";
        EXPECT_EQ(*result, c.result) << c.form << " [" << c.value << "]";
    }
    // D0 gives no value at all, unlike Dx above, which hands its text through.
    EXPECT_FALSE(vetra::generalizeTextDate("D0", "20041231").has_value());
}

TEST(DateBuiltins, NormaliseStoredDates)
{
    // Form 6 picks fixed positions, so the short "12/31/20" yields year "20" and two blanks before
    // 1231. Form 2 prints the stored number right-aligned in eight characters, and form 4 adds
    // 19000000 first: 41231 becomes 19041231.
    const struct {
        char form;
        std::string stored;
        const char* result;
    } cases[] = {
        {'6', "12/31/2004", "20041231"},
        {'6', "          ", "        "},
        {'6', "12/31/20", "20  1231"},  // positions beyond a short field read as blanks
        {'2', littleEndian(20041231), "20041231"},
        {'2', littleEndian(5), "       5"},
        {'2', littleEndian(-123456789), "-1234567"},  // cut to the eight characters
        {'4', littleEndian(41231), "19041231"},
        {'4', littleEndian(5), "19000005"},
        {'9', "000000", "00000000"},
    };
    for (const auto& c : cases) {
        const auto result = vetra::generalizeFieldDate(c.form, c.stored);
        ASSERT_TRUE(result.has_value()) << c.form;
        EXPECT_EQ(*result, c.result) << c.form;
    }
    // An unknown form letter gives no value here, where the text version copies its input for Dx.
    EXPECT_FALSE(vetra::generalizeFieldDate('X', "20041231").has_value());
}

} // namespace
