#include "LocalTable.h"

namespace vetra {

bool LocalTable::append(std::string_view name, int32_t size, int32_t type, int32_t value) {
    if (count_ >= kMaxEntries) return false;
    if (count_ == entries_.size()) entries_.resize(entries_.size() + kGrowth);
    VariableEntry& slot = entries_[count_++];
    // A run declares what the run before it declared: the name is often there already.
    if (slot.name != name) slot.name.assign(name);
    slot.size = size;
    slot.type = type;
    slot.value = value;
    return true;
}

bool LocalTable::push(const VariableEntry& entry) {
    int32_t place = -1;
    return push(entry, place);
}

bool LocalTable::push(std::string_view name, int32_t size, int32_t type, int32_t value, int32_t& place) {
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
        if (entries_[i].name == name) return &entries_[i];
    return nullptr;
}

VariableEntry* LocalTable::findAndPlace(const std::string& name, int32_t& place) {
    VariableEntry* entry = find(name);
    if (entry != nullptr) place = int32_t(entry - entries_.data());
    return entry;
}

void LocalTable::bindParameter(std::size_t index, const std::string& name) {
    for (std::size_t i = 0; i < count_ && !repeats_; ++i)
        if (i != index && entries_[i].name == name) repeats_ = true;
    entries_[index].name = name;
    entries_[index].type = vartype::kParameter;
}

}  // namespace vetra
