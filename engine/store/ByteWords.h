// Bytes read as one word, in the machine's order, from any address: key
// compares and hashes take a short key a word at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vetra::bytewords {

inline uint64_t load64(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

inline uint64_t load32(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// A key of fewer than eight bytes as one word: its bytes by two loads that
// may overlap (4 to 7 bytes), else its first, middle and last (1 to 3); 0
// for none. The same bytes give the same word.
inline uint64_t shortWord(const char* p, std::size_t n) {
    if (n >= 4) return load32(p) | load32(p + n - 4) << 32;
    if (n > 0) return uint64_t(uint8_t(p[0])) | uint64_t(uint8_t(p[n / 2])) << 8 | uint64_t(uint8_t(p[n - 1])) << 16;
    return 0;
}

}  // namespace vetra::bytewords
