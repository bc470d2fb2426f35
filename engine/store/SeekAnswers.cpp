#include "SeekAnswers.h"

#include <algorithm>

namespace vetra {

uint64_t SeekAnswers::hashOf(int32_t target, int32_t mode, std::string_view key) {
    // FNV-1a over the target, the mode and the key's bytes.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(uint32_t(target) >> shift));
    mix(static_cast<unsigned char>(mode));
    mix(static_cast<unsigned char>(uint32_t(mode) >> 8));
    for (char c : key) mix(static_cast<unsigned char>(c));
    return h;
}

const int32_t* SeekAnswers::find(int32_t target, int32_t mode, std::string_view key) const {
    if (count_ == 0) return nullptr;
    const uint64_t hash = hashOf(target, mode, key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.target < 0) return nullptr;
        if (same(slot, hash, target, mode, key)) return &slot.record;
    }
}

void SeekAnswers::add(int32_t target, int32_t mode, std::string_view key, int32_t record) {
    if (count_ >= bound_) clear();
    if (2 * (count_ + 1) > slots_.size()) grow();
    const uint64_t hash = hashOf(target, mode, key);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = std::size_t(hash) & mask;
    for (; slots_[i].target >= 0; i = (i + 1) & mask)
        if (same(slots_[i], hash, target, mode, key)) {
            slots_[i].record = record;
            return;
        }
    slots_[i] = Slot{hash, target, mode, record, uint32_t(keys_.size()), uint32_t(key.size())};
    keys_.append(key);
    ++count_;
}

void SeekAnswers::grow() {
    // Twice the room, the kept answers placed again by their hashes.
    std::vector<Slot> old(std::max<std::size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.target < 0) continue;
        std::size_t i = std::size_t(slot.hash) & mask;
        while (slots_[i].target >= 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void SeekAnswers::clear() {
    if (count_ == 0) return;
    for (Slot& slot : slots_) slot.target = -1;
    keys_.clear();
    count_ = 0;
}

}  // namespace vetra
