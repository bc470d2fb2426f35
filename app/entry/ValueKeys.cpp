/*
 * Decides which typed keys reach a value and puts the mask into dates typed as plain digits.
 * ValidKeyStroke looks up the item's key class and leaves the verdict to KeyFitsClass.
 */
#include "ValueKeys.h"

#include "NAACCRLayout.h"
#include "ProgramState.h"

#include <QApplication>

namespace {
constexpr int Backspace = 8;
}

bool KeyFitsClass(int keyAscii, const QString &keyClass)
{
    if (keyAscii == Backspace)
        return true;
    if (keyClass == QLatin1String("N"))
        return keyAscii >= '0' && keyAscii <= '9';
    if (keyClass == QLatin1String("L"))
        return keyAscii >= 65 && keyAscii <= 122;
    return true;
}

bool ValidKeyStroke(int keyAscii, int itemNo)
{
    if (keyAscii == Backspace || !CurrentLayout)
        return true;
    const int index = CurrentLayout->IndexByNAACCRItemNo(itemNo);
    // Without a usable index there is no class to test against, so the key passes.
    if (index < 1)
        return true;
    return KeyFitsClass(keyAscii, CurrentLayout->ValidateKey(index));
}

int nEnterNumOnly(int keyAscii)
{
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == Backspace)
        return keyAscii;
    QApplication::beep();
    return 0;
}

QString LaidOutAsDate(const QString &value)
{
    if (value.isEmpty() || value.size() > 8)
        return value;
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return value;
    // "1021999" is padded to "01021999" and comes out as "01/02/1999".
    const QString digits = value.rightJustified(8, QLatin1Char('0'));
    return digits.left(2) + QLatin1Char('/') + digits.mid(2, 2) + QLatin1Char('/') + digits.mid(4);
}
