#include "FormatText.h"

#include <algorithm>
#include <cstdio>

namespace vetra {

namespace {

constexpr std::size_t kMaxText = 159;
// Widths and precisions beyond the text's limit change nothing of the first
// 159 characters, so they are held here and snprintf never sees a huge one.
constexpr int kMaxWidth = 170;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int readCount(std::string_view format, std::size_t& i)
{
    int value = 0;
    for (; i < format.size() && isDigit(format[i]); ++i)
        value = std::min(kMaxWidth, value * 10 + (format[i] - '0'));
    return value;
}

// One conversion read from the format, with the flags it may carry safely.
struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    int lengthBits = 32;  // 8 for hh, 16 for h
    char kind = 0;
};

// Reads the conversion that starts at format[i] == '%'. On success `end` is
// the index after it; false when it is no integer conversion.
bool readConversion(std::string_view format, std::size_t i, Conversion& c, std::size_t& end)
{
    ++i;
    std::string flags;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
        flags += format[i++];
    if (i < format.size() && isDigit(format[i]))
        c.width = readCount(format, i);
    if (i < format.size() && format[i] == '.') {
        ++i;
        c.precision = readCount(format, i);
    }
    if (format.substr(i, 2) == "hh") {
        c.lengthBits = 8;
        i += 2;
    } else if (format.substr(i, 1) == "h") {
        c.lengthBits = 16;
        i += 1;
    } else if (format.substr(i, 2) == "ll") {
        i += 2;
    } else if (format.substr(i, 1) == "l") {
        i += 1;
    }
    if (i >= format.size())
        return false;
    c.kind = format[i];
    if (std::string_view("diouxXc").find(c.kind) == std::string_view::npos)
        return false;
    // Keep only the flags that printf defines for the conversion.
    const std::string_view allowed = c.kind == 'c'                   ? "-"
                                     : c.kind == 'd' || c.kind == 'i' ? "-+ 0"
                                     : c.kind == 'u'                  ? "-0"
                                                                      : "-#0";
    for (char f : flags)
        if (allowed.find(f) != std::string_view::npos)
            c.flags += f;
    end = i + 1;
    return true;
}

std::string formatted(const Conversion& c, int32_t value)
{
    std::string pattern = "%" + c.flags;
    if (c.width >= 0)
        pattern += std::to_string(c.width);
    if (c.precision >= 0 && c.kind != 'c')
        pattern += "." + std::to_string(c.precision);
    char buffer[kMaxWidth * 2 + 32];
    int written = 0;
    if (c.kind == 'c') {
        pattern += 'c';
        written = std::snprintf(buffer, sizeof buffer, pattern.c_str(),
                                static_cast<int>(static_cast<unsigned char>(value)));
    } else if (c.kind == 'd' || c.kind == 'i') {
        long long n = value;
        if (c.lengthBits == 8)
            n = static_cast<signed char>(value);
        else if (c.lengthBits == 16)
            n = static_cast<short>(value);
        pattern += "lld";
        written = std::snprintf(buffer, sizeof buffer, pattern.c_str(), n);
    } else {
        unsigned long long n = static_cast<uint32_t>(value);
        if (c.lengthBits == 8)
            n = static_cast<unsigned char>(value);
        else if (c.lengthBits == 16)
            n = static_cast<unsigned short>(value);
        pattern += "ll";
        pattern += c.kind;
        written = std::snprintf(buffer, sizeof buffer, pattern.c_str(), n);
    }
    if (written <= 0)
        return std::string();
    // A %c of 0 writes a zero byte: the text ends there, as a C string would.
    return std::string(buffer, std::min<std::size_t>(std::size_t(written), sizeof buffer - 1));
}

} // namespace

std::string formatInteger(std::string_view format, int32_t value)
{
    std::string text;
    bool valueUsed = false;
    std::size_t i = 0;
    while (i < format.size() && text.size() < kMaxText) {
        if (format[i] != '%') {
            text += format[i++];
            continue;
        }
        if (format.substr(i, 2) == "%%") {
            text += '%';
            i += 2;
            continue;
        }
        Conversion c;
        std::size_t end = 0;
        if (!valueUsed && readConversion(format, i, c, end)) {
            text += formatted(c, value);
            valueUsed = true;
            i = end;
            continue;
        }
        text += format[i++];  // not formatted: the rest is copied as it stands
    }
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    if (text.size() > kMaxText)
        text.resize(kMaxText);
    return text;
}

} // namespace vetra
