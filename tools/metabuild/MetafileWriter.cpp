/*
 * Collects finished table images and lays them out as one container. Each add() turns a table into
 * bytes at once, so later changes to that table have no effect. bytes() then stores the images in
 * a memo area, notes their block numbers in the directory and joins header, directory and memo
 * area. Nothing is altered by that, so it can be called again after further tables are added.
 */
#include "MetafileWriter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace metabuild {

namespace {
constexpr std::size_t kDirectoryOffset = 512;
constexpr std::size_t kVersionOffset = 41;
}  // namespace

// The record length is that of the longest line with its CR LF, but shorter lines are not padded:
// "AB" and "ABCD" give length 6 and 10 bytes in all.
RawTable makeTextTable(const std::string& fileName, const std::vector<std::string>& lines) {
    RawTable table{fileName, int32_t(lines.size()), 0, {}};
    for (const std::string& line : lines) {
        table.recordLength = std::max(table.recordLength, int32_t(line.size()) + 2);
        table.bytes.insert(table.bytes.end(), line.begin(), line.end());
        table.bytes.push_back('\r');
        table.bytes.push_back('\n');
    }
    return table;
}

RawTable makeBinaryTable(const std::string& fileName, int32_t width, int32_t perRow,
                         const std::vector<int64_t>& values) {
    RawTable table{fileName, width, perRow, {}};
    int32_t bits = width < 0 ? -width : width;
    if (bits == 1) {
        // Bits fill each byte from the highest down and run on across rows without padding: value
        // 9 is bit 0x40 of byte 1.
        table.bytes.assign((values.size() + 7) / 8, 0);
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] != 0) table.bytes[i / 8] |= uint8_t(0x80 >> (i % 8));
    } else if (bits == 8 || bits == 16 || bits == 32) {
        // Low byte first, dropping bits beyond the width: -2 at width -16 is stored as FE FF.
        for (int64_t v : values)
            for (int32_t b = 0; b < bits / 8; ++b) table.bytes.push_back(uint8_t(uint64_t(v) >> (8 * b)));
    } else {
        throw std::invalid_argument(fileName + ": element widths are 1, 8, 16 or 32 bits");
    }
    return table;
}

void MetafileWriter::add(const DbfTable& table) {
    entries_.push_back({table.fileName(), int32_t(table.rowCount()), int32_t(table.recordLength()),
                        table.image(), table.memoImage(), table.indexImage()});
}

void MetafileWriter::add(const RawTable& table) {
    entries_.push_back({table.fileName, table.recordCount, table.recordLength, table.bytes, {}, {}});
}

Bytes MetafileWriter::bytes() const {
    MemoFile area(blockSize_);
    DbfTable directory("directory", {{"NAME", 'C', 12},
                                     {"FILLER", 'C', 1},
                                     {"RECCOUNT", 'N', 6},
                                     {"RECLENGTH", 'N', 6},
                                     {"IMAGE", 'N', 10},
                                     {"MEMO", 'N', 10},
                                     {"INDEX", 'N', 10}});
    directory.setSignature(0xF5);
    for (const Entry& table : entries_) {
        // The image is stored even when empty and so always has a block, while an absent memo or
        // index is marked by 0. Blocks count from the start of the memo area, not of the file:
        // with blocks of 64, block 8 begins 512 bytes into the area and its data 8 bytes later.
        uint32_t image = area.add(table.image);
        uint32_t memoBlock = table.memo.empty() ? 0 : area.add(table.memo);
        uint32_t indexBlock = table.index.empty() ? 0 : area.add(table.index);
        directory.addRow({table.name, "", std::to_string(table.recordCount),
                          std::to_string(table.recordLength), std::to_string(image),
                          std::to_string(memoBlock), std::to_string(indexBlock)});
    }
    Bytes out(kDirectoryOffset, 0);
    if (version_.size() != 4) throw std::invalid_argument("the version text has 4 characters");
    std::copy(version_.begin(), version_.end(), out.begin() + kVersionOffset);
    Bytes dir = directory.image();
    out.insert(out.end(), dir.begin(), dir.end());
    Bytes memo = area.bytes();
    out.insert(out.end(), memo.begin(), memo.end());
    return out;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    // Binary mode keeps bytes that look like line ends from being translated on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot create " + path);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace metabuild
