#pragma once
// The one calendar rule of the system: the full Gregorian rule. A year
// divisible by 4 is a leap year, except a century year that 400 does not
// divide: 2000 is a leap year, 1900 and 2100 are not, so 29 February 1900
// is no date. Standard C++ only: the engine uses it as well.

namespace calendar {

constexpr bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The number of days of a month, 0 for a month outside 1 to 12.
constexpr int daysInMonth(int year, int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        return 0;
    }
}

// True when day and month name a day of that year's calendar.
constexpr bool isValidDate(int year, int month, int day)
{
    return day >= 1 && day <= daysInMonth(year, month);
}

} // namespace calendar
