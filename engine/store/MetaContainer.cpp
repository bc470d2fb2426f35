/*
 * Reads a metafile's directory and the table, memo and index images it points at, checking each
 * range before use. open fixes size_, the bound that readAt holds every later read to, and keeps a
 * file of up to kMaxImageBytes in image_. readDirectory must follow: it sets memoStart_ and
 * memoBlockSize_, from which blockImage turns the block numbers in the rows into file offsets. The
 * entries that find copies out are then the keys for readImage, tableMemoSpan and readTableMemo.
 */
#include "MetaContainer.h"

#include <cstring>

#include "TextFields.h"
#include "logic/TextNumber.h"

namespace vetra {

namespace {
// Keeps the products of rows and row length small: 10,000,000 directory rows of 56 bytes come to
// 560,000,000.
constexpr int64_t kMaxRows = 10'000'000;
}

// Reads up to byte 28 of h, numbers low byte first. A header length of 129 gives (129 - 33) / 32 =
// 3 fields; one below 33 gives 0, not a negative count.
DbfHeader parseDbfHeader(const unsigned char* h) {
    DbfHeader header;
    header.signature = h[0];
    header.recordCount = VRi_ReadLE32(h + 4);
    header.headerLength = int32_t(VRi_ReadLE16(h + 8));
    header.recordLength = int32_t(VRi_ReadLE16(h + 10));
    header.tableFlags = h[28];
    header.fieldCount = header.headerLength >= 33 ? (header.headerLength - 33) / 32 : 0;
    return header;
}

// Closing is left to the caller, through file(): when the size can't be had, this returns false
// with the file still open.
bool MetaContainer::open(const char* path) {
    file_ = files_.VRi_fopen(path, 0);
    if (file_ == -1) return false;
    size_ = files_.fileSize(file_);
    if (size_ < 0) return false;
    // Runs read the tables, indexes and memos of the metafile many times a
    // record: a metafile of ordinary size is read once and served from memory.
    image_.clear();
    // Swapped in only after a complete read. A failed one leaves image_ empty and open still
    // succeeds, with readAt going to the file instead.
    if (size_ <= kMaxImageBytes) {
        std::vector<unsigned char> image(std::size_t(size_), 0);
        if (files_.VRi_fseek(file_, 0, 0) == 0 && (size_ == 0 || files_.VRi_fread(image.data(), 1, image.size(), file_) == image.size()))
            image_.swap(image);
    }
    return true;
}

// Closes nothing, so the caller closes file() first. clear alone would keep the image's storage
// reserved.
void MetaContainer::forget() {
    file_ = 0;
    image_.clear();
    image_.shrink_to_fit();
}

bool MetaContainer::readAt(int64_t offset, void* buffer, std::size_t n) {
    if (offset < 0 || int64_t(n) < 0 || offset + int64_t(n) > size_) return false;
    // An empty read succeeds without touching buffer, which may be null when it comes from an
    // empty vector.
    if (n == 0) return true;
    if (!image_.empty()) {
        std::memcpy(buffer, image_.data() + offset, n);
        return true;
    }
    if (files_.VRi_fseek(file_, offset, 0) != 0) return false;
    return files_.VRi_fread(buffer, 1, n, file_) == n;
}

std::string MetaContainer::readVersion() {
    char text[4];
    if (!readAt(kVersionOffset, text, 4)) return std::string();
    return std::string(text, 4);
}

// Block 0 means no image and succeeds with offset 0. Otherwise, with memoStart_ 2000 and blocks of
// 64, block 3 starts at 2192, its length is at 2196 and its data at 2200.
bool MetaContainer::blockImage(int64_t block, int64_t& offset, int32_t& size) {
    offset = 0;
    size = 0;
    if (block == 0) return true;
    if (memoBlockSize_ <= 0) return false;
    offset = memoStart_ + block * memoBlockSize_ + 8;
    unsigned char length[4];
    if (!readAt(offset - 4, length, 4)) return false;
    uint32_t n = readBE32(length);
    if (offset + int64_t(n) > size_ || n > uint32_t(INT32_MAX)) return false;
    size = int32_t(n);
    return true;
}

bool MetaContainer::checkImage(MetaDirectoryEntry& entry) {
    if (entry.recordCount > kMaxRows) return false;
    bool binary = entry.name.size() > 4 && toUpper(entry.name.substr(entry.name.size() - 4)) == ".BIN";
    // Only a .BIN table may have a negative count, since there it holds the element width.
    if (entry.recordCount < 0 && !binary) return false;
    if (entry.imageOffset == 0) return true;
    std::string extension;
    std::size_t point = entry.name.find('.');
    if (point != std::string::npos) extension = toUpper(entry.name.substr(point + 1));
    if (extension == "DBF") {
        unsigned char header[32];
        if (entry.imageSize < 32 || !readAt(entry.imageOffset, header, 32)) return false;
        DbfHeader h = parseDbfHeader(header);
        if (h.recordCount > kMaxRows) return false;
        // Header and rows must fit the image: 129 bytes and 10 rows of 50 need 629. Extra bytes
        // behind them are accepted.
        int64_t end = int64_t(h.headerLength) + h.recordCount * int64_t(h.recordLength);
        if (h.headerLength < 33 || end > entry.imageSize) return false;
    }
    return true;
}

bool MetaContainer::readDirectory() {
    entries_.clear();
    unsigned char header[32];
    if (!readAt(kDirectoryOffset, header, 32)) return false;
    DbfHeader h = parseDbfHeader(header);
    if (h.signature != 0xF5) return false;
    if (h.headerLength < 33 || h.recordLength != kDirectoryRowLength) return false;
    if (h.recordCount > kMaxRows) return false;
    directoryStart_ = kDirectoryOffset + h.headerLength;
    // One byte lies between the last row and the memo area. A 289-byte header and 10 rows give 512
    // + 289 = 801, then 801 + 560 + 1 = 1362.
    memoStart_ = directoryStart_ + h.recordCount * kDirectoryRowLength + 1;
    unsigned char memoHeader[8];
    // A row count running past the file fails here, before the vector for the rows is sized by it.
    if (!readAt(memoStart_, memoHeader, 8)) return false;
    memoBlockSize_ = int32_t(readBE16(memoHeader + 6));

    std::vector<unsigned char> rows(std::size_t(h.recordCount) * kDirectoryRowLength);
    if (!readAt(directoryStart_, rows.data(), rows.size())) return false;
    for (int64_t r = 0; r < h.recordCount; ++r) {
        const char* row = reinterpret_cast<const char*>(rows.data()) + r * kDirectoryRowLength;
        MetaDirectoryEntry entry;
        entry.name = VRi_SubStr(row + 1, 12, 0, 12);
        // Signed: a binary table keeps its element width here (-8, -16, -32).
        entry.recordCount = leadingInteger(std::string_view(row + 14, 6));
        entry.recordLength = VRi_NumField(row + 20, 6);
        if (!blockImage(VRi_NumField(row + 26, 10), entry.imageOffset, entry.imageSize))
            return false;
        if (!blockImage(VRi_NumField(row + 36, 10), entry.memoImageOffset, entry.memoImageSize))
            return false;
        if (entry.memoImageOffset != 0) {
            unsigned char memo[8];
            if (entry.memoImageSize < 8 || !readAt(entry.memoImageOffset, memo, 8)) return false;
            entry.memoBlockSize = int32_t(readBE16(memo + 6));
            if (entry.memoBlockSize == 0) return false;
        }
        if (!blockImage(VRi_NumField(row + 46, 10), entry.indexImageOffset, entry.indexImageSize))
            return false;
        // A bad row ends the whole read, with the earlier rows left in entries_: the list counts
        // only after a true result.
        if (!checkImage(entry)) return false;
        entries_.push_back(std::move(entry));
    }
    return true;
}

// Leaves out untouched when nothing matches. "a.dbf.x" is looked up as "A.DBF".
bool MetaContainer::find(const std::string& tableName, MetaDirectoryEntry& out) const {
    std::string name = tableName;
    std::size_t first = name.find('.');
    if (first != std::string::npos) {
        std::size_t second = name.find('.', first + 1);
        if (second != std::string::npos) name.resize(second);
    }
    name = toUpper(name);
    for (const MetaDirectoryEntry& entry : entries_) {
        if (entry.name == name) {
            out = entry;
            return true;
        }
    }
    return false;
}

bool MetaContainer::readImage(const MetaDirectoryEntry& entry, int64_t offsetInImage,
                              void* buffer, std::size_t n) {
    if (entry.imageOffset == 0 || offsetInImage < 0 ||
        offsetInImage + int64_t(n) > entry.imageSize)
        return false;
    return readAt(entry.imageOffset + offsetInImage, buffer, n);
}

// With blocks of 64, block 3 starts at 192 in the memo image, its length is at 196 and its data at
// 200. offset and length are set before the last check, so they hold only after a true result.
bool MetaContainer::tableMemoSpan(const MetaDirectoryEntry& entry, int64_t block,
                                  int64_t& offset, int64_t& length) {
    if (entry.memoImageOffset == 0 || entry.memoBlockSize <= 0 || block <= 0) return false;
    int64_t start = block * entry.memoBlockSize;
    if (start + 8 > entry.memoImageSize) return false;
    unsigned char blockHeader[8];
    if (!readAt(entry.memoImageOffset + start, blockHeader, 8)) return false;
    length = readBE32(blockHeader + 4);
    offset = entry.memoImageOffset + start + 8;
    return start + 8 + length <= entry.memoImageSize;
}

bool MetaContainer::readTableMemo(const MetaDirectoryEntry& entry, int64_t block,
                                  std::vector<unsigned char>& data) {
    int64_t offset = 0, length = 0;
    if (!tableMemoSpan(entry, block, offset, length)) return false;
    // Sized only once the length is known to lie inside the memo image.
    data.resize(std::size_t(length));
    return readAt(offset, data.data(), data.size());
}

}  // namespace vetra
