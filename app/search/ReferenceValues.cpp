/*
 * Reads the text fields of a record as numbers, whole numbers, canonical decimals or dates, and
 * gives back an empty result when the text does not fit. One shared pattern decides what counts as
 * a number, so ReadNumber and CanonicalDecimal agree on the accepted forms, and ReadWholeNumber
 * builds on ReadNumber. Nothing but that pattern is kept between calls.
 */
#include "ReferenceValues.h"

#include "ProgramState.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

const QRegularExpression &numberForm()
{
    // Groups 1 to 4 are the sign, the digits before the point, the digits after it and the
    // exponent; CanonicalDecimal relies on this numbering.
    static const QRegularExpression form(
        QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eEdD]([+-]?\\d+))?$"));
    return form;
}

} // namespace

std::optional<double> ReadNumber(const QString &text)
{
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = numberForm().match(t);
    // Both digit groups may be empty in the pattern, so "." and "E5" match it and are turned away
    // here.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString normal = t;
    normal.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double value = normal.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint32> ReadWholeNumber(const QString &text, bool *outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    const std::optional<double> number = ReadNumber(text);
    if (!number)
        return std::nullopt;
    const double rounded = std::nearbyint(*number); // the default mode rounds halves to even
    // The range is tested after rounding: 2147483647.4 becomes 2147483647 and passes, 2147483647.5
    // becomes 2147483648 and is refused.
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max()) {
        if (outOfRange)
            *outOfRange = true;
        return std::nullopt;
    }
    return qint32(rounded);
}

QString CanonicalDecimal(const QString &text)
{
    const QRegularExpressionMatch m = numberForm().match(text.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return QString();
    QString digits = m.captured(2) + m.captured(3);
    // The decimal point stands after `point` digits.
    qint64 point = m.captured(2).size() + (m.captured(4).isEmpty() ? 0 : m.captured(4).toLongLong());
    // The bound keeps a large exponent from producing a huge run of zeros.
    if (point > 400 || point < -400)
        return QString();
    // A point left of the digits needs leading zeros: "1.25E-3" gives digits "125" and point -2,
    // then "00125" and point 0, and ends as "0.00125".
    if (point < 0) {
        digits.prepend(QString(int(-point), QLatin1Char('0')));
        point = 0;
    }
    if (point > digits.size())
        digits.append(QString(int(point - digits.size()), QLatin1Char('0')));
    QString whole = digits.left(int(point));
    QString fraction = digits.mid(int(point));
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString result = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    if (m.captured(1) == QLatin1String("-") && result != QLatin1String("0"))
        result.prepend(QLatin1Char('-'));
    return result;
}

QDate ReadDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate date = QDate::fromString(t, Qt::ISODate);
    if (date.isValid())
        return date;
    const bool dayFirst = LanguageID == 1034;
    for (const char *form : {"M/d/yyyy", "MM/dd/yyyy"}) {
        QString f = QString::fromLatin1(form);
        if (dayFirst)
            f = f.startsWith(QLatin1String("MM")) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("d/M/yyyy");
        // ISO text has been tried before this, so only the slash forms depend on the language:
        // "1/2/2020" is 1 February for 1034 and January 2 otherwise.
        date = QDate::fromString(t, f);
        if (date.isValid())
            return date;
    }
    return QDate();
}
