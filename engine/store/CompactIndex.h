// Searching the compound compact indexes (CDX images) of the metafile's
// tables: seek a tag for a key in one of three modes, step from the found
// entry to its neighbours across sibling leaves, and drop the search. One
// search per metafile object at a time. Every offset, count and record
// number read from an index is checked before use.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "EngineErrors.h"
#include "MetaContainer.h"

namespace vetra {

class CompactIndex {
public:
    static constexpr int32_t kExact = 0;
    static constexpr int32_t kPrefix = 1;
    static constexpr int32_t kAtOrBelow = 3;
    static constexpr int32_t kEndForward = -3;
    static constexpr int32_t kEndBackward = -2;
    static constexpr int32_t kNoSearch = -4;
    static constexpr std::size_t kMaxKey = 79;
    static constexpr std::size_t kMaxTag = 10;

    CompactIndex(EngineErrors& errors, MetaContainer& container)
        : errors_(errors), container_(container) {}

    // The index image lies at file offset `base` and holds `size` bytes.
    // recordLimit (when above 0) is the number of rows of the indexed table:
    // an entry naming a row outside 1..recordLimit marks the index corrupt.
    // Answers the record number found; -1 none; -2 no such tag (or, in mode
    // 3, nothing at or below the key); with tag and key empty on a compound
    // index, the number of tags.
    int32_t VRi_indexseek(int64_t base, int64_t size, const std::string& tag,
                          const std::string& key, int32_t mode, int32_t recordLimit = 0);
    // 0 when count entries were read; -3 forward / -2 backward at the end of
    // the index or (with check) at the first entry not matching the search;
    // -4 when no search is positioned.
    int32_t VRi_indexskip(int32_t direction, int32_t* records, int32_t count, int32_t* taken,
                          bool check);
    // Ends the positioned search. Every edit's memory free asks for it, most
    // often with no search left: that case stays inline.
    void VRi_indexcleanup() {
        if (searchMayBeOpen_) endSearch();
    }
    // False only when no search is positioned: the memory table reads it
    // to skip telling this index of a freed level when there is nothing to end.
    const bool* searchMayBeOpen() const { return &searchMayBeOpen_; }

private:
    struct Entry {
        uint32_t record;
        std::string key;  // key length bytes
    };
    struct Leaf {
        uint32_t left = 0xFFFFFFFFu, right = 0xFFFFFFFFu;
        std::vector<Entry> entries;
    };
    enum class Load { Ok, Short, Corrupt };

    using LeafPtr = std::shared_ptr<const Leaf>;
    Load readNode(uint32_t offset, unsigned char* node);
    Load loadLeaf(uint32_t offset, LeafPtr& leaf, bool checkRecords);
    Load decodeLeaf(uint32_t offset, Leaf& leaf, bool checkRecords);
    int32_t searchTree(uint32_t headerOffset, const char* routine);
    int32_t searchDirectory(const std::string& tag, bool countOnly);
    int compare(const std::string& key) const;
    bool matches(const Entry& entry) const;
    void endSearch();
    bool stepForward(const char* routine);
    bool stepBack(const char* routine);

    EngineErrors& errors_;
    MetaContainer& container_;
    int64_t base_ = 0, size_ = 0;
    int32_t mode_ = kExact;
    int32_t lastStatus_ = 0;
    int32_t lastDirection_ = 1;
    int32_t recordLimit_ = 0;
    std::string searchKey_;  // as given (at most the key length)
    std::string paddedKey_;  // the search key padded with NULs to the key length
    uint32_t keyLength_ = 0;
    bool loaded_ = false;
    LeafPtr leaf_;
    std::size_t cursor_ = 0;  // 0 before the first entry; k after the k-th
    // Set as a seek begins (before loaded_, leaf_ or cursor_ can change; the
    // steps of a skip need loaded_) and cleared only where endSearch empties
    // all three: while it is false, none holds a search.
    bool searchMayBeOpen_ = false;
    // Leaves decoded so far: file offset, key length, record limit (-1
    // unchecked). At most kMaxDecodedLeaves are kept (a leaf holds at most
    // 512 bytes of keys); when full the cache starts again.
    using LeafKey = std::tuple<int64_t, uint32_t, int32_t>;
    static constexpr std::size_t kMaxDecodedLeaves = 4096;
    std::map<LeafKey, LeafPtr> decoded_;
};

}  // namespace vetra
