// Date values of the edit language: a signed 32-bit YYYYMMDD where a part of 0
// is missing and a month or day of 99 or a year of 9999 is unknown. The
// comparisons, differences, interval tests and the validity test that the
// date built-ins compute once their arguments are read.
#pragma once

#include <cstdint>

namespace vetra {

// The edit language's constants for dates.
constexpr int32_t dt_unknown = 2147483647;  // the unknown result
constexpr int32_t dt_max = 2;               // fill unknown parts for the longest span
constexpr int32_t dt_exact = 3;             // fill nothing
// Fill mode 1 (no constant of its own) fills for the shortest span.
constexpr int32_t kFillShortest = 1;

struct DateParts {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};

// VRi_SplitDate: truncating division, so negative values give negative parts.
DateParts VRi_SplitDate(int32_t date);

// VRi_DateCompare: -1, 0 or 1 comparing the two numbers.
inline int32_t VRi_DateCompare(int32_t date1, int32_t date2)
{
    return date1 < date2 ? -1 : date1 > date2 ? 1 : 0;
}

// VRi_DayOfYear: day of the year from 1; 0 for a month outside 1 to 12.
int32_t VRi_DayOfYear(int32_t year, int32_t month, int32_t day);

// VRi_FillDateParts: fills the unknown months and days (0 or 99) of the
// earlier and the later date by the fill mode (its low 16 bits count). 0, or
// -1 when the difference is unknown: a year 0 or 9999, or a part to fill under
// a mode that fills nothing.
int32_t VRi_FillDateParts(DateParts& earlier, DateParts& later, int32_t mode);

// Days from date1 to date2 (negative when date2 is earlier), or dt_unknown.
// Months outside 1 to 12 or days outside 1 to 31 after filling give
// dt_unknown as well: such a date has no place in time.
int32_t VRi_DayDiff(int32_t date1, int32_t date2, int32_t mode);
// The day difference divided by 30 or 365, truncated toward zero; dt_unknown
// stays dt_unknown.
int32_t VRi_MonthDiff(int32_t date1, int32_t date2, int32_t mode);
int32_t VRi_YearDiff(int32_t date1, int32_t date2, int32_t mode);

// 1 when the difference is known and lies from minimum to maximum, else 0.
int32_t VRi_DayInterval(int32_t date1, int32_t date2, int32_t minimum, int32_t maximum,
                        int32_t mode);
int32_t VRi_MonthInterval(int32_t date1, int32_t date2, int32_t minimum, int32_t maximum,
                          int32_t mode);
int32_t VRi_YearInterval(int32_t date1, int32_t date2, int32_t minimum, int32_t maximum,
                         int32_t mode);

// What the validity test reads of the engine object: the date-part flag left
// by the last date field read (0, 4, 8 or 16), that field's date form ('1' to
// '9' or 'A'; anything else after other fields) and today as YYYYMMDD.
struct DateCheckInput {
    int32_t datePartFlag = 0;
    char lastDateForm = ' ';
    int32_t today = 0;
};

// The detailed reason of a validity test and the test's result.
struct DateCheck {
    int32_t code = 0;    // 0, 4, 8, 16 (invalid day, month, year), 32, 64, 128
                         // (missing day, month, year), 256, 512, 1024 (unknown)
    int32_t result = 0;  // 0 valid, 1 missing, 2 invalid, dt_unknown
};

// VRi_ValidDate. The engine keeps `code` as its last date check.
DateCheck VRi_ValidDate(int32_t date, const DateCheckInput& input);

// The usual date, which VRi_ValidDate finds valid (code 0) at once: no
// date-part flag, a form that stores a day, a known year from 149 years
// before today's to 5 after it, a month of 1 to 12 and a day every month
// has. False says nothing: VRi_ValidDate answers then. Inline, so that the
// date built-ins answer most dates without a call.
inline bool isUsualValidDate(int32_t date, const DateCheckInput& input)
{
    if (input.datePartFlag != 0 || input.lastDateForm == '9' || input.lastDateForm == 'A')
        return false;
    const int32_t year = date / 10000;
    const int32_t thisYear = input.today / 10000;
    if (year <= thisYear - 150 || year > thisYear + 5 || year == 0 || year == 9999)
        return false;
    const int32_t rest = date - year * 10000;
    const int32_t month = rest / 100;
    const int32_t day = rest - month * 100;
    return uint32_t(month - 1) < 12 && uint32_t(day - 1) < 28;
}

// isUsualValidDate with today's part worked out once per today (the date
// built-ins test date after date against the same today): one range of
// dates stands for the years. Where that range would take in year 0 or 9999
// it stands for none, and every date is left to VRi_ValidDate.
class UsualDates {
public:
    bool holds(int32_t date, const DateCheckInput& input) {
        if (input.today != today_) [[unlikely]] setToday(input.today);
        if (input.datePartFlag != 0 || input.lastDateForm == '9' || input.lastDateForm == 'A') return false;
        // The range starts a year: the rest of the distance into it is MMDD.
        const uint32_t into = uint32_t(date) - first_;
        if (into >= span_) return false;
        const uint32_t rest = into % 10000u;
        const uint32_t month = rest / 100u;
        return month - 1u < 12u && rest - month * 100u - 1u < 28u;
    }

private:
    void setToday(int32_t today);
    // Today 0 stands for no year at all (year 0 in its range).
    int32_t today_ = 0;
    uint32_t first_ = 0;  // the first day of the earliest year, YYYY0000
    uint32_t span_ = 0;   // dates from first_ on that lie within the years
};

// The value VRi_SetToday keeps: today from the local clock as YYYYMMDD.
int32_t VRi_TodayFromClock();

} // namespace vetra
