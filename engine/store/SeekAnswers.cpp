#include "SeekAnswers.h"

#include <algorithm>
#include <cstring>

namespace vetra {

uint64_t SeekAnswers::hashOf(int32_t target, int32_t mode, std::string_view key) {
    // Eight key bytes at a time: keys are short, and this runs on every lookup.
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    auto mix = [](uint64_t h, uint64_t w) {
        h = (h ^ w) * kMul;
        return h ^ (h >> 32);
    };
    uint64_t h = mix((uint64_t(uint32_t(target)) << 32) | uint32_t(mode), uint64_t(key.size()));
    const char* p = key.data();
    std::size_t n = key.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = mix(h, w);
    }
    if (n > 0) {
        uint64_t w = 0;
        for (std::size_t i = 0; i < n; ++i) w |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
        h = mix(h, w);
    }
    return mix(h, 0);
}

const SeekAnswers::Answer* SeekAnswers::findAnswer(int32_t target, int32_t mode, std::string_view key) const {
    if (count_ == 0) return nullptr;
    const uint64_t hash = hashOf(target, mode, key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.target < 0) return nullptr;
        if (same(slot, hash, target, mode, key)) return &slot.answer;
    }
}

SeekAnswers::Answer* SeekAnswers::add(int32_t target, int32_t mode, std::string_view key, int32_t record) {
    if (count_ >= bound_) clear();
    if (2 * (count_ + 1) > slots_.size()) grow();
    const uint64_t hash = hashOf(target, mode, key);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = std::size_t(hash) & mask;
    for (; slots_[i].target >= 0; i = (i + 1) & mask)
        if (same(slots_[i], hash, target, mode, key)) {
            slots_[i].answer = Answer{record, 0, 0};
            return &slots_[i].answer;
        }
    slots_[i] = Slot{hash, target, mode, uint32_t(keys_.size()), uint32_t(key.size()), Answer{record, 0, 0}};
    keys_.append(key);
    ++count_;
    return &slots_[i].answer;
}

bool SeekAnswers::keepImage(Answer& answer, std::string_view image) {
    if (image.empty() || image.size() > imageBytes_ - std::min(imageBytes_, images_.size())) return false;
    answer.imageAt = uint32_t(images_.size());
    answer.imageLength = uint32_t(image.size());
    images_.append(image);
    return true;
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
    images_.clear();
    count_ = 0;
}

}  // namespace vetra
