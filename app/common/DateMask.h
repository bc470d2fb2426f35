#pragma once
// The masked date boxes of every window: the mask of text 1801
// ("##/##/####", the same in both languages) with "_" holding the places;
// an untouched box shows EmptyDateMask and reads as it shows.

#include <QString>

class QLineEdit;

// What a place of the mask takes. Both take digits only and skip a typed
// blank. With DigitOnly a typed "_" is passed over too (the next digit
// takes the place) and Qt counts the box as acceptable only when full; with
// DigitOrBlank a typed "_" leaves its place blank and moves on.
enum class DatePlaces { DigitOnly, DigitOrBlank };

extern const QString EmptyDateMask; // "__/__/____"

// Sets the mask, and the click rule below.
void SetDateInputMask(QLineEdit *box, DatePlaces places);
// A click that lands past the box's first empty place ("_") puts the
// cursor on that place, so that typing fills the date from its start
// instead of from the middle of the mask ("__/01/0120"). A click on a
// place already typed, or into a full box, stays where it landed; a box
// without a mask is left alone.
void StartTypingAtFirstBlank(QLineEdit *box);
// What the box shows, place holders included ("12/3_/____").
QString MaskedText(const QLineEdit *box);
