// The variables of one edit's run: declared variables and arrays, the
// fields of tables opened while the edit runs, call arguments and bound
// parameters. Names compare exactly; the most recent entry is found first.
#pragma once

#include <cstdint>
#include <string>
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

    void clear() { count_ = 0; }
    std::size_t count() const { return count_; }
    // Drops the entries above `count` (a call's return).
    void truncate(std::size_t count) {
        if (count < count_) count_ = count;
    }
    // Adds a variable, replacing one of the same name; arguments (no name)
    // are always added. False when the table is full.
    bool push(const VariableEntry& entry);
    // The most recent entry of that name, or nullptr.
    VariableEntry* find(const std::string& name);
    VariableEntry& at(std::size_t index) { return entries_[index]; }

private:
    std::vector<VariableEntry> entries_;
    std::size_t count_ = 0;
};

}  // namespace vetra
