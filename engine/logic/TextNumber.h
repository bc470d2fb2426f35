// The integer at the start of a text, read the way the edit language's
// conversions read it (val, inlist ranges, pattern counts, date texts).
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace vetra {

// At most the first 19 characters are read: leading white space, one optional
// sign, then decimal digits up to the first other character. No digits give
// 0. A value beyond 32 bits is held at the nearest 32-bit limit.
// Inline: it is read for every date and number argument and every inlist range.
inline int32_t leadingInteger(std::string_view text)
{
    constexpr std::size_t kReadLimit = 19;
    const std::size_t n = text.size() < kReadLimit ? text.size() : kReadLimit;
    const char* p = text.data();
    std::size_t i = 0;
    while (i < n && (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-')) {
        negative = p[i] == '-';
        ++i;
    }
    // Accumulate in 64 bits and stop growing once past the 32-bit range, so
    // that nineteen digits cannot overflow.
    constexpr int64_t kCap = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (; i < n; ++i) {
        const unsigned digit = unsigned(static_cast<unsigned char>(p[i])) - unsigned('0');
        if (digit > 9)
            break;
        if (magnitude < kCap)
            magnitude = magnitude * 10 + digit;
    }
    if (magnitude >= kCap)
        return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

} // namespace vetra
