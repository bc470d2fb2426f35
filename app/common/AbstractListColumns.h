#pragma once
// The columns the abstract lists of the find window and the selected cases
// window share, from the name to the date of last contact, and the shown
// form of their coded values. Each list adds its own columns after them.

#include <QStringList>
#include <QVector>

// The 16 headings (fetched by number at every call; the fourth is PIDLabel).
QStringList AbstractListHeadings();
// Their widths as fractions of the list's width.
QVector<double> AbstractListWidths();

// An abstract id as ten digits with leading zeros; "" stays "".
QString PaddedAbsRefId(const QString &id);
// The sex code 1 as "M", 2 as "F", any other value as stored (trimmed).
QString SexLetter(const QString &sex);
// The vital status 1 as text 732 (alive), any other as text 733; "" stays "".
QString VitalStatusText(const QString &vital);
// Whether the text reads as the number `code` ("1", " 1.0").
bool IsCodeValue(const QString &value, int code);
