#pragma once
// The three text forms of a date: the display form typed and read by the
// user (MM/DD/YYYY, DD/MM/YYYY in Spanish), the stored form YYYYMMDD of the
// NAACCR date items and the exchange form MMDDYYYY. The stored form also
// carries the registry's codes: day or month 99 (undetermined),
// "99999999", "88888888" (not applicable) and "00000000" (no date).

#include <QDate>
#include <QString>

// Converts `value` by the mode letter (any case):
//   "M" display -> stored, validated; "D" stored -> display;
//   "N" stored -> exchange; "F" display -> exchange, cut by position.
// The caller's value is trimmed of blanks in place first. The result is the
// converted text, "" for a value that is refused or cannot be converted, or
// "H" (mode "M" only) for an accepted date whose year is after the current
// year (8888 and 9999 excepted). A two-digit year in mode "M" also shows
// the message asking for the full four-digit year.
// Calendar days follow the full Gregorian rule: 02/29/1900 is refused.
QString ConvertDate(QString &value, const QString &mode);
// The same for a value the caller does not keep.
QString ConvertDate(const QString &value, const QString &mode);

// A date the computer wrote (ISO as stored in the databases, or the
// system's short form) rewritten in the display order: MM/DD/YYYY while
// LanguageID is 1033 or 0, DD/MM/YYYY otherwise. The value is trimmed in
// place; "" gives ""; a text that is no date (the zero forms too) comes back
// unchanged.
QString FormatDisplayDate(QString &value);
QString FormatDisplayDate(const QString &value);
QString FormatDisplayDate(const QDate &date);
