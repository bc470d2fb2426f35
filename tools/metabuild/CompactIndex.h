// Writes compound compact indexes (CDX): a 1024-byte compound header, a tag
// directory of one leaf (tag names and the offsets of their headers), and
// per tag a 1024-byte header and its B-tree of 512-byte nodes. Leaves hold
// bit-packed record numbers with duplicate and trailing counts and their key
// bytes packed from the node's end; interior nodes hold each child's last key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MemoFile.h"

namespace metabuild {

struct IndexEntry {
    std::string key;  // exactly the tag's key length; trailing blanks are compressed
    uint32_t record = 0;
};

struct IndexTag {
    std::string name;  // at most 10 characters
    uint32_t keyLength = 0;
    std::vector<IndexEntry> entries;  // any order; the writer sorts them
};

struct IndexOptions {
    uint32_t maxKeysPerLeaf = 0;      // 0: as many as fit
    uint32_t maxKeysPerInterior = 0;  // 0: as many as fit
};

Bytes buildCompoundIndex(const std::vector<IndexTag>& tags, const IndexOptions& options = {});

}  // namespace metabuild
