// Bytes read as one word, in the machine's order, from any address: key
// compares and hashes take a short key a word at a time.
#pragma once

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

}  // namespace vetra::bytewords
