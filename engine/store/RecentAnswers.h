// A few answers of one lookup target kept in front of the seek answers: a
// short key (most codes are a few characters) is held as two words, so that
// the same key again is found by three compares, with no hash of its bytes
// and no search. An entry holds while the seek answers it came from have not
// changed since (their stamp), which also keeps its row image in place.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ByteWords.h"

namespace vetra {

// A key of up to 16 bytes as its length and two words that together hold
// every byte (loads that may overlap): equal words and length, equal keys.
struct ShortKey {
    static constexpr std::size_t kMax = 16;
    uint64_t low = 0, high = 0;
    uint64_t length = 0;

    // Only for a key of at most kMax bytes.
    explicit ShortKey(std::string_view key) : length(key.size()) {
        const char* p = key.data();
        const std::size_t n = key.size();
        if (n >= 8) {
            low = bytewords::load64(p);
            high = bytewords::load64(p + n - 8);
        } else {
            low = bytewords::shortWord(p, n);
        }
    }
};

class RecentAnswers {
public:
    struct Entry {
        uint64_t low = 0, high = 0;
        uint64_t length = ~uint64_t(0);  // none: no key is so long
        uint64_t stamp = 0;
        int32_t mode = 0;
        int32_t record = 0;          // as the seek answered: below 1, no record
        const char* image = nullptr;  // the record's row image, for a record
    };

    // The entry of the key and mode kept at this stamp, or nullptr.
    const Entry* find(const ShortKey& key, int32_t mode, uint64_t stamp) const {
        const Entry& e = entries_[slotOf(key)];
        if (e.stamp == stamp && e.low == key.low && e.high == key.high && e.length == key.length && e.mode == mode)
            return &e;
        return nullptr;
    }
    // Keeps an answer at this stamp, in place of what its slot held.
    void keep(const ShortKey& key, int32_t mode, uint64_t stamp, int32_t record, const char* image) {
        entries_[slotOf(key)] = Entry{key.low, key.high, key.length, stamp, mode, record, image};
    }

private:
    static constexpr std::size_t kSlots = 16;
    static std::size_t slotOf(const ShortKey& key) {
        return std::size_t(((key.low ^ key.high * 31 ^ key.length) * 0x9E3779B97F4A7C15ull) >> 60);
    }
    std::array<Entry, kSlots> entries_{};
};

}  // namespace vetra
