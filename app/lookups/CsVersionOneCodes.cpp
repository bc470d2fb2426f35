/*
 * Shortens a code picked for item 2810 or 2830 to two characters or refuses it with a message;
 * other items take the code unchanged.
 */
#include "CsVersionOneCodes.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramTitle.h"

QString VersionOneCode(const QString &code)
{
    if (code.size() == 2)
        return code;
    if (code == QLatin1String("888") || code == QLatin1String("999"))
        return code.left(2);
    // 450 gives 45, while 455 comes back empty, which FitCodeToField takes as a refusal.
    if (code.size() == 3 && code.at(2) == QLatin1Char('0'))
        return code.left(2);
    return QString();
}

bool FitCodeToField(int itemNo, const QString &code, QString &chosen)
{
    if (code.isEmpty() || (itemNo != 2810 && itemNo != 2830)) {
        chosen = code;
        return true;
    }
    chosen = VersionOneCode(code);
    if (!chosen.isEmpty())
        return true;
    MsgBox(TextByNumber(2233).arg(code).arg(itemNo), MsgStyle::Information, ProgramTitle());
    return false;
}
