/*
 * Builds a memo file in memory. The constructor lays out the header, add() appends objects at the
 * end, and bytes() fills in the next free block on a copy, so more objects can be added
 * afterwards. The buffer is always a whole number of blocks long, which is what makes its size
 * divided by the block size the next block number.
 */
#include "MemoFile.h"

#include <stdexcept>

namespace metabuild {

// The put functions overwrite bytes in place and do not grow the vector, so the range must already
// exist.
void putBE32(Bytes& out, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (24 - 8 * i));
}
void putLE32(Bytes& out, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}
void putLE16(Bytes& out, std::size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

MemoFile::MemoFile(uint32_t blockSize) : blockSize_(blockSize) {
    // The header has two bytes for the size, hence the upper limit.
    if (blockSize < 16 || blockSize > 0xFFFF) throw std::invalid_argument("memo block size out of range");
    // The header takes 512 bytes, rounded up to whole blocks.
    std::size_t header = ((512 + blockSize - 1) / blockSize) * blockSize;
    // A block size of 64 gives 512 bytes, one of 100 gives 600.
    data_.assign(header, 0);
    data_[6] = uint8_t(blockSize >> 8);
    data_[7] = uint8_t(blockSize);
}

uint32_t MemoFile::add(const Bytes& data, uint32_t type) {
    uint32_t block = uint32_t(data_.size() / blockSize_);
    std::size_t at = data_.size();
    std::size_t used = 8 + data.size();
    // With blocks of 64, 100 data bytes and the 8-byte header make 108, padded to 128.
    std::size_t padded = ((used + blockSize_ - 1) / blockSize_) * blockSize_;
    data_.resize(at + padded, 0);
    putBE32(data_, at, type);
    putBE32(data_, at + 4, uint32_t(data.size()));
    std::copy(data.begin(), data.end(), data_.begin() + long(at + 8));
    ++objects_;
    return block;
}

Bytes MemoFile::bytes() const {
    Bytes out = data_;
    putBE32(out, 0, uint32_t(out.size() / blockSize_));
    return out;
}

}  // namespace metabuild
