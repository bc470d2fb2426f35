#include "TextNumber.h"

#include <algorithm>
#include <limits>

namespace vetra {

namespace {
constexpr std::size_t kReadLimit = 19;

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

int32_t leadingInteger(std::string_view text)
{
    // Read for every date and number argument, so kept to one pass.
    const std::size_t n = std::min(text.size(), kReadLimit);
    const char* p = text.data();
    std::size_t i = 0;
    while (i < n && isWhiteSpace(p[i]))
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
