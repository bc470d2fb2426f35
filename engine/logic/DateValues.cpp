/*
 * Works out differences, interval tests and validity for dates held as YYYYMMDD integers. Month,
 * year and interval functions build on VRi_DayDiff, which orders the two dates, fills their
 * missing or unknown parts and counts days, so a change to filling or counting reaches them too.
 * An unknown difference passes up that chain as dt_unknown until an interval test turns it into 0.
 * Validity goes another way: the first rule that matches yields a reason code, which is then
 * mapped to a result.
 */
#include "DateValues.h"

// Header-only, standard C++: the one leap-year rule of the whole system.
#include "GregorianCalendar.h"

#include <ctime>
#include <initializer_list>

namespace vetra {

namespace {

// Day of the year on which each month starts in a common year; row 0 unused.
constexpr int32_t kMonthStart[13] = {0, 1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

bool isUnknownPart(int32_t part) { return part == 0 || part == 99; }
bool isUnknownYear(int32_t year) { return year == 0 || year == 9999; }

int32_t fillMode(int32_t mode) { return mode & 0xFFFF; }

int32_t monthLength(int32_t year, int32_t month)
{
    return calendar::daysInMonth(year, month);
}

int32_t intervalTest(int32_t difference, int32_t minimum, int32_t maximum)
{
    // dt_unknown is the largest int32_t, so without its own test a maximum of 2147483647 would
    // accept an unknown difference.
    return difference != dt_unknown && difference >= minimum && difference <= maximum ? 1 : 0;
}

} // namespace

DateParts VRi_SplitDate(int32_t date)
{
    // date / 100 - year * 100 and date % 100, from the remainder after the
    // year: it has the sign of the date, so truncation gives the same parts.
    DateParts p;
    p.year = date / 10000;
    const int32_t rest = date - p.year * 10000;
    p.month = rest / 100;
    p.day = rest - p.month * 100;
    return p;
}

int32_t VRi_DayOfYear(int32_t year, int32_t month, int32_t day)
{
    if (month < 1 || month > 12)
        return 0;  // the month table has no such row
    // 1 March 2024 gives 60 + 1 - 1 + 1 = 61; the leap day counts from March on.
    return kMonthStart[month] + day - 1 + (month > 2 && calendar::isLeapYear(year) ? 1 : 0);
}

int32_t VRi_FillDateParts(DateParts& e, DateParts& l, int32_t mode)
{
    // Both refusals come before any write, so after -1 the parts are unchanged.
    if (isUnknownYear(e.year) || isUnknownYear(l.year))
        return -1;
    const int32_t m = fillMode(mode);
    if (m != kFillShortest && m != dt_max
        && (isUnknownPart(e.month) || isUnknownPart(l.month) || isUnknownPart(e.day)
            || isUnknownPart(l.day)))
        return -1;

    // The shortest fill moves the earlier date late and the later date early. 20240099 to 20240510
    // becomes 10 May twice, 0 days; dt_max makes it 1 January to 10 May, 130 days.
    if (isUnknownPart(e.month)) {
        if (m == kFillShortest)
            e.month = e.year == l.year && !isUnknownPart(l.month) ? l.month : 12;
        else
            e.month = 1;
    }
    // The earlier month is already filled here, so it can be copied unchecked.
    if (isUnknownPart(l.month)) {
        if (m == kFillShortest)
            l.month = e.year == l.year ? e.month : 1;
        else
            l.month = 12;
    }
    // Must follow both month fills, since a filled month can make the two months equal.
    const bool sameMonth = e.year == l.year && e.month == l.month;
    if (isUnknownPart(e.day)) {
        if (m == kFillShortest)
            e.day = sameMonth && !isUnknownPart(l.day) ? l.day : monthLength(e.year, e.month);
        else
            e.day = 1;
    }
    if (isUnknownPart(l.day)) {
        if (m == kFillShortest)
            l.day = sameMonth ? e.day : 1;
        else
            l.day = monthLength(l.year, l.month);
    }
    return 0;
}

int32_t VRi_DayDiff(int32_t date1, int32_t date2, int32_t mode)
{
    // Ordered by raw number before filling, so a day of 99 sorts after the real days of its month.
    const bool forward = date1 <= date2;
    DateParts e = VRi_SplitDate(forward ? date1 : date2);
    DateParts l = VRi_SplitDate(forward ? date2 : date1);
    if (VRi_FillDateParts(e, l, mode) != 0)
        return dt_unknown;
    // Checked after filling, because 0 and 99 would fail these ranges.
    for (const DateParts& p : {e, l}) {
        if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31)
            return dt_unknown;
    }
    // 20231231 to 20240101 gives 1 - 365, and the loop adds 365 for 2023: 1 day.
    int32_t days = VRi_DayOfYear(l.year, l.month, l.day) - VRi_DayOfYear(e.year, e.month, e.day);
    for (int32_t year = e.year; year < l.year; ++year)
        days += calendar::isLeapYear(year) ? 366 : 365;
    return forward ? days : -days;
}

int32_t VRi_MonthDiff(int32_t date1, int32_t date2, int32_t mode)
{
    const int32_t days = VRi_DayDiff(date1, date2, mode);
    // Dividing dt_unknown would give 71582788, which looks like a real difference.
    return days == dt_unknown ? dt_unknown : days / 30;
}

int32_t VRi_YearDiff(int32_t date1, int32_t date2, int32_t mode)
{
    const int32_t days = VRi_DayDiff(date1, date2, mode);
    return days == dt_unknown ? dt_unknown : days / 365;
}

int32_t VRi_DayInterval(int32_t date1, int32_t date2, int32_t minimum, int32_t maximum,
                        int32_t mode)
{
    // The difference is signed: with date2 before date1, a minimum of 0 gives 0.
    return intervalTest(VRi_DayDiff(date1, date2, mode), minimum, maximum);
}

int32_t VRi_MonthInterval(int32_t date1, int32_t date2, int32_t minimum, int32_t maximum,
                          int32_t mode)
{
    return intervalTest(VRi_MonthDiff(date1, date2, mode), minimum, maximum);
}

int32_t VRi_YearInterval(int32_t date1, int32_t date2, int32_t minimum, int32_t maximum,
                         int32_t mode)
{
    return intervalTest(VRi_YearDiff(date1, date2, mode), minimum, maximum);
}

namespace {

// The order of the tests sets the priority: invalid, then missing, then unknown parts. 20240099
// gives 64 for its month, not 256 for its day.
int32_t reasonCode(int32_t date, const DateCheckInput& input)
{
    // The usual date passes every test below.
    if (isUsualValidDate(date, input))
        return 0;
    if (input.datePartFlag != 0)
        return input.datePartFlag;
    DateParts p = VRi_SplitDate(date);
    if (input.lastDateForm == '9' || input.lastDateForm == 'A')
        p.day = 15;  // month-and-year forms store no day
    const int32_t thisYear = input.today / 10000;
    // With today in 2024 this accepts 1875 to 2029; years 0 and 9999 are let through to their own
    // codes below.
    const bool yearInRange = p.year > thisYear - 150 && p.year <= thisYear + 5;
    if (!isUnknownYear(p.year) && !yearInRange)
        return 16;
    if (p.month >= 13 && p.month <= 98)
        return 8;
    if (p.day >= 32 && p.day <= 98)
        return 4;
    // Days up to 28 fit every month, and a month of 0 or 99 has no length to compare with.
    if (p.month >= 1 && p.month <= 12 && p.day >= 29 && p.day <= 31) {
        int32_t length = monthLength(p.year, p.month);
        if (p.month == 2 && isUnknownYear(p.year))
            length = 29;  // an unknown year may be a leap year
        if (p.day > length)
            return 4;
    }
    if (p.year == 0)
        return 128;
    if (p.month == 0)
        return 64;
    if (p.day == 0)
        return 32;
    if (p.year == 9999)
        return 1024;
    if (p.month == 99)
        return 512;
    if (p.day == 99)
        return 256;
    return 0;
}

} // namespace

DateCheck VRi_ValidDate(int32_t date, const DateCheckInput& input)
{
    DateCheck check;
    check.code = reasonCode(date, input);
    // Codes 4, 8 and 16 reach the default.
    switch (check.code) {
    case 0: check.result = 0; break;
    case 32: case 64: case 128: check.result = 1; break;
    case 256: case 512: case 1024: check.result = dt_unknown; break;
    default: check.result = 2; break;
    }
    return check;
}

void UsualDates::setToday(int32_t today)
{
    // The years isUsualValidDate takes: after 150 before today's, up to 5 after.
    const int32_t thisYear = today / 10000;
    const int32_t earliest = thisYear - 149, latest = thisYear + 5;
    today_ = today;
    const bool plain = earliest >= 1 && latest <= 9998;
    first_ = plain ? uint32_t(earliest) * 10000u : 0u;
    // A span of 0 makes holds() refuse every date. Today 20240615 gives first_ 18750000 and span_
    // 1550000.
    span_ = plain ? uint32_t(latest - earliest + 1) * 10000u : 0u;
}

int32_t VRi_TodayFromClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

} // namespace vetra
