#include "BoundDates.h"

#include "ProgramState.h"

int BoundDateFault(const QString &text)
{
    if (text.size() < 10)
        return 926;
    const bool dayFirst = LanguageID == 1034;
    // Anything but two digits reads as 0, which no range holds.
    const int month = text.mid(dayFirst ? 3 : 0, 2).toInt();
    const int day = text.mid(dayFirst ? 0 : 3, 2).toInt();
    if (month < 1 || month > 12)
        return 927;
    if (day < 1 || day > 31)
        return 928;
    return 0;
}

int BoundDateTitle(int which) { return 928 + qBound(1, which, 3); }
