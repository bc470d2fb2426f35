#pragma once
// The masked date inputs of the exchange windows: the mask of text 1801
// ("##/##/####"), read as the user sees it ("__/__/____" when empty).

#include <QString>

class QLineEdit;
class QWidget;

QLineEdit *NewDateInput(QWidget *parent, const char *name);
// Sets the input's mask from text 1801 (the windows' LoadFormTexts); a
// typed "_" leaves its place blank (DatePlaces::DigitOrBlank, DateMask.h).
void SetDateMask(QLineEdit *input);
// What the input shows: the typed digits with the mask's placeholders.
QString DateInputText(const QLineEdit *input);
// Empties the input; it then shows "__/__/____".
void ClearDateInput(QLineEdit *input);
