/*
 * Splits a prompting specification into an upper-case name, its first argument and the preload
 * mark.
 */
#include "FieldPrompting.h"

PromptSpec ParsePromptSpec(const QString &specification)
{
    PromptSpec spec;
    spec.preload = specification.contains(QLatin1String("preload"), Qt::CaseInsensitive);
    const int open = specification.indexOf(QLatin1Char('('));
    const int close = specification.indexOf(QLatin1Char(')'));
    if (open < 0 || close < 0) {
        spec.name = specification.toUpper();
        return spec;
    }
    spec.name = specification.left(open).toUpper();
    // "Table(ab,cd)" gives name "TABLE" and first argument "ab"; a ")" standing before the "("
    // leaves the argument empty.
    const QString arguments = close > open ? specification.mid(open + 1, close - open - 1) : QString();
    const int comma = arguments.indexOf(QLatin1Char(','));
    spec.firstArgument = comma < 0 ? arguments : arguments.left(comma);
    return spec;
}
