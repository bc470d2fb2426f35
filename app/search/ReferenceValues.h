#pragma once
// How the reference imports read the values of a record's fields: numbers
// as the classic number parser took them, whole numbers rounded half to
// even, exact decimals kept as their canonical text, dates.

#include <QDate>
#include <QString>
#include <optional>

// The number a trimmed field holds: an optional sign, digits with at most
// one decimal point, an optional exponent. "" and "4x2" are no numbers.
std::optional<double> ReadNumber(const QString &text);
// The nearest 32-bit whole number (halves to the even one); none when the
// text is no number. `outOfRange` is set for a number beyond 32 bits.
std::optional<qint32> ReadWholeNumber(const QString &text, bool *outOfRange = nullptr);
// The exact decimal a text holds, written canonically ("012.50" -> "12.5",
// "1E3" -> "1000", "-0" -> "0"); a null string when it is no number.
QString CanonicalDecimal(const QString &text);
// A date written in the order of the language (MM/DD/YYYY, DD/MM/YYYY in
// Spanish) or as YYYY-MM-DD; an invalid QDate when it is none.
QDate ReadDate(const QString &text);
