/*
 * Does the slower work behind the header's inline shortcuts: searching by name, adding entries
 * with room for more, and changing frames. A push tries the guessed place, then scans, and appends
 * only when the name is not found. Appending and binding keep distinct_, repeats_ and the rename
 * count true, since the shortcuts skip their searches on the strength of these.
 */
#include "LocalTable.h"

#include <algorithm>
#include <utility>

namespace vetra {

bool LocalTable::append(std::string_view name, int32_t size, int32_t type, int32_t value) {
    if (count_ >= kMaxEntries) return false;
    // Marks grow with entries because markBlock indexes both alike. Resizing can move the entries,
    // so entries_ is fetched again and pointers from earlier finds may no longer hold.
    if (const std::size_t room = frame_->entries.size(); count_ == room) {
        frame_->entries.resize(room + kGrowth);
        frame_->marks.resize(room + kGrowth);
        keptEntries_ += kGrowth;
        refreshEntries();
    }
    const std::size_t index = count_++;
    VariableEntry& slot = entries_[index];
    // A run declares what the run before it declared: the name is often there already.
    // A new name is in no entry below (a search missed it), but may be in one above;
    // no name at all clashes with none.
    if (slot.name != name) {
        slot.name.assign(name);
        // Block marks taken under the old count stop matching, so pushBlockAgain refuses them.
        ++frame_->renames;
        // With distinct_ at 5, a new name in entry 2 lowers it to 3: old entries 3 and 4 may hold
        // that name.
        if (!name.empty()) distinct_ = std::min(distinct_, index + 1);
    }
    if (distinct_ == index) distinct_ = index + 1;
    slot.size = size;
    slot.type = type;
    slot.value = value;
    return true;
}

bool LocalTable::push(const VariableEntry& entry) {
    int32_t place = -1;
    return push(entry, place);
}

bool LocalTable::pushSearching(std::string_view name, int32_t size, int32_t type, int32_t value, int32_t& place) {
    if (!name.empty()) {
        // Replacing: the first entry of that name from the bottom.
        std::size_t found = count_;
        if (holds(place, name)) {
            found = std::size_t(place);
        } else {
            for (std::size_t i = 0; i < count_; ++i) {
                if (entries_[i].name == name) {
                    found = i;
                    break;
                }
            }
        }
        if (found < count_) {
            VariableEntry& slot = entries_[found];
            slot.size = size;
            slot.type = type;
            slot.value = value;
            place = int32_t(found);
            return true;
        }
    }
    if (!append(name, size, type, value)) return false;
    place = int32_t(count_ - 1);
    return true;
}

VariableEntry* LocalTable::find(const std::string& name) {
    for (std::size_t i = count_; i-- > 0;)
        if (sameName(entries_[i].name, name)) return &entries_[i];
    return nullptr;
}

VariableEntry* LocalTable::findAndPlace(const std::string& name, int32_t& place) {
    VariableEntry* entry = find(name);
    // On a miss the old guess stays.
    if (entry != nullptr) place = int32_t(entry - entries_);
    return entry;
}

void LocalTable::bindParameter(std::size_t index, const std::string& name) {
    VariableEntry& slot = entries_[index];
    if (slot.name != name) {
        // Not index + 1 as in append: no search has shown that the name differs from those below.
        distinct_ = std::min(distinct_, index);
        slot.name = name;
        ++frame_->renames;
    }
    // Once set, repeats_ turns every placed guess down until clear().
    for (std::size_t i = 0; i < count_ && !repeats_; ++i)
        if (i != index && entries_[i].name == name) repeats_ = true;
    slot.type = vartype::kParameter;
}

void LocalTable::switchFrame(const void* owner) {
    // Saved first, because frameOf may free the frame being left.
    frame_->distinct = distinct_;
    if (owner == nullptr) {
        frame_ = &unowned_;
    } else {
        Frame*& recent = recent_[recentIndex(owner)];
        if (recent == nullptr || recent->owner != owner) recent = frameOf(owner);
        frame_ = recent;
    }
    distinct_ = frame_->distinct;
    refreshEntries();
}

LocalTable::Frame* LocalTable::frameOf(const void* owner) {
    auto it = frames_.find(owner);
    if (it != frames_.end()) return it->second.get();
    if (keptEntries_ > kMaxKeptEntries) {
        // Called between runs (no entry held): every frame may go.
        recent_.fill(nullptr);
        frames_.clear();
        keptEntries_ = unowned_.entries.size();
    }
    auto frame = std::make_unique<Frame>();
    frame->owner = owner;
    return frames_.emplace(owner, std::move(frame)).first->second.get();
}

}  // namespace vetra
