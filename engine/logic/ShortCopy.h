// Copying the few bytes of a message's pieces (a literal, a field name, a
// value) without a call: most are under 17 bytes, and a call to memcpy
// costs more than the copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vetra {

// Copies n bytes from `from` to `to` (which do not overlap).
inline void copyShort(char* to, const char* from, std::size_t n) {
    if (n >= 8) {
        if (n > 16) {
            std::memcpy(to, from, n);
            return;
        }
        // Two 8-byte moves, overlapping when n is below 16.
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

}  // namespace vetra
