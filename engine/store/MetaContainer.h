// The metafile container: the version text, the directory table at offset
// 512 and the memo area behind it, which holds the images of the internal
// tables, of their memo files and of their compact indexes. Every size,
// offset and length read from the file is checked against the file (and
// against the image it belongs to) before it is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileLayer.h"

namespace vetra {

struct MetaDirectoryEntry {
    std::string name;
    int32_t recordLength = 0;
    int64_t imageOffset = 0;  // 0 when the table has no image
    int32_t imageSize = 0;
    int32_t recordCount = 0;
    int64_t memoImageOffset = 0;
    int64_t indexImageOffset = 0;
    int32_t memoBlockSize = 0;
    int32_t memoImageSize = 0;
    int32_t indexImageSize = 0;
};

// What the 32-byte header of a table image says.
struct DbfHeader {
    unsigned char signature = 0;
    unsigned char tableFlags = 0;
    int64_t recordCount = 0;
    int32_t headerLength = 0;
    int32_t recordLength = 0;
    int32_t fieldCount = 0;  // (header length - 33) / 32
};
DbfHeader parseDbfHeader(const unsigned char* header32);

class MetaContainer {
public:
    static constexpr int64_t kVersionOffset = 41;
    static constexpr int64_t kDirectoryOffset = 512;
    static constexpr int32_t kDirectoryRowLength = 56;

    explicit MetaContainer(FileLayer& files) : files_(files) {}

    static constexpr int64_t kMaxImageBytes = 64ll * 1024 * 1024;

    bool open(const char* path);
    void forget();
    int32_t file() const { return file_; }
    int64_t size() const { return size_; }

    // The 4-character version text at offset 41; empty when unreadable.
    std::string readVersion();
    // Reads and checks the directory table and every entry it lists; false
    // when the directory or any image it points at is damaged.
    bool readDirectory();

    const std::vector<MetaDirectoryEntry>& entries() const { return entries_; }
    int64_t memoStart() const { return memoStart_; }
    int32_t memoBlockSize() const { return memoBlockSize_; }
    int64_t directoryStart() const { return directoryStart_; }
    int32_t directoryCount() const { return int32_t(entries_.size()); }

    // VRi_locMetaTbl without the table-open-mode rule: the first entry whose
    // name equals the given one up to its second point, upper-cased.
    bool find(const std::string& tableName, MetaDirectoryEntry& out) const;

    // Reads n bytes at a file offset; false when they are not all in the file.
    bool readAt(int64_t offset, void* buffer, std::size_t n);
    // The n bytes at a file offset where the file is held in memory, read
    // in place; nullptr when it is not held or they are not all in it.
    const char* heldAt(int64_t offset, std::size_t n) const {
        if (image_.empty() || offset < 0 || offset > int64_t(image_.size()) ||
            int64_t(n) > int64_t(image_.size()) - offset)
            return nullptr;
        return reinterpret_cast<const char*>(image_.data()) + offset;
    }
    // Reads inside a table's image; false outside it.
    bool readImage(const MetaDirectoryEntry& entry, int64_t offsetInImage, void* buffer,
                   std::size_t n);
    // The data of memo block `block` of a table's own memo image: its length
    // comes from the block header and must lie inside that image.
    bool readTableMemo(const MetaDirectoryEntry& entry, int64_t block,
                       std::vector<unsigned char>& data);
    // File offset and length of a table memo block's data, checked.
    bool tableMemoSpan(const MetaDirectoryEntry& entry, int64_t block, int64_t& offset,
                       int64_t& length);

private:
    bool blockImage(int64_t block, int64_t& offset, int32_t& size);
    bool checkImage(MetaDirectoryEntry& entry);

    FileLayer& files_;
    int32_t file_ = 0;
    int64_t size_ = 0;
    int64_t directoryStart_ = 0;
    int64_t memoStart_ = 0;
    int32_t memoBlockSize_ = 0;
    std::vector<MetaDirectoryEntry> entries_;
    std::vector<unsigned char> image_;  // the whole file when it is not too big
};

}  // namespace vetra
