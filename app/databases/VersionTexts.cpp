/*
 * Turns version texts into numbers in two ways: leniently for schema versions, strictly for NAACCR
 * versions.
 */
#include "VersionTexts.h"

#include "DbError.h"

#include <QRegularExpression>

#include <cmath>

double LeadingNumber(const QString &text)
{
    static const QRegularExpression number(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

qint16 VersionNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < -32768.5 || value > 32767.5)
        throw db::DbError(13, "VersionNumber", "Type mismatch: the NAACCR version \"" + text + "\" is not a number");
    // Halves go to the even neighbour in the default rounding mode: 10.5 gives 10, 11.5 gives 12.
    return qint16(std::nearbyint(value));
}
