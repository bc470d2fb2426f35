#include "MetafileWriter.h"

#include <fstream>
#include <stdexcept>

namespace metabuild {

namespace {
constexpr std::size_t kDirectoryOffset = 512;
constexpr std::size_t kVersionOffset = 41;
}  // namespace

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
    for (const DbfTable& table : tables_) {
        uint32_t image = area.add(table.image());
        Bytes memo = table.memoImage();
        uint32_t memoBlock = memo.empty() ? 0 : area.add(memo);
        uint32_t indexBlock = table.indexImage().empty() ? 0 : area.add(table.indexImage());
        directory.addRow({table.fileName(), "", std::to_string(table.rowCount()),
                          std::to_string(table.recordLength()), std::to_string(image),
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
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot create " + path);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace metabuild
