#pragma once
// Text of NAACCR records: single bytes of the system's character set
// (Windows-1252), one byte per character, never UTF-8.

#include <QByteArray>
#include <QString>

// A copy of the text in which every character below code 32 or above 126
// is a blank; the length stays.
QString ReplaceNonPrintable(const QString &text);

// The text in Windows-1252, one byte per character, so that a record keeps
// its columns; a character that set lacks becomes "?" (one per UTF-16
// unit, so the byte count always equals the text's length).
QByteArray SingleByteText(const QString &text);

// The inverse of SingleByteText: each byte one character of Windows-1252.
// The five bytes that set leaves undefined become U+FFFD.
QString TextOfSingleBytes(const char *bytes, qsizetype count);

// A byte that holds no character of a value: below 32, 127, or one of the
// five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
bool IsControlByte(unsigned char byte);
