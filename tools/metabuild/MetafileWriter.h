// Writes the metafile container: the version text at offset 41, the
// directory table at offset 512 (one 56-byte row per internal table) and the
// memo area behind it, whose blocks hold each table's image, its memo image
// and its compact-index image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbfTable.h"

namespace metabuild {

// A table without a header: text lines (ASC) or an array of numbers (BIN).
// For BIN the directory's record count holds the element width in bits
// (1, 8, -8, 16, -16, 32, -32; negative widths are signed) and its record
// length the number of elements per row.
struct RawTable {
    std::string fileName;
    int32_t recordCount = 0;
    int32_t recordLength = 0;
    Bytes bytes;
};

// A text table of lines, each ended by CR LF.
RawTable makeTextTable(const std::string& fileName, const std::vector<std::string>& lines);
// A binary table of elements of `width` bits, `perRow` of them to a row.
RawTable makeBinaryTable(const std::string& fileName, int32_t width, int32_t perRow,
                         const std::vector<int64_t>& values);

class MetafileWriter {
public:
    explicit MetafileWriter(std::string version = "2.00", uint32_t blockSize = 64)
        : version_(std::move(version)), blockSize_(blockSize) {}

    void add(const DbfTable& table);
    void add(const RawTable& table);
    Bytes bytes() const;

private:
    std::string version_;
    uint32_t blockSize_;
    struct Entry {
        std::string name;
        int32_t recordCount, recordLength;
        Bytes image, memo, index;
    };
    std::vector<Entry> entries_;
};

void writeFile(const std::string& path, const Bytes& bytes);

}  // namespace metabuild
