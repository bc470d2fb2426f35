/*
 * Supplies the headings, the relative widths and the text forms of coded values for lists of
 * abstracts; headings and widths are matched by position, so a column added to one needs its place
 * in the other.
 */
#include "AbstractListColumns.h"

#include "MlStringModule.h"
#include "ProgramState.h"

QStringList AbstractListHeadings()
{
    return {TextByNumber(89),  TextByNumber(691), TextByNumber(149), PIDLabel,          TextByNumber(178),
            TextByNumber(692), TextByNumber(693), TextByNumber(694), TextByNumber(695), TextByNumber(696),
            TextByNumber(697), TextByNumber(698), TextByNumber(699), TextByNumber(700), TextByNumber(701),
            TextByNumber(702)};
}

QVector<double> AbstractListWidths()
{
    // The fractions add up to about 2.03, so the columns together take twice the list's width.
    return {1.0 / 3,  1.0 / 9, 1.0 / 12, 1.0 / 10, 1.0 / 22, 1.0 / 8, 1.0 / 8, 1.0 / 10,
            1.0 / 10, 1.0 / 15, 1.0 / 6, 1.0 / 15, 1.0 / 6,  1.0 / 6, 1.0 / 9, 1.0 / 6};
}

QString PaddedAbsRefId(const QString &id)
{
    // "42" becomes "0000000042"; an id longer than ten characters keeps its last ten.
    return id.isEmpty() ? QString() : (QStringLiteral("0000000000") + id).right(10);
}

bool IsCodeValue(const QString &value, int code)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    return ok && v == code;
}

QString SexLetter(const QString &sex)
{
    const QString code = sex.trimmed();
    return IsCodeValue(code, 1) ? QStringLiteral("M") : IsCodeValue(code, 2) ? QStringLiteral("F") : code;
}

QString VitalStatusText(const QString &vital)
{
    return vital.isEmpty() ? QString() : IsCodeValue(vital, 1) ? TextByNumber(732) : TextByNumber(733);
}
