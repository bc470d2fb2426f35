#include "LocalTable.h"

namespace vetra {

bool LocalTable::push(const VariableEntry& entry) {
    if (!entry.name.empty()) {
        for (std::size_t i = 0; i < count_; ++i) {
            if (entries_[i].name == entry.name) {
                entries_[i] = entry;
                return true;
            }
        }
    }
    if (count_ >= kMaxEntries) return false;
    if (count_ == entries_.size()) entries_.resize(entries_.size() + kGrowth);
    entries_[count_++] = entry;
    return true;
}

VariableEntry* LocalTable::find(const std::string& name) {
    for (std::size_t i = count_; i-- > 0;)
        if (entries_[i].name == name) return &entries_[i];
    return nullptr;
}

}  // namespace vetra
