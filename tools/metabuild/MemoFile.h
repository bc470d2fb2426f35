// A memo file: a header block (next free block and block size, both
// big-endian) followed by numbered blocks; each stored object is an 8-byte
// block header (type, data length; big-endian) and its data, padded to
// whole blocks. Block 0 means "none".
#pragma once

#include <cstdint>
#include <vector>

namespace metabuild {

using Bytes = std::vector<uint8_t>;

class MemoFile {
public:
    explicit MemoFile(uint32_t blockSize = 64);

    uint32_t blockSize() const { return blockSize_; }
    // Stores one object and answers its block number.
    uint32_t add(const Bytes& data, uint32_t type = 1);
    bool empty() const { return objects_ == 0; }
    Bytes bytes() const;

private:
    uint32_t blockSize_;
    Bytes data_;
    uint32_t objects_ = 0;
};

void putBE32(Bytes& out, std::size_t at, uint32_t value);
void putLE32(Bytes& out, std::size_t at, uint32_t value);
void putLE16(Bytes& out, std::size_t at, uint32_t value);

}  // namespace metabuild
