/*
 * Helpers that turn raw bytes and padded text into numbers and trimmed strings, and back. They
 * share no state. The table lookups cut their columns through subStrView, and VRi_SubStr is the
 * same cut with a copy, so both keep the same limits.
 */
#include "TextFields.h"

#include "logic/TextNumber.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vetra {

// Shifts make the result independent of the machine's byte order and of alignment: bytes 34 12
// (hex) give 0x1234.
uint32_t VRi_ReadLE16(const unsigned char* b) { return b[0] | (uint32_t(b[1]) << 8); }
uint32_t VRi_ReadLE32(const unsigned char* b) {
    return b[0] | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
uint32_t readBE16(const unsigned char* b) { return (uint32_t(b[0]) << 8) | b[1]; }
uint32_t readBE32(const unsigned char* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}
void writeLE32(unsigned char* b, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Trims in place and returns the same string; tabs are kept.
std::string& VRi_TrimRight(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    text.resize(end);
    return text;
}

std::string trimLeft(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return text.substr(i);
}

// The result points into source and must not outlive it. A start past the end gives an empty view,
// and a length of 0 or above 511 means 511.
std::string_view subStrView(const char* source, std::size_t sourceLength, std::size_t start,
                            std::size_t length) {
    if (sourceLength < start) return std::string_view();
    if (length == 0 || length > 511) length = 511;
    // Every lookup fills its table's values through here: the end is found
    // with memchr rather than byte by byte.
    const char* from = source + start;
    const std::size_t window = std::min(sourceLength - start, length);
    const void* zero = std::memchr(from, 0, window);
    // The first zero byte ends the text before blanks are trimmed, so "AB", two blanks, a zero and
    // "X" give AB.
    std::size_t end = zero != nullptr ? std::size_t(static_cast<const char*>(zero) - from) : window;
    // Table values are mostly blank-padded: blanks go eight at a time.
    static constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    while (end >= 8 && std::memcmp(from + end - 8, kBlanks, 8) == 0) end -= 8;
    while (end > 0 && (from[end - 1] == ' ' || from[end - 1] == '\n' || from[end - 1] == '\r')) --end;
    return std::string_view(from, end);
}

std::string VRi_SubStr(const char* source, std::size_t sourceLength, std::size_t start,
                       std::size_t length) {
    return std::string(subStrView(source, sourceLength, start, length));
}

const char* VRi_SkipBlanks(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

// Takes no sign: "-5" gives 0, as does text without digits.
int32_t VRi_NumField(const char* text, std::size_t n) {
    std::size_t i = 0;
    while (i < n && text[i] == ' ') ++i;
    int64_t value = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held down at each digit, so the 64-bit value cannot overflow however long the number is;
        // 2147483648 gives 2147483647.
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

int32_t VRi_Num19(const char* text) { return VRi_NumField(text, 19); }

int32_t VRi_NumberOf(const char* text) {
    // strnlen keeps the reading within 19 characters, even when no zero byte comes before that.
    return text != nullptr ? leadingInteger(std::string_view(text, strnlen(text, 19))) : 0;
}

std::string toUpper(std::string text) {
    // toupper is undefined for negative values other than EOF, which a signed char above 127 would
    // become.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void copyToBuffer(char* out, std::size_t size, const std::string& text) {
    if (out == nullptr || size == 0) return;
    // One byte stays reserved for the ending zero: a size of 4 takes "ABCDE" as ABC.
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace vetra
