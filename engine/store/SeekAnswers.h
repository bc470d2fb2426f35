// The record numbers index seeks answered, by target, mode and key: the
// metafile does not change while it is open, so a seek that answered once
// answers the same again. A flat table with the keys in one text, so that a
// look-up neither builds a key nor allocates; it grows with the answers.
// An answer may also keep the values its record gave the table's value
// buffers (its row image), so that the same answer again fills them by
// plain copies without reading the record.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ByteWords.h"

namespace vetra {

class SeekAnswers {
public:
    struct Answer {
        int32_t record = 0;
        uint32_t imageAt = 0, imageLength = 0;  // imageLength 0: no row image
    };

    // At most `bound` answers are kept; adding one more drops them all, with
    // their row images. Row images take at most `imageBytes` bytes together:
    // past that an answer keeps none until the answers start again.
    explicit SeekAnswers(std::size_t bound, std::size_t imageBytes = 0) : bound_(bound), imageBytes_(imageBytes) {}

    // The answer kept for the seek, or nullptr.
    const int32_t* find(int32_t target, int32_t mode, std::string_view key) const {
        const Answer* answer = findAnswer(target, mode, key);
        return answer != nullptr ? &answer->record : nullptr;
    }
    // The same with its row image; valid until the next add or clear.
    Answer* findAnswer(int32_t target, int32_t mode, std::string_view key) {
        return findAnswer(hashOf(target, mode, key), target, mode, key);
    }
    const Answer* findAnswer(int32_t target, int32_t mode, std::string_view key) const {
        return const_cast<SeekAnswers*>(this)->findAnswer(hashOf(target, mode, key), target, mode, key);
    }
    // Keeps an answer (a record number that is already kept is replaced, its
    // row image dropped); the kept answer, valid until the next add or clear.
    Answer* add(int32_t target, int32_t mode, std::string_view key, int32_t record) {
        return add(hashOf(target, mode, key), target, mode, key, record);
    }
    // The same with the seek's hash worked out once by the caller, who may
    // find and then add with it.
    static uint64_t hashOf(int32_t target, int32_t mode, std::string_view key) {
        // Eight key bytes at a time, the last few by loads that may overlap
        // bytes already taken: keys are short, and this runs on every lookup
        // (a key of up to eight bytes takes one mix).
        const char* p = key.data();
        const std::size_t size = key.size();
        uint64_t h = ((uint64_t(uint32_t(target)) << 32) ^ uint32_t(mode) ^ uint64_t(size) << 20) * kMultiplier;
        std::size_t n = size;
        for (; n > 8; p += 8, n -= 8) h = mix(h, bytewords::load64(p));
        // The key's last eight bytes, or the whole of a shorter one.
        const uint64_t w = size >= 8 ? bytewords::load64(p + n - 8) : bytewords::shortWord(p, n);
        return mix(h, w);
    }
    Answer* findAnswer(uint64_t hash, int32_t target, int32_t mode, std::string_view key) {
        if (count_ == 0) return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.target < 0) return nullptr;
            if (same(slot, hash, target, mode, key)) return &slot.answer;
        }
    }
    Answer* add(uint64_t hash, int32_t target, int32_t mode, std::string_view key, int32_t record);
    void clear();
    std::size_t size() const { return count_; }
    // Changes with every answer or row image kept and every clear: what was
    // found at one stamp (answers, their images) holds while it stays.
    uint64_t stamp() const { return stamp_; }

    // The row image of an answer: empty when it has none.
    std::string_view imageOf(const Answer& answer) const {
        return std::string_view(images_).substr(answer.imageAt, answer.imageLength);
    }
    // Gives an answer its row image, unless the images' room is used up.
    // True when kept.
    bool keepImage(Answer& answer, std::string_view image);
    std::size_t imageBytes() const { return images_.size(); }

private:
    struct Slot {
        uint64_t hash = 0;
        int32_t target = -1;  // -1: empty
        int32_t mode = 0;
        uint32_t keyAt = 0, keyLength = 0;
        Answer answer;
    };
    static constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    static uint64_t mix(uint64_t h, uint64_t w) {
        h = (h ^ w) * kMultiplier;
        return h ^ (h >> 32);
    }
    void grow();
    bool same(const Slot& slot, uint64_t hash, int32_t target, int32_t mode, std::string_view key) const {
        return slot.hash == hash && slot.target == target && slot.mode == mode && slot.keyLength == key.size() &&
               sameBytes(keys_.data() + slot.keyAt, key.data(), key.size());
    }
    // Short keys compared by word loads that may overlap, with no library call.
    static bool sameBytes(const char* a, const char* b, std::size_t n) {
        if (n > 8) return std::memcmp(a, b, n) == 0;
        if (n >= 4) {
            using bytewords::load32;
            return load32(a) == load32(b) && load32(a + n - 4) == load32(b + n - 4);
        }
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    std::size_t bound_;
    std::size_t imageBytes_;
    std::vector<Slot> slots_;  // a power of two, at least twice the answers kept
    std::string keys_;
    std::string images_;
    std::size_t count_ = 0;
    uint64_t stamp_ = 1;
};

}  // namespace vetra
