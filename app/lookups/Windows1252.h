#pragma once
// The single-byte Windows-1252 code page the staging library reads and
// writes. A character outside it goes as "?"; the five unassigned bytes of
// 0x80-0x9F read as the control characters of the same numbers.

#include <QByteArray>
#include <QString>

QByteArray ToWindows1252(const QString &text);
QString FromWindows1252(const QByteArray &bytes);
