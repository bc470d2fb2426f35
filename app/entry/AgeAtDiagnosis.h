#pragma once
// The age at diagnosis (item 230) from the birth date (240) and the date of
// diagnosis (390) as the layout holds them, in the display order of the
// language: month first in English, day first in Spanish. 99 as month or
// day and 9999 as year mean "not given".

#include <QString>

// The age in whole years, without leading zeros; "999" when either year is
// 9999; "" when either date is empty. A missing month counts as July 1st, a
// missing day as the 15th. A date part that is not a number throws
// std::invalid_argument naming the date.
QString AgeFromDates(const QString &birthDate, const QString &diagnosisDate, int languageId);

// Computes the age of the open abstract and stores it, three digits with
// leading zeros, in item 230 and its grid row (EntryScreen::UpdateGridField).
// Returns the age as AgeFromDates gives it; a failure is shown in the
// routine's error box and nothing is stored.
QString GetAgeDXStatus();
