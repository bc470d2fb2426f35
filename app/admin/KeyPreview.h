#pragma once
// What the login and user windows do to every key typed into an entry box:
// letters reach the box in upper case, and a box may refuse blanks.

class QLineEdit;

enum class Blanks { Allowed, Dropped };

// Installs the filter on the box; it lives as long as the box.
void TypeUpperCase(QLineEdit *box, Blanks blanks = Blanks::Allowed);

// Keeps only the keys a number box takes (the digits, the point and
// backspace, as FilterNumericKey says); every other character is dropped.
void TypeNumberKeys(QLineEdit *box);
