#include "DateInputs.h"

#include "DateMask.h"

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
    // A typed "_" leaves a place blank, as the exchange windows always let it.
    SetDateInputMask(input, DatePlaces::DigitOrBlank);
}

QString DateInputText(const QLineEdit *input)
{
    return MaskedText(input);
}

void ClearDateInput(QLineEdit *input)
{
    input->clear();
}
