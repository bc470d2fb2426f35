#include "DateBuiltins.h"

#include "PatternMatch.h"
#include "TextNumber.h"

#include <algorithm>
#include <cstdlib>

namespace vetra {

namespace {

constexpr std::size_t kValueWidth = 11;  // a stored date is read from 11 characters
constexpr std::size_t kResultWidth = 8;  // YYYYMMDD

int32_t digitsValue(std::string_view digits)
{
    int32_t value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// A little-endian signed 32-bit integer from the first four bytes.
int32_t storedInteger(std::string_view value)
{
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(value[static_cast<std::size_t>(i)]);
    return static_cast<int32_t>(bits);
}

// An integer printed with at least `width` characters, padded with `pad`
// (zeros go after the sign, as printf's 0 flag puts them).
std::string printedInteger(int32_t n, std::size_t width, char pad)
{
    const bool negative = n < 0;
    std::string digits = std::to_string(std::llabs(static_cast<long long>(n)));
    const std::size_t signWidth = negative ? 1 : 0;
    if (pad == '0') {
        if (digits.size() + signWidth < width)
            digits.insert(0, width - signWidth - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }
    std::string text = negative ? "-" + digits : digits;
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

// Builds YYYYMMDD from a value padded to 11 characters by its date form;
// positions are 1-based as in the table of date forms.
std::optional<std::string> normalise(char form, const std::string& value)
{
    auto at = [&value](std::size_t from, std::size_t to) {
        return value.substr(from - 1, to - from + 1);
    };
    std::string result;
    switch (form) {
    case '1': result = at(1, 8); break;
    case '2': result = printedInteger(storedInteger(value), 8, ' '); break;
    case '3': result = "19" + at(1, 6); break;
    case '4': result = "19" + printedInteger(storedInteger(value), 6, '0'); break;
    case '5': result = "19" + at(7, 8) + at(1, 2) + at(4, 5); break;
    case '6': result = at(7, 10) + at(1, 2) + at(4, 5); break;
    case '7': result = "19" + at(5, 6) + at(1, 2) + at(3, 4); break;
    case '8': result = at(5, 8) + at(1, 2) + at(3, 4); break;
    case '9': result = at(3, 6) + at(1, 2) + "99"; break;
    case 'A': result = "19" + at(3, 4) + at(1, 2) + "99"; break;
    default: return std::nullopt;
    }
    // An integer wider than the result is cut, so the caller's nine-byte
    // buffer is never overrun.
    result.resize(kResultWidth, ' ');
    if ((form == '9' && result == "00000099") || (form == 'A' && result == "19000099"))
        return std::string("00000000");
    if ((form == '9' && result == "      99") || (form == 'A' && result == "19    99"))
        return std::string(kResultWidth, ' ');
    return result;
}

std::string paddedValue(std::string_view value)
{
    std::string padded(value.substr(0, std::min(value.size(), kValueWidth)));
    padded.resize(kValueWidth, ' ');
    return padded;
}

} // namespace

int32_t dateFromLiteral(std::string_view text)
{
    if (VRi_MatchPattern("dd/dd/dddd", text) == 1)
        return digitsValue(text.substr(6, 4)) * 10000 + digitsValue(text.substr(0, 2)) * 100
            + digitsValue(text.substr(3, 2));
    return leadingInteger(text);
}

std::optional<std::string> generalizeFieldDate(char form, std::string_view stored)
{
    stored = stored.substr(0, std::min(stored.size(), kValueWidth));
    if (stored.find_first_not_of(' ') == std::string_view::npos)
        return std::string(kResultWidth, ' ');
    return normalise(form, paddedValue(stored));
}

std::optional<std::string> generalizeTextDate(std::string_view formText, std::string_view value)
{
    char form = '1';
    if (formText.size() == 2 && (formText[0] == 'D' || formText[0] == 'd')) {
        const char c = formText[1];
        if (c >= '0' && c <= '9')
            form = c;
        else if (c == 'A' || c == 'a')
            form = 'A';
    }
    const std::size_t last = value.find_last_not_of(" \n\r");
    if (last == std::string_view::npos)
        return std::string();
    return normalise(form, paddedValue(value.substr(0, last + 1)));
}

} // namespace vetra
