/*
 * Turns a stored value into the characters of its field in a NAACCR record, or into a padded
 * string. Both stored forms, UTF-16 text and packed ASCII, run through the template writeText, so
 * the padding rule stands in a single place. It trims, pads and cuts while writing straight into
 * the caller's buffer; the order of a date comes from StoredDigitsToRecordDate.
 */
#include "RecordText.h"

#include "modGlobals.h"

#include <algorithm>

namespace hl {

namespace {

QChar charOf(QChar c) { return c; }
QChar charOf(char c) { return QLatin1Char(c); }
// A blank as QString::trimmed sees one; of an ASCII character in one step.
bool blank(QChar c) { return c.isSpace(); }
// The difference is compared as unsigned, so one test covers tab to carriage return: 9 to 13 give
// 0 to 4, while 8 gives -1, which becomes a huge number and fails.
bool blank(char c) { return c == ' ' || unsigned(c - '\t') <= unsigned('\r' - '\t'); }

template <typename C>
bool eightDigits(const C *text, qsizetype size)
{
    if (size != 8)
        return false;
    for (qsizetype k = 0; k < 8; ++k)
        if (charOf(text[k]).unicode() < '0' || charOf(text[k]).unicode() > '9')
            return false;
    return true;
}

template <typename C>
bool writeText(const C *stored, qsizetype size, QChar code, int width, bool date, QChar *out, int room, int length,
               int *written = nullptr)
{
    if (code == u'D') {
        if (!date || !eightDigits(stored, size))
            return false;
        QChar digits[8], record[8];
        for (int k = 0; k < 8; ++k)
            digits[k] = charOf(stored[k]);
        StoredDigitsToRecordDate(QStringView(digits, 8), record);
        // Cut to the shortest of eight, length and room; a negative count becomes zero and copies
        // nothing.
        std::copy(record, record + std::max(0, std::min({8, length, room})), out);
        return true;
    }
    if (date)
        return false;
    // PadField(stored, code, width), placed: the trimmed text (blanks as
    // QString::trimmed sees them), filled to the width by the
    // justification when shorter, cut to the field.
    const C *from = stored, *to = stored + size;
    while (from != to && blank(*from))
        ++from;
    while (to != from && blank(to[-1]))
        --to;
    const int textSize = int(to - from);
    const bool zerosAfter = code == u'Z', zerosBefore = code == u'Y', blanksBefore = code == u'R';
    // With code Y, width 5 and the text 12, padding is 3 and 00012 is written; with room for 4,
    // the zeros take three places and 0001 results. A text longer than width is not cut to width,
    // only to room and length.
    const int padding = (zerosAfter || zerosBefore || blanksBefore) && textSize < width ? width - textSize : 0;
    room = std::max(0, std::min(room, length));
    QChar *const start = out;
    // Fields are a few characters long: plain loops, no library calls.
    auto fill = [&](QChar c, int n) {
        n = std::min(n, room);
        for (int k = 0; k < n; ++k)
            out[k] = c;
        out += n, room -= n;
    };
    if (zerosBefore || blanksBefore)
        fill(QLatin1Char(zerosBefore ? '0' : ' '), padding);
    const int n = std::min(textSize, room);
    for (int k = 0; k < n; ++k)
        out[k] = charOf(from[k]);
    out += n, room -= n;
    if (zerosAfter)
        fill(QLatin1Char('0'), padding);
    if (written)
        *written = int(out - start);
    return true;
}

} // namespace

bool isEightDigits(QStringView text)
{
    return eightDigits(text.data(), text.size());
}

bool writeRecordText(QStringView stored, QChar code, int width, bool date, QChar *out, int room, int length)
{
    return writeText(stored.data(), stored.size(), code, width, date, out, room, length);
}

bool writeRecordText(QByteArrayView ascii, QChar code, int width, bool date, QChar *out, int room, int length)
{
    return writeText(ascii.data(), ascii.size(), code, width, date, out, room, length);
}

QString paddedText(QByteArrayView ascii, QChar code, int width)
{
    if (code == u'D')
        return QString();
    // The trimmed text is at most ascii.size() long and the padding at most width, so writeText
    // has nothing to cut.
    QString out(ascii.size() + std::max(0, width), Qt::Uninitialized);
    int written = 0;
    writeText(ascii.data(), ascii.size(), code, width, false, out.data(), int(out.size()), int(out.size()), &written);
    if (written == 0)
        return QStringLiteral(""); // PadField's empty text is never null
    out.truncate(written);
    return out;
}

} // namespace hl
