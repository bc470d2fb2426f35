// The variables of one edit's run: declared variables and arrays, the
// fields of tables opened while the edit runs, call arguments and bound
// parameters. Names compare exactly; the most recent entry is found first.
//
// Compiled logic finds a name faster through a place it keeps (the index
// where the name was found last, often in an earlier run of the same edit):
// the place is only a guess, used when the entry there has the name and no
// name is held twice, which makes it the one entry a search would find.
// A run whose declarations differ (a branch not taken, a table opened in
// another order) just misses and searches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vetra {

struct VariableEntry {
    std::string name;  // at most 19 characters; empty for a call argument
    int32_t size = 0;  // elements of an array; 1 for char; 0 for int
    int32_t type = 0;  // 1 char, 2 int, 0x40 array, 0x80 pointer; 7 bound parameter; 0 argument
    int32_t value = 0; // the value, or for an array the reference to its storage
};

namespace vartype {
constexpr int32_t kChar = 1, kInt = 2, kParameter = 7, kArray = 0x40, kPointer = 0x80;
constexpr int32_t kCharArray = kChar | kArray, kCharPointer = kChar | kPointer;
}  // namespace vartype

class LocalTable {
public:
    static constexpr std::size_t kGrowth = 20;
    static constexpr std::size_t kMaxEntries = 4000;

    void clear() {
        count_ = 0;
        repeats_ = false;
    }
    std::size_t count() const { return count_; }
    // Drops the entries above `count` (a call's return).
    void truncate(std::size_t count) {
        if (count < count_) count_ = count;
    }
    // Adds a variable, replacing one of the same name; arguments (no name)
    // are always added. False when the table is full.
    bool push(const VariableEntry& entry);
    // The same, trying `place` first and leaving there where the entry went.
    bool push(const VariableEntry& entry, int32_t& place) {
        return push(entry.name, entry.size, entry.type, entry.value, place);
    }
    // The same from a name, size, type and value: a name not held as a text of its own
    // (a table's field) is copied only into a new entry.
    bool push(std::string_view name, int32_t size, int32_t type, int32_t value, int32_t& place);
    // The most recent entry of that name, or nullptr.
    VariableEntry* find(const std::string& name);
    // The same, trying `place` first and leaving there where it was found.
    VariableEntry* find(const std::string& name, int32_t& place) {
        if (VariableEntry* entry = placed(name, place)) return entry;
        return findAndPlace(name, place);
    }
    // The entry at `place` when it is the one a search would find, else nullptr.
    VariableEntry* placed(const std::string& name, int32_t place) {
        return holds(place, name) ? &entries_[std::size_t(place)] : nullptr;
    }
    const VariableEntry& at(std::size_t index) const { return entries_[index]; }
    // A call argument bound to its parameter: named, and of the parameter type.
    void bindParameter(std::size_t index, const std::string& name);

private:
    // An entry a search for the name would find, if `place` is it.
    bool holds(int32_t place, std::string_view name) const {
        return !repeats_ && !name.empty() && std::size_t(place) < count_ && entries_[std::size_t(place)].name == name;
    }
    bool append(std::string_view name, int32_t size, int32_t type, int32_t value);
    VariableEntry* findAndPlace(const std::string& name, int32_t& place);

    std::vector<VariableEntry> entries_;
    std::size_t count_ = 0;
    bool repeats_ = false;  // some name is held by two entries (a parameter named like a variable)
};

}  // namespace vetra
