#include "DateInputs.h"

#include "MlStringModule.h"

#include <QLineEdit>

QLineEdit *NewDateInput(QWidget *parent, const char *name)
{
    auto *input = new QLineEdit(parent);
    input->setObjectName(QLatin1String(name));
    SetDateMask(input);
    return input;
}

void SetDateMask(QLineEdit *input)
{
    // "#" of the stored mask is an optional digit; Qt spells it "0".
    QString mask = TextByNumber(1801);
    mask.replace(QLatin1Char('#'), QLatin1Char('0'));
    input->setInputMask(mask + QStringLiteral(";_"));
}

QString DateInputText(const QLineEdit *input)
{
    return input->displayText();
}

void ClearDateInput(QLineEdit *input)
{
    input->clear();
}
