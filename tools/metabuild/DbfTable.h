// One table image in the FoxPro table layout: a 32-byte header, 32-byte
// field descriptors, a terminator byte, the records (a deletion flag and the
// fields) and an end byte; optionally its own memo file and compact index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CompactIndex.h"
#include "MemoFile.h"

namespace metabuild {

struct Column {
    std::string name;  // at most 10 characters
    char type = 'C';   // C text, left-aligned; N number, right-aligned
    uint32_t length = 1;
    uint32_t decimals = 0;
};

class DbfTable {
public:
    DbfTable(std::string fileName, std::vector<Column> columns, uint32_t memoBlockSize = 64);

    const std::string& fileName() const { return fileName_; }
    const std::vector<Column>& columns() const { return columns_; }
    uint32_t recordLength() const;  // deletion flag included
    uint32_t headerLength() const { return uint32_t(32 + 32 * columns_.size() + 1); }
    std::size_t rowCount() const { return rows_.size(); }

    // One row from one value per column, each fitted to its column (cut, or
    // padded by the column's alignment).
    void addRow(const std::vector<std::string>& values);
    // One row from its content bytes (without the deletion flag).
    void addRawRow(const std::string& content);
    // Stores an object in the table's own memo file; answers its block.
    uint32_t addMemo(const Bytes& data) { return memo_.add(data); }
    // A tag of the table's compound index over one column's stored text
    // (upper-cased when asked), one entry per row.
    void addIndexTag(const std::string& tag, const std::string& column, bool upper = false);
    void setIndexOptions(const IndexOptions& options) { indexOptions_ = options; }
    void setSignature(uint8_t signature) { signature_ = signature; }

    Bytes image() const;
    Bytes memoImage() const { return memo_.empty() ? Bytes() : memo_.bytes(); }
    Bytes indexImage() const;
    bool hasIndex() const { return !tags_.empty(); }
    const std::vector<std::string>& rows() const { return rows_; }

private:
    std::string fileName_;
    std::vector<Column> columns_;
    std::vector<std::string> rows_;
    MemoFile memo_;
    struct TagSpec {
        std::string name, column;
        bool upper;
    };
    std::vector<TagSpec> tags_;
    IndexOptions indexOptions_;
    int signature_ = -1;
};

// Fits a value to a width: text left-aligned, numbers right-aligned.
std::string fitLeft(const std::string& text, std::size_t width);
std::string fitRight(const std::string& text, std::size_t width);
std::string digits(long value, std::size_t width);

}  // namespace metabuild
