// The record numbers index seeks answered, by target, mode and key: the
// metafile does not change while it is open, so a seek that answered once
// answers the same again. A flat table with the keys in one text, so that a
// look-up neither builds a key nor allocates; it grows with the answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vetra {

class SeekAnswers {
public:
    // At most this many answers are kept; adding one more drops them all.
    explicit SeekAnswers(std::size_t bound) : bound_(bound) {}

    // The answer kept for the seek, or nullptr.
    const int32_t* find(int32_t target, int32_t mode, std::string_view key) const;
    void add(int32_t target, int32_t mode, std::string_view key, int32_t record);
    void clear();
    std::size_t size() const { return count_; }

private:
    struct Slot {
        uint64_t hash = 0;
        int32_t target = -1;  // -1: empty
        int32_t mode = 0;
        int32_t record = 0;
        uint32_t keyAt = 0, keyLength = 0;
    };
    static uint64_t hashOf(int32_t target, int32_t mode, std::string_view key);
    void grow();
    bool same(const Slot& slot, uint64_t hash, int32_t target, int32_t mode, std::string_view key) const {
        return slot.hash == hash && slot.target == target && slot.mode == mode &&
               std::string_view(keys_).substr(slot.keyAt, slot.keyLength) == key;
    }

    std::size_t bound_;
    std::vector<Slot> slots_;  // a power of two, at least twice the answers kept
    std::string keys_;
    std::size_t count_ = 0;
};

}  // namespace vetra
