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
//
// Each edit keeps its own frame of entries (chosen while the table is
// empty), and a frame keeps the names of its entries after a run: a run
// that declares what its edit's last run declared finds each new name
// already in the next entry and, as long as the names below it are known
// to differ from one another, needs neither a search nor a copy.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // Frames put aside hold at most this many entries between them; past
    // it they are all let go (each edit builds its own again).
    static constexpr std::size_t kMaxKeptEntries = 100000;

    LocalTable() = default;
    LocalTable(const LocalTable&) = delete;
    LocalTable& operator=(const LocalTable&) = delete;

    void clear() {
        count_ = 0;
        repeats_ = false;
    }
    // Makes the entries those of `owner`'s frame (an edit's logic; any
    // value serves as a key). Only while the table is empty; the run's
    // entries never depend on the frame, only the cost of declaring them.
    void useFrame(const void* owner) {
        if (owner == frame_->owner || count_ != 0) return;
        if (!useRecentFrame(owner)) switchFrame(owner);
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
    bool push(std::string_view name, int32_t size, int32_t type, int32_t value, int32_t& place) {
        return pushAgain(name, size, type, value, place) || pushSearching(name, size, type, value, place);
    }
    // push when the name is what this frame's last run declared next (so in no
    // entry yet): the new entry is made with no search and no copy. False,
    // changing nothing, otherwise.
    bool pushAgain(std::string_view name, int32_t size, int32_t type, int32_t value, int32_t& place) noexcept {
        if (count_ >= distinct_ || name.empty() || !sameName(entries_[count_].name, name)) return false;
        VariableEntry& slot = entries_[count_];
        slot.size = size;
        slot.type = type;
        slot.value = value;
        place = int32_t(count_++);
        return true;
    }
    // useFrame(owner) and then pushAgain, when the frame is at hand and the
    // name short (so that nothing is allocated, and nothing fails); false
    // otherwise, having changed at most the frame.
    bool pushAgain(const void* owner, const VariableEntry& entry, int32_t& place) noexcept {
        if (owner != frame_->owner && count_ == 0 && !useRecentFrame(owner)) return false;
        return entry.name.size() <= kShortName && pushAgain(entry.name, entry.size, entry.type, entry.value, place);
    }
    // Blocks of named entries declared together from one source, which
    // `key` names (never 0: e.g. a table's fields, by the serial of their
    // buffers). When this frame's last run made the block of that key and
    // size at count_, and no name of the frame has been written since, the
    // block's names are there: as for pushAgain, its entries can be made
    // with no search and no name compare. Then the block's first entry;
    // nullptr, changing nothing, otherwise.
    VariableEntry* pushBlockAgain(uint64_t key, std::size_t n) noexcept {
        if (key == 0 || n == 0 || count_ + n > distinct_) return nullptr;
        const BlockMark& mark = frame_->marks[count_];
        if (mark.key != key || mark.count != n || mark.renames != frame_->renames) return nullptr;
        VariableEntry* first = entries_ + count_;
        count_ += n;
        return first;
    }
    // useFrame(owner) and then pushBlockAgain, when the frame is at hand
    // (so that nothing is allocated, and nothing fails); nullptr otherwise,
    // having changed at most the frame.
    VariableEntry* pushBlockAgain(const void* owner, uint64_t key, std::size_t n) noexcept {
        if (owner != frame_->owner && count_ == 0 && !useRecentFrame(owner)) return nullptr;
        return pushBlockAgain(key, n);
    }
    // Notes that the entries from `start` up to count_ were just made by
    // the block of `key`, for pushBlockAgain to find next time.
    void markBlock(uint64_t key, std::size_t start) noexcept {
        if (key != 0 && start < count_) frame_->marks[start] = {key, count_ - start, frame_->renames};
    }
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
    struct BlockMark {
        uint64_t key = 0;
        std::size_t count = 0;
        uint64_t renames = 0;
    };
    struct Frame {
        const void* owner = nullptr;
        std::vector<VariableEntry> entries;
        std::vector<BlockMark> marks;  // one for each entry: a block made from it
        std::size_t distinct = 0;
        uint64_t renames = 0;  // names written into its entries so far
    };

    // An entry a search for the name would find, if `place` is it. A name
    // longer than any variable's (kShortName) is left to the search, so
    // that the check calls nothing and its callers keep no registers for it.
    bool holds(int32_t place, std::string_view name) const noexcept {
        const std::size_t n = name.size();
        return !repeats_ && n - 1 < kShortName && std::size_t(place) < count_ &&
               sameShortName(entries_[std::size_t(place)].name, name, n);
    }
    // Takes owner's frame when it is one of those used last (so that
    // nothing is allocated); false, changing nothing, otherwise.
    bool useRecentFrame(const void* owner) noexcept {
        Frame* recent = recent_[recentIndex(owner)];
        if (recent == nullptr || recent->owner != owner) return false;
        frame_->distinct = distinct_;
        frame_ = recent;
        distinct_ = recent->distinct;
        refreshEntries();
        return true;
    }
    bool pushSearching(std::string_view name, int32_t size, int32_t type, int32_t value, int32_t& place);
    bool append(std::string_view name, int32_t size, int32_t type, int32_t value);
    // Names are short (at most 19 characters): compared in a few word loads.
    static constexpr std::size_t kShortName = 24;
    static bool sameName(std::string_view a, std::string_view b) noexcept {
        const std::size_t n = b.size();
        if (n > kShortName) return a == b;
        return sameShortName(a, b, n);
    }
    // sameName for a `b` of n characters, at most kShortName.
    static bool sameShortName(std::string_view a, std::string_view b, std::size_t n) noexcept {
        if (a.size() != n) return false;
        const char* x = a.data();
        const char* y = b.data();
        if (n >= 8) {
            if (word(x) != word(y) || word(x + n - 8) != word(y + n - 8)) return false;
            return n <= 16 || word(x + 8) == word(y + 8);
        }
        if (n >= 4) return half(x) == half(y) && half(x + n - 4) == half(y + n - 4);
        return n == 0 || (x[0] == y[0] && x[n / 2] == y[n / 2] && x[n - 1] == y[n - 1]);
    }
    static uint64_t word(const char* p) noexcept {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static uint32_t half(const char* p) noexcept {
        uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    VariableEntry* findAndPlace(const std::string& name, int32_t& place);
    void switchFrame(const void* owner);
    Frame* frameOf(const void* owner);
    static std::size_t recentIndex(const void* owner) {
        // Owners lie at a fixed stride apart (an edit set's logic): mixed, so
        // that the stride's factors do not crowd a few slots.
        return std::size_t((uint64_t(reinterpret_cast<std::uintptr_t>(owner)) * 0x9E3779B97F4A7C15ull) >> (64 - kRecentBits));
    }
    void refreshEntries() { entries_ = frame_->entries.data(); }

    // The current frame's entries (names kept above count_; its vector's
    // size is their room, which only a new entry needs).
    VariableEntry* entries_ = nullptr;
    std::size_t count_ = 0;
    bool repeats_ = false;  // some name is held by two entries (a parameter named like a variable)
    // Every named entry below this differs in name from every entry below
    // it: a name found in the entry at count_ (below this) is in no entry
    // of the table.
    std::size_t distinct_ = 0;

    Frame unowned_;            // for entries pushed with no owner named
    Frame* frame_ = &unowned_;
    // Frames by owner, and a table of those used last by a mix of the
    // owner's address (recentIndex), which most runs find theirs in.
    std::unordered_map<const void*, std::unique_ptr<Frame>> frames_;
    static constexpr unsigned kRecentBits = 12;
    static constexpr std::size_t kRecentFrames = std::size_t(1) << kRecentBits;
    std::array<Frame*, kRecentFrames> recent_{};
    std::size_t keptEntries_ = 0;  // entries of every frame
};

}  // namespace vetra
