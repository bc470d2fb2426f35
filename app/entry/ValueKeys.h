#pragma once
// What the value box lets through as it is typed into, and how a date typed
// without its mask is laid out before it is tested.

#include <QString>

// A key class of the layout: "N" digits only; "L" the characters from "A"
// to "z" (after upper-casing the letters and [ \ ] ^ _ `); any other class
// every key. Backspace (8) always passes.
bool KeyFitsClass(int keyAscii, const QString &keyClass);
// The same for a NAACCR item of the current layout (its ValidateKey).
bool ValidKeyStroke(int keyAscii, int itemNo);
// The key itself for "0" to "9" and backspace; otherwise a beep and 0.
int nEnterNumOnly(int keyAscii);
// A date typed as a number (up to eight digits, zeros added in front) laid
// out as "00/00/0000"; any other text unchanged.
QString LaidOutAsDate(const QString &value);
