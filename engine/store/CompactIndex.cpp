/*
 * Finds keys in a compact index image and walks from the key found to its neighbours. A seek
 * stores the image's place and the search key, goes through the tag directory if the image is
 * compound, and descends from the tag's header to one leaf, which it keeps in leaf_ with a
 * position in cursor_. Skips move that position and cross to sibling leaves, so they need a seek
 * before them. Leaves are decoded from their packed form once and then shared from a cache that
 * outlives the single search.
 */
#include "CompactIndex.h"

#include <cstring>

#include "TextFields.h"

namespace vetra {

namespace {

constexpr uint32_t kNodeSize = 512;
constexpr uint32_t kHeaderSize = 1024;
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr int kMaxDepth = 32;
constexpr uint8_t kOptionCompact = 0x20;
constexpr uint8_t kOptionCompound = 0x40;
// Caps the number of tags reported, not the tags that can be found.
constexpr std::size_t kMaxTags = 10;

// The bit is tested alone because a root that is also a leaf carries a further bit beside it.
bool isLeaf(const unsigned char* node) { return (VRi_ReadLE16(node) & 2) != 0; }

}  // namespace

CompactIndex::Load CompactIndex::readNode(uint32_t offset, unsigned char* node) {
    // The sum is made in 64 bits: a 32-bit offset near its top would wrap and pass the test.
    if (int64_t(offset) + kNodeSize > size_) return Load::Short;
    return container_.readAt(base_ + offset, node, kNodeSize) ? Load::Ok : Load::Short;
}

// Decodes a leaf: record numbers and the duplicate and trailing counts from
// each entry's bit-packed information, the key bytes packed from the end.
CompactIndex::Load CompactIndex::loadLeaf(uint32_t offset, LeafPtr& leaf, bool checkRecords) {
    // The metafile does not change while it is open: a leaf decoded once
    // serves every later search (keyed by what the decoding depends on).
    const LeafKey cacheKey{base_ + offset, keyLength_, checkRecords ? recordLimit_ : -1};
    auto cached = decoded_.find(cacheKey);
    if (cached != decoded_.end()) {
        leaf = cached->second;
        return Load::Ok;
    }
    auto decoded = std::make_shared<Leaf>();
    Load load = decodeLeaf(offset, *decoded, checkRecords);
    if (load == Load::Ok) {
        // Clearing does not disturb the current search, as leaf_ shares ownership of its leaf.
        if (decoded_.size() >= kMaxDecodedLeaves) decoded_.clear();
        decoded_.emplace(cacheKey, decoded);
        leaf = std::move(decoded);
    }
    return load;
}

CompactIndex::Load CompactIndex::decodeLeaf(uint32_t offset, Leaf& leaf, bool checkRecords) {
    // Eight spare zero bytes let the four-byte reads of the last groups run past the node's end.
    unsigned char node[kNodeSize + 8] = {};
    Load load = readNode(offset, node);
    if (load != Load::Ok) return load;
    if (!isLeaf(node)) return Load::Corrupt;
    const uint32_t count = VRi_ReadLE16(node + 2);
    const uint32_t recordMask = VRi_ReadLE32(node + 14);
    const uint32_t dupMask = node[18], trailMask = node[19];
    const uint32_t recordBits = node[20], dupBits = node[21];
    const uint32_t groupBytes = node[23];
    // Entry information starts at byte 24 and must fit in the 488 bytes left: 3-byte groups allow
    // 162 entries.
    if (groupBytes == 0 || groupBytes > 8 || count * groupBytes > kNodeSize - 24) return Load::Corrupt;
    leaf.left = VRi_ReadLE32(node + 4);
    leaf.right = VRi_ReadLE32(node + 8);
    leaf.entries.clear();
    std::size_t keysEnd = kNodeSize;
    const std::size_t infoEnd = 24 + std::size_t(count) * groupBytes;
    // Starting from NULs at full length gives the first entry defined bytes to repeat.
    std::string previous(keyLength_, '\0');
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* group = node + 24 + std::size_t(i) * groupBytes;
        // With 16 record bits and 4 bits for each count, the group 0x320007 holds record 7,
        // duplicate count 2 and trailing count 3. At key length 10 that leaves 5 fresh bytes: the
        // key is 2 bytes of the previous key, those 5, then 3 NULs.
        uint32_t record = VRi_ReadLE32(group) & recordMask;
        uint32_t countsShift = recordBits;
        uint32_t counts = VRi_ReadLE32(group);
        // In wide groups the counts may lie beyond the first four bytes, so they are read from
        // byte 2 on and the shift drops by 16: 24 record bits give a shift of 8.
        if (groupBytes >= 5) {
            counts = VRi_ReadLE32(group + 2);
            countsShift = recordBits >= 16 ? recordBits - 16 : 0;
        }
        // Shifting a 32-bit value by 32 or more is undefined in C++, so such a count is taken as
        // 0.
        uint32_t dup = countsShift < 32 ? (counts >> countsShift) & dupMask : 0;
        uint32_t trailShift = countsShift + dupBits;
        uint32_t trail = trailShift < 32 ? (counts >> trailShift) & trailMask : 0;
        // Must come before the subtraction, which is unsigned and would wrap.
        if (dup + trail > keyLength_) return Load::Corrupt;
        std::size_t fresh = keyLength_ - dup - trail;
        // Key bytes grow down from the node's end and the information grows up; they may meet but
        // not overlap.
        if (keysEnd < infoEnd + fresh) return Load::Corrupt;
        keysEnd -= fresh;
        std::string key = previous.substr(0, dup);
        key.append(reinterpret_cast<const char*>(node + keysEnd), fresh);
        key.append(trail, '\0');
        // Answers are signed and negative ones mean failure, so a record number with the top bit
        // set cannot be passed on.
        if (int32_t(record) < 0) return Load::Corrupt;
        if (checkRecords && recordLimit_ > 0 && (record < 1 || record > uint32_t(recordLimit_)))
            return Load::Corrupt;
        leaf.entries.push_back({record, key});
        previous = key;
    }
    return Load::Ok;
}

// Both sides are keyLength_ bytes, padded with NULs, and compare as unsigned bytes.
int CompactIndex::compare(const std::string& key) const {
    return std::memcmp(key.data(), paddedKey_.data(), keyLength_);
}

// The prefix test uses the unpadded key, so "AB" matches "ABC" and an empty key matches anything.
// At-or-below accepts entries at or above the key; the seek then steps back from the first of
// them.
bool CompactIndex::matches(const Entry& entry) const {
    switch (mode_) {
    case kExact: return compare(entry.key) == 0;
    case kPrefix: return entry.key.compare(0, searchKey_.size(), searchKey_) == 0;
    case kAtOrBelow: return compare(entry.key) >= 0;
    default: return false;
    }
}

// Descends one tree from its header at headerOffset to the leaf that holds
// the first key at or above the search key.
int32_t CompactIndex::searchTree(uint32_t headerOffset, const char* routine) {
    unsigned char header[kHeaderSize];
    if (int64_t(headerOffset) + kHeaderSize > size_ ||
        !container_.readAt(base_ + headerOffset, header, kHeaderSize))
        return -1;
    // The length read here also governs later leaf loads and comparisons, and must lie in 1 to 79.
    keyLength_ = VRi_ReadLE16(header + 12);
    if (keyLength_ == 0 || keyLength_ > kMaxKey) errors_.fail(472, routine);
    if (searchKey_.size() > keyLength_) searchKey_.resize(keyLength_);
    paddedKey_.assign(searchKey_);
    paddedKey_.resize(keyLength_, '\0');
    uint32_t offset = VRi_ReadLE32(header);
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        unsigned char node[kNodeSize];
        if (readNode(offset, node) != Load::Ok) return -1;
        if (isLeaf(node)) {
            Load load = loadLeaf(offset, leaf_, true);
            if (load == Load::Short) return -1;
            if (load == Load::Corrupt) errors_.fail(472, routine);
            loaded_ = true;
            for (const Entry& e : leaf_->entries)
                if (compare(e.key) >= 0) return int32_t(e.record);
            // All keys lie below the search key, so the nearest one at or below it is the last.
            if (mode_ == kAtOrBelow && !leaf_->entries.empty())
                return int32_t(leaf_->entries.back().record);
            return -1;
        }
        const uint32_t count = VRi_ReadLE16(node + 2);
        // An inner entry is the key, four bytes, then the child's offset with its high byte first.
        // A key length of 10 makes 18-byte entries, at most 27 to a node.
        const uint32_t entrySize = keyLength_ + 8;
        if (count == 0 || count * entrySize > kNodeSize - 12) errors_.fail(472, routine);
        uint32_t next = kNone;
        for (uint32_t i = 0; i < count; ++i) {
            const unsigned char* entry = node + 12 + std::size_t(i) * entrySize;
            // An entry's key is the highest in its child, so the first one not below the search
            // key leads to the right leaf. At-or-below takes the last child when the key is above
            // them all.
            if (std::memcmp(entry, paddedKey_.data(), keyLength_) >= 0 || (mode_ == kAtOrBelow && i + 1 == count)) {
                next = readBE32(entry + keyLength_ + 4);
                break;
            }
        }
        if (next == kNone) return -1;
        offset = next;
    }
    errors_.fail(472, routine);  // deeper than any index the builder makes: a cycle
}

// The directory is itself a compact tree: its keys are tag names and its record numbers are
// offsets of the tags' headers, which is why they are not checked as rows.
int32_t CompactIndex::searchDirectory(const std::string& tag, bool countOnly) {
    unsigned char header[kHeaderSize];
    if (size_ < kHeaderSize || !container_.readAt(base_, header, kHeaderSize)) return -1;
    const uint32_t savedKeyLength = 10;
    keyLength_ = VRi_ReadLE16(header + 12);
    if (keyLength_ == 0 || keyLength_ > kMaxKey) keyLength_ = savedKeyLength;
    LeafPtr directory;
    Load load = loadLeaf(VRi_ReadLE32(header), directory, false);
    if (load == Load::Short) return -1;
    if (load == Load::Corrupt) return -2;  // a directory that is not one leaf
    if (countOnly) return int32_t(std::min(directory->entries.size(), kMaxTags));
    for (const Entry& e : directory->entries) {
        // Names are stored padded, so blanks and NULs at the end are ignored; case is not.
        std::size_t length = e.key.size();
        while (length > 0 && (e.key[length - 1] == ' ' || e.key[length - 1] == '\0')) --length;
        if (e.key.compare(0, length, tag) == 0 && length == tag.size())
            return searchTree(e.record, "VRi_indexseek");
    }
    return -2;
}

int32_t CompactIndex::VRi_indexseek(int64_t base, int64_t size, const std::string& tag,
                                    const std::string& key, int32_t mode, int32_t recordLimit) {
    return guarded(errors_, 472, "VRi_indexseek", [&]() -> int32_t {
        searchMayBeOpen_ = true;
        mode_ = mode;
        lastDirection_ = 1;
        lastStatus_ = 0;
        cursor_ = 0;
        loaded_ = false;
        leaf_.reset();
        base_ = base;
        size_ = size;
        recordLimit_ = recordLimit;
        searchKey_ = key.substr(0, kMaxKey);
        std::string tagName = tag.substr(0, kMaxTag);
        const bool bothEmpty = tag.empty() && key.empty();

        unsigned char header[16];
        if (size_ < 16 || !container_.readAt(base_, header, sizeof header)) return -1;
        int32_t result;
        // Compound is asked first, since a compound image can carry the compact bit as well.
        if (header[14] & kOptionCompound)
            result = searchDirectory(tagName, bothEmpty);
        else if (header[14] & kOptionCompact)
            result = searchTree(0, "VRi_indexseek");
        else
            return -2;  // a plain index: not one the engine's tables carry
        if (bothEmpty) return result;
        // At-or-below goes on after a miss; the next test then tells whether a leaf was reached at
        // all.
        if (result < 0 && mode_ != kAtOrBelow) return result;
        if (!loaded_) return -2;

        // The tree search answers the first key at or above the one sought; this loop applies the
        // mode and sets the cursor. With keys "AB" and "AD", an exact search for "AC" reaches
        // "AD", matches nothing and answers -1.
        for (std::size_t i = 0; i < leaf_->entries.size(); ++i) {
            const Entry& entry = leaf_->entries[i];
            if (!matches(entry)) continue;
            cursor_ = i + 1;
            // For "AC" the first match is "AD", so one step back gives "AB". The skip runs without
            // its check, because "AB" would fail the at-or-above test.
            if (mode_ == kAtOrBelow && compare(entry.key) != 0) {
                int32_t before = -2, taken = 0;
                VRi_indexskip(-1, &before, 1, &taken, false);
                return taken == 1 ? before : -2;
            }
            return int32_t(entry.record);
        }
        if (mode_ == kAtOrBelow && !leaf_->entries.empty()) return int32_t(leaf_->entries.back().record);
        return mode_ == kAtOrBelow ? -2 : -1;
    });
}

// The cursor stands between entries: after a forward step the entry passed is cursor_ - 1, after a
// backward step it is cursor_. False means no sibling on that side, and the position is then
// unchanged.
bool CompactIndex::stepForward(const char* routine) {
    if (cursor_ < leaf_->entries.size()) {
        ++cursor_;
        return true;
    }
    if (leaf_->right == kNone) return false;
    LeafPtr next;
    if (loadLeaf(leaf_->right, next, true) != Load::Ok || next->entries.empty()) errors_.fail(478, routine);
    leaf_ = std::move(next);
    cursor_ = 1;
    return true;
}

bool CompactIndex::stepBack(const char* routine) {
    if (cursor_ == 0) {
        if (leaf_->left == kNone) return false;
        LeafPtr previous;
        if (loadLeaf(leaf_->left, previous, true) != Load::Ok || previous->entries.empty())
            errors_.fail(478, routine);
        leaf_ = std::move(previous);
        cursor_ = leaf_->entries.size();
    }
    --cursor_;
    return true;
}

int32_t CompactIndex::VRi_indexskip(int32_t direction, int32_t* records, int32_t count,
                                    int32_t* taken, bool check) {
    return guarded(errors_, 478, "VRi_indexskip", [&]() -> int32_t {
        const char* routine = "VRi_indexskip";
        const int32_t wanted = direction > 0 ? 1 : -1;
        // On a turn the entry last read lies just behind the cursor and would be read twice, so it
        // is stepped over: after reading the third entry forward, a backward skip starts with the
        // second. If the last skip hit an end, the turn starts at that end instead.
        if (loaded_ && wanted != lastDirection_) {
            if (wanted == 1 && lastStatus_ != kEndBackward) stepForward(routine);
            if (wanted == -1 && lastStatus_ != kEndForward) stepBack(routine);
        }
        lastDirection_ = wanted;
        for (int32_t i = 0; i < count; ++i) records[i] = -1;
        int32_t read = 0;
        if (taken != nullptr) *taken = 0;
        if (!loaded_) return kNoSearch;
        int32_t status = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (wanted == 1) {
                if (!stepForward(routine)) {
                    status = kEndForward;
                    break;
                }
                const Entry& entry = leaf_->entries[cursor_ - 1];
                // The entry that failed is stepped back over, leaving the cursor at the edge of
                // the matching run.
                if (check && !matches(entry)) {
                    status = kEndForward;
                    stepBack(routine);
                    break;
                }
                records[read++] = int32_t(entry.record);
            } else {
                if (!stepBack(routine)) {
                    status = kEndBackward;
                    break;
                }
                const Entry& entry = leaf_->entries[cursor_];
                if (check && !matches(entry)) {
                    status = kEndBackward;
                    stepForward(routine);
                    break;
                }
                records[read++] = int32_t(entry.record);
            }
        }
        // Backward reads arrive nearest first; reversing them puts the page in index order, so 5,
        // 4, 3 becomes 3, 4, 5.
        if (wanted == -1)
            for (int32_t i = 0, j = read - 1; i < j; ++i, --j) std::swap(records[i], records[j]);
        // An end status can come with entries: asking for 5 with 3 left gives taken 3 and -3 going
        // forward.
        if (taken != nullptr) *taken = read;
        lastStatus_ = status;
        return status;
    });
}

void CompactIndex::endSearch() {
    loaded_ = false;
    leaf_.reset();
    cursor_ = 0;
    searchMayBeOpen_ = false;
}

}  // namespace vetra
