#pragma once
// Text of NAACCR records: single bytes of the system's character set.

#include <QString>

// A copy of the text in which every character below code 32 or above 126
// is a blank; the length stays.
QString ReplaceNonPrintable(const QString &text);
