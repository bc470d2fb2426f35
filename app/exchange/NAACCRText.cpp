/*
 * Converts record text between UTF-16 and single Windows-1252 bytes, one for one both ways, so
 * column positions hold. Reading goes through a 256-entry table built from HighControls, which
 * singleByte searches the other way round; IsControlByte asks the same table.
 */
#include "NAACCRText.h"

#include <array>

QString ReplaceNonPrintable(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() < 32 || c.unicode() > 126)
            c = QLatin1Char(' ');
    return out;
}

namespace {

// The characters Windows-1252 puts at 0x80 to 0x9F (0 where it has none).
constexpr char16_t HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

constexpr char16_t Undefined = 0xFFFD;

char singleByte(char16_t c)
{
    // These codes are the same in both sets. U+0080 to U+009F falls through and ends as "?",
    // because HighControls holds no value in that range.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // The position gives the byte: U+20AC stands at 0, so it becomes 0x80.
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] != 0 && HighControls[i] == c)
            return char(0x80 + i);
    return '?';
}

// The character of every byte, worked out once.
const std::array<char16_t, 256> &characterOfByte()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = b >= 0x80 && b < 0xA0 ? (HighControls[b - 0x80] ? HighControls[b - 0x80] : Undefined) : char16_t(b);
        return t;
    }();
    return table;
}

} // namespace

QByteArray SingleByteText(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    const char16_t *in = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = singleByte(in[i]);
    return out;
}

QString TextOfSingleBytes(const char *bytes, qsizetype count)
{
    const auto &table = characterOfByte();
    QString out(count, Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    // Without the unsigned cast, bytes from 0x80 up would be negative indexes where char is
    // signed.
    for (qsizetype i = 0; i < count; ++i)
        to[i] = table[static_cast<unsigned char>(bytes[i])];
    return out;
}

bool IsControlByte(unsigned char byte)
{
    return byte < 32 || byte == 127 || characterOfByte()[byte] == Undefined;
}
