/*
 * Takes project numbers and names out of typed text and list entries; both number readers share
 * leadingNumber, which stops at the first character that does not fit.
 */
#include "ProjectIdBox.h"

namespace {

// The leading number's characters: digits, and one point among them.
QString leadingNumber(const QString &text)
{
    // "12.5.3" gives "12.5", "7a" gives "7" and "a7" gives nothing.
    QString number;
    bool point = false;
    for (const QChar c : text.trimmed()) {
        if (c.isDigit())
            number += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else
            break;
    }
    return number;
}

} // namespace

double LeadingValue(const QString &text)
{
    const QString number = leadingNumber(text);
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

std::optional<int> ProjectNumberInBox(const QString &text)
{
    const QString number = leadingNumber(text);
    const QString whole = number.section(QLatin1Char('.'), 0, 0);
    if (whole.isEmpty())
        return number.size() > 1 ? std::optional<int>(0) : std::nullopt; // ".5" is 0, "." nothing
    bool ok = false;
    const int value = whole.toInt(&ok);
    // A number too large for int fails to convert and gives none.
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString ProjectNumberPart(const QString &trimmedIdText)
{
    // Longer numbers are not cut: "123" stays "123".
    return trimmedIdText.rightJustified(2, QLatin1Char(' '));
}

QString ProjectNamePart(const QString &entryText)
{
    const int tab = entryText.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : entryText.mid(tab + 1);
}
