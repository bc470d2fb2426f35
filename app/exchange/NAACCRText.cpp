#include "NAACCRText.h"

QString ReplaceNonPrintable(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() < 32 || c.unicode() > 126)
            c = QLatin1Char(' ');
    return out;
}
