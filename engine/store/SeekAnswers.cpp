/*
 * Fills, grows and empties an open-addressing table of seek results. A slot is found from the low
 * bits of the hash and then by stepping on; key and image bytes lie in two shared texts, and the
 * slots hold offsets into them. Answers are never removed singly, so a probe may stop at the first
 * empty slot.
 */
#include "SeekAnswers.h"

#include <algorithm>
#include <cstring>

namespace vetra {

SeekAnswers::Answer* SeekAnswers::add(uint64_t hash, int32_t target, int32_t mode, std::string_view key,
                                      int32_t record) {
    ++stamp_;
    if (count_ >= bound_) clear();
    // Growing before the probe keeps at least half the slots empty, so the loop below must end:
    // with 16 slots the ninth answer makes 18 > 16 and doubles them.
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
    ++stamp_;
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
    // Key offsets stay good, as keys_ is not touched.
    for (const Slot& slot : old) {
        if (slot.target < 0) continue;
        std::size_t i = std::size_t(slot.hash) & mask;
        while (slots_[i].target >= 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void SeekAnswers::clear() {
    ++stamp_;
    if (count_ == 0) return;
    for (Slot& slot : slots_) slot.target = -1;
    keys_.clear();
    images_.clear();
    count_ = 0;
}

}  // namespace vetra
