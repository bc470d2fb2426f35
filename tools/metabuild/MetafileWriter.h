// Writes the metafile container: the version text at offset 41, the
// directory table at offset 512 (one 56-byte row per internal table) and the
// memo area behind it, whose blocks hold each table's image, its memo image
// and its compact-index image.
#pragma once

#include <string>
#include <vector>

#include "DbfTable.h"

namespace metabuild {

class MetafileWriter {
public:
    explicit MetafileWriter(std::string version = "2.00", uint32_t blockSize = 64)
        : version_(std::move(version)), blockSize_(blockSize) {}

    void add(const DbfTable& table) { tables_.push_back(table); }
    Bytes bytes() const;

private:
    std::string version_;
    uint32_t blockSize_;
    std::vector<DbfTable> tables_;
};

void writeFile(const std::string& path, const Bytes& bytes);

}  // namespace metabuild
