// A text of up to eight characters held as one 64-bit number, its first
// character in the lowest byte and zero bytes after its end, so that the
// inlist and match tests look at a short value's characters all at once
// instead of one by one.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vetra::shorttext {

constexpr std::size_t kMaxLength = 8;

// The characters of `s` (at most eight), read without touching any byte
// beyond it: two overlapping four-byte reads, or three single bytes.
inline uint64_t load(const char* s, std::size_t n)
{
    if (n >= 4) {
        uint32_t low = 0, high = 0;
        std::memcpy(&low, s, 4);
        std::memcpy(&high, s + n - 4, 4);
        return uint64_t(low) | (uint64_t(high) << (8 * (n - 4)));
    }
    if (n == 0)
        return 0;
    const auto byte = [s](std::size_t i) { return uint64_t(static_cast<unsigned char>(s[i])); };
    return byte(0) | (byte(n >> 1) << (8 * (n >> 1))) | (byte(n - 1) << (8 * (n - 1)));
}

// A text of up to seven characters as a key: its characters with its length
// in the top byte, so that equal keys are equal texts.
inline uint64_t key(uint64_t loaded, std::size_t n) { return loaded | (uint64_t(n) << 56); }

// The n characters (1 to 8) moved to the top bytes behind leading '0's:
// eight characters that spell the same number when all are digits.
inline uint64_t asEightDigits(uint64_t loaded, std::size_t n)
{
    constexpr uint64_t kZeros = 0x3030303030303030;
    return n == 8 ? loaded : (loaded << (64 - 8 * n)) | (kZeros >> (8 * n));
}

// Whether all eight characters are decimal digits. A carry out of a byte
// comes only from a byte that is no digit, so no wrong byte can pass.
inline bool allDigits(uint64_t eight)
{
    return ((eight & 0xF0F0F0F0F0F0F0F0) | (((eight + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4))
           == 0x3333333333333333;
}

// The number eight digits spell, the first the most significant.
inline uint32_t digitsValue(uint64_t eight)
{
    uint64_t v = eight - 0x3030303030303030;
    v = v * 10 + (v >> 8);  // pairs of digits
    v = (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32)))
         + (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))))
        >> 32;
    return uint32_t(v);
}

} // namespace vetra::shorttext
