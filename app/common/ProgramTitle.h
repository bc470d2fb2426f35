#pragma once
// The program's name as its windows and message boxes show it in their
// title bar (the text numbered 2, the same in every language), and the
// value the program writes into the vendor name item.

#include <QString>

QString ProgramTitle();

// The vendor name item's value: "TV " and the version text, cut to 10 characters.
QString VendorValue();
