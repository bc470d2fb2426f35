#include "RecordText.h"

#include "modGlobals.h"

#include <algorithm>

namespace hl {

bool isEightDigits(QStringView text)
{
    if (text.size() != 8)
        return false;
    for (QChar c : text)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

bool writeRecordText(QStringView stored, QChar code, int width, bool date, QChar *out, int room, int length)
{
    if (code == u'D') {
        if (!date || !isEightDigits(stored))
            return false;
        QChar digits[8];
        StoredDigitsToRecordDate(stored, digits);
        std::copy(digits, digits + std::max(0, std::min({8, length, room})), out);
        return true;
    }
    if (date)
        return false;
    // PadField(stored, code, width), placed: the trimmed text, filled to the
    // width by the justification when shorter, cut to the field.
    // Most stored texts begin and end with a printable ASCII character,
    // which is no blank to trim.
    auto plain = [](QChar c) { return c.unicode() > ' ' && c.unicode() < 0x7f; };
    const QStringView text = stored.isEmpty() || (plain(stored.front()) && plain(stored.back())) ? stored : stored.trimmed();
    const bool zerosAfter = code == u'Z', zerosBefore = code == u'Y', blanksBefore = code == u'R';
    const int padding = (zerosAfter || zerosBefore || blanksBefore) && text.size() < width ? width - int(text.size()) : 0;
    room = std::max(0, std::min(room, length));
    // Fields are a few characters long: plain loops, no library calls.
    auto fill = [&](QChar c, int n) {
        n = std::min(n, room);
        for (int k = 0; k < n; ++k)
            out[k] = c;
        out += n, room -= n;
    };
    if (zerosBefore || blanksBefore)
        fill(QLatin1Char(zerosBefore ? '0' : ' '), padding);
    const int n = std::min(int(text.size()), room);
    const QChar *from = text.data();
    for (int k = 0; k < n; ++k)
        out[k] = from[k];
    out += n, room -= n;
    if (zerosAfter)
        fill(QLatin1Char('0'), padding);
    return true;
}

} // namespace hl
