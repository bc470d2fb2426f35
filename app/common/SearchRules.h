#pragma once
// The rules the search windows share: how a typed name and hospital are
// rewritten before a query, how a masked date box reads, and the query a
// window runs (its text with the user's values beside it, never in it).

#include "DateMask.h"

#include <QString>
#include <QVariantList>

// A query and the values of its ? marks. `runnable` is false when a typed
// value cannot be what its criterion compares (an id that is no number, a
// date that is no date): the query counts as one that failed.
struct SearchQuery {
    QString sql;
    QVariantList params;
    bool runnable = true;
};

// The asterisk rule: a trimmed name holding "*" anywhere loses its last
// character (so a trailing "*" goes; one elsewhere stays and still matches
// any letters). Other names come back as typed.
QString AsteriskRule(const QString &typed);
// The hospital rule: fewer than 10 characters are trimmed and filled with
// zeros on the left to 10 (blanks only give ""); longer texts stay as typed.
QString HospitalRule(const QString &typed);
// A typed name as the bound value of "LIKE ?": trimmed, "*" as any
// letters, followed by "%" (a search by leading letters).
QString NamePrefixPattern(const QString &name);
// A typed name as the bound value of "LIKE ? ESCAPE '\'": trimmed, every
// character standing for itself ("%", "_" and "*" included), followed by
// "%" (names that begin with it).
QString LiteralPrefixPattern(const QString &name);
// The medical record criterion: an abstract without a number passes, else
// the trimmed number equals the trimmed entry or VAL reads the same leading
// number from both ("00123" finds "123"). Appends the condition's two values
// (VAL must be registered on the connection, JetVal.h).
QString MedRecCondition(const QString &entry, QVariantList &params);
// A date box as YYYYMMDD read by position: the year, then month and day in
// the order of the language (day first for 1034). Place holders stay, so a
// date typed in part matches nothing.
QString DisplayOrderStoredDate(const QString &boxText, int languageId);
// A month/day/year box ("12/31/1950") as YYYYMMDD, read by position as the
// find window does in both languages.
QString MonthFirstStoredDate(const QString &boxText);
// A month/day/year box as the ISO day "1950-12-31"; "" when it is no valid date.
QString MonthFirstIsoDate(const QString &boxText);
// A whole number typed into an id box ("5", "5.0"); false for "", "." or "1.2.3".
bool ReadIdNumber(const QString &typed, qint64 &value);

// The masked date box of a search window (DateMask.h): every place a digit.
void SetSearchDateMask(QLineEdit *box);
