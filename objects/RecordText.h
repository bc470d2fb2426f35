#pragma once
// How a stored value becomes the text of its field in a NAACCR record, for
// the record builder's direct writes: one place for the rule the formatted
// read (PadField, ConvertNAACCRDate) gives in the plain cases.

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

namespace hl {

bool isEightDigits(QStringView text);

// Writes the record text of a stored text of a field with this
// justification code (one letter, else none) and width: a date of eight
// stored digits in the record's order, else the trimmed text filled to the
// width by the justification (Z zeros after, Y zeros before, R blanks
// before) - at most `length` characters and never more than `room`, from
// `out`. False, with nothing written, for a case it leaves to the long way
// (a date field that is not eight digits, a date stored under another code).
bool writeRecordText(QStringView stored, QChar justification, int width, bool date, QChar *out, int room, int length);
// The same of a stored text of ASCII characters, as a packed row holds it.
bool writeRecordText(QByteArrayView ascii, QChar justification, int width, bool date, QChar *out, int room, int length);

// PadField(stored, code, width) of a stored text of ASCII characters
// (code not D): the trimmed text filled to the width by the justification.
QString paddedText(QByteArrayView ascii, QChar code, int width);

} // namespace hl
