#include "SeekAnswers.h"

#include <algorithm>
#include <cstring>

namespace vetra {

uint64_t SeekAnswers::hashOf(int32_t target, int32_t mode, std::string_view key) {
    // Eight key bytes at a time, the last few by loads that may overlap
    // bytes already taken: keys are short, and this runs on every lookup.
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    auto mix = [](uint64_t h, uint64_t w) {
        h = (h ^ w) * kMul;
        return h ^ (h >> 32);
    };
    auto load64 = [](const char* p) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    auto load32 = [](const char* p) {
        uint32_t w;
        std::memcpy(&w, p, 4);
        return uint64_t(w);
    };
    uint64_t h = mix((uint64_t(uint32_t(target)) << 32) | uint32_t(mode), uint64_t(key.size()));
    const char* p = key.data();
    const std::size_t size = key.size();
    std::size_t n = size;
    for (; n >= 8; p += 8, n -= 8) h = mix(h, load64(p));
    if (n == 0) return mix(h, 0);
    uint64_t w;
    if (size >= 8)
        w = load64(p + n - 8);  // the key's last eight bytes
    else if (n >= 4)
        w = load32(p) | load32(p + n - 4) << 32;
    else
        w = uint64_t(uint8_t(p[0])) | uint64_t(uint8_t(p[n / 2])) << 8 | uint64_t(uint8_t(p[n - 1])) << 16;
    return mix(mix(h, w), 0);
}

SeekAnswers::Answer* SeekAnswers::add(uint64_t hash, int32_t target, int32_t mode, std::string_view key,
                                      int32_t record) {
    if (count_ >= bound_) clear();
    if (2 * (count_ + 1) > slots_.size()) grow();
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
