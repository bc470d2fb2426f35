#include "DateMask.h"

#include "MlStringModule.h"

#include <QLineEdit>

const QString EmptyDateMask = QStringLiteral("__/__/____");

void SetDateInputMask(QLineEdit *box, DatePlaces places)
{
    // The stored mask's "#" is a digit place; Qt spells a required digit
    // "9" and one that may stay blank "0".
    QString mask = TextByNumber(1801);
    mask.replace(QLatin1Char('#'), places == DatePlaces::DigitOnly ? QLatin1Char('9') : QLatin1Char('0'));
    box->setInputMask(mask + QStringLiteral(";_"));
}

QString MaskedText(const QLineEdit *box)
{
    return box->displayText();
}
