/*
 * Turns lists of keys and record numbers into the bytes of an index file, built bottom-up in
 * memory. buildCompoundIndex walks the tags in the order given and keeps a running file offset;
 * for each tag, treeBytes sorts the entries, fills leaves, stacks parent levels until one node is
 * left, then places and serializes the nodes. The tag directory goes through the same treeBytes,
 * with the offsets of the tag headers as its record numbers. Offsets are absolute and computed
 * before the file is joined, so the pieces must be appended in exactly the order and sizes
 * assumed.
 */
#include "CompactIndex.h"

#include <algorithm>
#include <stdexcept>

namespace metabuild {

namespace {

constexpr uint32_t kNode = 512;
constexpr uint32_t kHeader = 1024;
constexpr uint32_t kLeafInfoStart = 24;
// Shared by the entry groups, which grow up from byte 24, and the key bytes, which grow down from
// the node's end.
constexpr uint32_t kLeafSpace = kNode - kLeafInfoStart;  // 488
constexpr uint32_t kInteriorSpace = kNode - 12;          // 500
constexpr uint8_t kOptionCompact = 0x20;
constexpr uint8_t kOptionCompound = 0x40;
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Gives the smallest width that holds the value, and 1 for zero: 10 needs 4 bits, as 10 >> 3 is 1
// and 10 >> 4 is 0. The test against 32 comes first because shifting a 32-bit value by 32 is
// undefined.
uint32_t bitsFor(uint32_t value) {
    uint32_t bits = 1;
    while (bits < 32 && (value >> bits) != 0) ++bits;
    return bits;
}

// The key as the reader decodes it: trailing blanks become zero bytes.
std::string decoded(const std::string& key) {
    std::string out = key;
    for (std::size_t i = out.size(); i > 0 && out[i - 1] == ' '; --i) out[i - 1] = '\0';
    return out;
}

// Zero bytes count like blanks, so a key gives the same number before and after decoded().
uint32_t trailingBlanks(const std::string& key) {
    uint32_t n = 0;
    for (std::size_t i = key.size(); i > 0 && (key[i - 1] == ' ' || key[i - 1] == '\0'); --i) ++n;
    return n;
}

void putBE(Bytes& out, std::size_t at, uint32_t v) { putBE32(out, at, v); }

struct LeafLayout {
    uint32_t recordBits, countBits, bytesPerEntry;
};

// Sizes the packed entry group for a whole tree, rounding up to whole bytes, at least 3, and
// giving the spare bits to the record number. For key length 10 and highest record 1, the counts
// take 4 bits each, 1 + 8 bits round up to 3 bytes, and the record number gets 24 - 8 = 16 bits.
LeafLayout leafLayout(uint32_t keyLength, uint32_t maxRecord) {
    uint32_t countBits = bitsFor(keyLength);
    uint32_t total = bitsFor(maxRecord) + 2 * countBits;
    uint32_t bytes = std::max<uint32_t>(3, (total + 7) / 8);
    uint32_t recordBits = std::min<uint32_t>(32, bytes * 8 - 2 * countBits);
    return {recordBits, countBits, bytes};
}

// While treeBytes stacks the levels, children holds positions within the level below; they become
// file offsets once the nodes are placed.
struct Node {
    std::vector<IndexEntry> entries;  // leaf: its keys; interior: each child's last key
    std::vector<uint32_t> children;   // interior only: child node offsets
    uint32_t offset = 0;
};

// Bytes one leaf entry takes: its information group and its new key bytes.
uint32_t leafCost(const LeafLayout& layout, const std::string* previous, const std::string& key) {
    std::string now = decoded(key);
    uint32_t trail = trailingBlanks(key);
    uint32_t dup = 0;
    if (previous != nullptr) {
        // The previous key's trailing blanks are zeros here, so an inner blank of the new key does
        // not match them: after "A  ", the key "A B" shares 1 byte, not 2.
        std::string before = decoded(*previous);
        while (dup < now.size() - trail && before[dup] == now[dup]) ++dup;
    }
    // With 3-byte groups, "ABLE  " after "ABBA  " costs 3 + 6 - 2 trailing - 2 shared = 5 bytes.
    return layout.bytesPerEntry + uint32_t(now.size()) - trail - dup;
}

// Writes the groups forward and the key bytes backward, so the first key lies at the very end of
// the node. Its duplicate count must follow the same rule as leafCost, or a leaf that treeBytes
// took as fitting could overflow.
Bytes leafBytes(const Node& node, const LeafLayout& layout, uint32_t keyLength, bool root,
                uint32_t left, uint32_t right) {
    Bytes out(kNode, 0);
    putLE16(out, 0, root ? 3 : 2);
    putLE16(out, 2, uint32_t(node.entries.size()));
    putLE32(out, 4, left);
    putLE32(out, 8, right);
    // A full 32-bit record number gets its mask directly, because 1u << 32 is undefined.
    uint32_t recordMask = layout.recordBits >= 32 ? 0xFFFFFFFFu : (1u << layout.recordBits) - 1;
    putLE32(out, 14, recordMask);
    out[18] = uint8_t((1u << layout.countBits) - 1);
    out[19] = uint8_t((1u << layout.countBits) - 1);
    out[20] = uint8_t(layout.recordBits);
    out[21] = uint8_t(layout.countBits);
    out[22] = uint8_t(layout.countBits);
    out[23] = uint8_t(layout.bytesPerEntry);
    std::size_t info = kLeafInfoStart;
    std::size_t keys = kNode;
    std::string before;
    for (std::size_t i = 0; i < node.entries.size(); ++i) {
        const IndexEntry& e = node.entries[i];
        std::string now = decoded(e.key);
        uint32_t trail = trailingBlanks(e.key);
        uint32_t dup = 0;
        if (i > 0)
            while (dup < keyLength - trail && before[dup] == now[dup]) ++dup;
        // The record number takes the low bits, then the duplicate count, then the trailing count.
        // With 16 and 4 bits, record 5 with 2 shared and 3 trailing bytes gives 0x320005, stored
        // low byte first as 05 00 32.
        uint64_t value = uint64_t(e.record) | (uint64_t(dup) << layout.recordBits) |
                         (uint64_t(trail) << (layout.recordBits + layout.countBits));
        for (uint32_t b = 0; b < layout.bytesPerEntry; ++b) out[info + b] = uint8_t(value >> (8 * b));
        info += layout.bytesPerEntry;
        uint32_t fresh = keyLength - trail - dup;
        keys -= fresh;
        std::copy(now.begin() + dup, now.begin() + dup + fresh, out.begin() + long(keys));
        before = now;
    }
    // Both positions are unsigned, so this must hold before the free space between them is
    // computed below.
    if (keys < info) throw std::logic_error("leaf overflow");
    putLE16(out, 12, uint32_t(keys - info));
    return out;
}

// Entries are stored unpacked at a fixed step of keyLength + 8 bytes: the full key, then record
// number and child offset with the high byte first, unlike the low-byte-first node header.
Bytes interiorBytes(const Node& node, uint32_t keyLength, bool root, uint32_t left, uint32_t right) {
    Bytes out(kNode, 0);
    putLE16(out, 0, root ? 1 : 0);
    putLE16(out, 2, uint32_t(node.entries.size()));
    putLE32(out, 4, left);
    putLE32(out, 8, right);
    std::size_t at = 12;
    for (std::size_t i = 0; i < node.entries.size(); ++i) {
        const std::string& key = node.entries[i].key;
        std::copy(key.begin(), key.end(), out.begin() + long(at));
        putBE(out, at + keyLength, node.entries[i].record);
        putBE(out, at + keyLength + 4, node.children[i]);
        at += keyLength + 8;
    }
    return out;
}

Bytes headerBytes(uint32_t root, uint32_t keyLength, uint8_t options, uint32_t end) {
    Bytes out(kHeader, 0);
    putLE32(out, 0, root);
    putLE32(out, 4, 0);
    putLE32(out, 8, end);
    putLE16(out, 12, keyLength);
    out[14] = options;
    out[15] = 1;
    return out;
}

// Lays out one tree at `base` (its first node's offset): the nodes' bytes in
// order and the root's offset.
Bytes treeBytes(const IndexTag& tag, const IndexOptions& options, uint32_t base, uint32_t& root) {
    const uint32_t keyLength = tag.keyLength;
    std::vector<IndexEntry> entries = tag.entries;
    uint32_t maxRecord = 1;
    for (IndexEntry& e : entries) {
        if (e.key.size() != keyLength) throw std::invalid_argument("key of the wrong length in tag " + tag.name);
        maxRecord = std::max(maxRecord, e.record);
    }
    // Sorting compares the decoded form, where trailing blanks are zeros, so the order agrees with
    // the bytes written. Being stable, it keeps equal keys in the order in which they were given.
    std::stable_sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return decoded(a.key) < decoded(b.key);
    });
    LeafLayout layout = leafLayout(keyLength, maxRecord);

    std::vector<std::vector<Node>> levels(1);
    // A tag without entries still gets this one leaf, which becomes an empty root.
    levels[0].push_back(Node{});
    uint32_t used = 0;
    for (const IndexEntry& e : entries) {
        Node* leaf = &levels[0].back();
        const std::string* previous = leaf->entries.empty() ? nullptr : &leaf->entries.back().key;
        uint32_t cost = leafCost(layout, previous, e.key);
        bool full = used + cost > kLeafSpace ||
                    (options.maxKeysPerLeaf != 0 && leaf->entries.size() >= options.maxKeysPerLeaf);
        // An empty leaf takes its key whatever the limits say, so no empty leaf is left behind a
        // split.
        if (full && !leaf->entries.empty()) {
            levels[0].push_back(Node{});
            leaf = &levels[0].back();
            used = 0;
            // The first key of a leaf has no predecessor to share bytes with, so it is charged in
            // full.
            cost = leafCost(layout, nullptr, e.key);
        }
        leaf->entries.push_back(e);
        used += cost;
    }
    // Key length 10 allows 500 / 18 = 27 children per node. At least two are required, since with
    // one child per parent a level would never shrink and the loop below would not end.
    uint32_t perInterior = kInteriorSpace / (keyLength + 8);
    if (options.maxKeysPerInterior != 0) perInterior = std::min(perInterior, options.maxKeysPerInterior);
    if (perInterior < 2) throw std::invalid_argument("key too long for an interior node in tag " + tag.name);
    while (levels.back().size() > 1) {
        std::vector<Node> parents(1);
        for (std::size_t i = 0; i < levels.back().size(); ++i) {
            if (parents.back().entries.size() >= perInterior) parents.push_back(Node{});
            const Node& child = levels.back()[i];
            IndexEntry last = child.entries.empty() ? IndexEntry{std::string(keyLength, ' '), 0}
                                                    : child.entries.back();
            // Interior keys are written as the reader decodes leaf keys, so
            // that both compare alike.
            last.key = decoded(last.key);
            parents.back().entries.push_back(last);
            parents.back().children.push_back(uint32_t(i));  // fixed up below
        }
        levels.push_back(parents);
    }
    // Offsets: the root first, then level by level downward.
    uint32_t offset = base;
    // The root comes first so that its offset equals base; buildCompoundIndex relies on this when
    // it names kHeader as the directory's root.
    for (std::size_t l = levels.size(); l-- > 0;)
        for (Node& n : levels[l]) {
            n.offset = offset;
            offset += kNode;
        }
    // Runs after all nodes have offsets, replacing each child position with the offset of that
    // node in the level below.
    for (std::size_t l = 1; l < levels.size(); ++l)
        for (Node& n : levels[l])
            for (uint32_t& child : n.children) child = levels[l - 1][child].offset;
    Bytes out;
    for (std::size_t l = levels.size(); l-- > 0;) {
        const std::vector<Node>& level = levels[l];
        for (std::size_t i = 0; i < level.size(); ++i) {
            uint32_t left = i > 0 ? level[i - 1].offset : kNone;
            uint32_t right = i + 1 < level.size() ? level[i + 1].offset : kNone;
            bool isRoot = l == levels.size() - 1;
            Bytes node = l == 0 ? leafBytes(level[i], layout, keyLength, isRoot, left, right)
                                : interiorBytes(level[i], keyLength, isRoot, left, right);
            out.insert(out.end(), node.begin(), node.end());
        }
    }
    root = levels.back().front().offset;
    return out;
}

}  // namespace

// Throws std::invalid_argument for an empty tag list, a name outside 1 to 10 characters or a key
// length outside 1 to 79. Two tags of one leaf each put their headers at 1536 and 3072, their
// leaves at 2560 and 4096, and the file's end at 4608.
Bytes buildCompoundIndex(const std::vector<IndexTag>& tags, const IndexOptions& options) {
    if (tags.empty()) throw std::invalid_argument("an index needs at least one tag");
    IndexTag directory{"", 10, {}};
    std::vector<Bytes> tagImages;
    uint32_t offset = kHeader + kNode;  // the compound header, then the tag directory leaf
    for (const IndexTag& tag : tags) {
        if (tag.name.empty() || tag.name.size() > 10) throw std::invalid_argument("bad tag name " + tag.name);
        if (tag.keyLength == 0 || tag.keyLength > 79) throw std::invalid_argument("bad key length in tag " + tag.name);
        std::string name = tag.name;
        name.resize(10, ' ');
        // Blank padding gives each name the directory's key length of 10, which treeBytes insists
        // on. The directory is sorted by name while the tag images keep the caller's order.
        directory.entries.push_back({name, offset});
        uint32_t root = 0;
        Bytes tree = treeBytes(tag, options, offset + kHeader, root);
        Bytes image = headerBytes(root, tag.keyLength, kOptionCompact, 0);
        image.insert(image.end(), tree.begin(), tree.end());
        offset += uint32_t(image.size());
        tagImages.push_back(std::move(image));
    }
    Bytes out = headerBytes(kHeader, 10, kOptionCompound | kOptionCompact, offset);
    uint32_t directoryRoot = 0;
    IndexOptions single;  // the tag directory is always one leaf
    Bytes tree = treeBytes(directory, single, kHeader, directoryRoot);
    // The tag offsets were computed with room for one directory node, so a directory that splits
    // would shift every tag and is refused.
    if (tree.size() != kNode) throw std::invalid_argument("too many tags for one directory leaf");
    out.insert(out.end(), tree.begin(), tree.end());
    for (const Bytes& image : tagImages) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace metabuild
