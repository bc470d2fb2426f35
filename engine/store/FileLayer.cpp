/*
 * Gives callers small integers in place of C file streams and reads the files in binary. A map
 * ties each number to its open stream, and every operation looks the number up there first or, for
 * a zero-length read, skips the lookup. Byte reads go through the block read, while line reads and
 * size queries move the stream's position themselves.
 */
#include "FileLayer.h"

#include <cstring>

namespace vetra {

namespace {
constexpr std::size_t kPiece = 0x7FFF;
}

FileLayer::~FileLayer() {
    for (auto& [number, file] : files_) std::fclose(file);
}

std::FILE* FileLayer::find(int32_t file) const {
    auto it = files_.find(file);
    return it == files_.end() ? nullptr : it->second;
}

int32_t FileLayer::VRi_fopen(const char* path, int32_t) {
    if (path == nullptr) return -1;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return -1;
    // Numbers only count up and are not reused after a close, so a stale number cannot reach a
    // file opened later.
    int32_t number = next_++;
    files_[number] = f;
    return number;
}

int32_t FileLayer::VRi_fclose(int32_t file) {
    auto it = files_.find(file);
    if (it == files_.end()) return 1;
    int rc = std::fclose(it->second);
    // Dropped even when the close failed, since a stream may not be used after fclose.
    files_.erase(it);
    return rc == 0 ? 0 : 1;
}

int32_t FileLayer::VRi_fseek(int32_t file, int64_t offset, int32_t origin) {
    std::FILE* f = find(file);
    if (f == nullptr) return 1;
    int whence = origin == 1 ? SEEK_CUR : SEEK_SET;
    if (origin != 1 && offset < 0) return 1;
    return std::fseek(f, static_cast<long>(offset), whence) == 0 ? 0 : 1;
}

int64_t FileLayer::VRi_ftell(int32_t file) {
    std::FILE* f = find(file);
    return f == nullptr ? -1 : static_cast<int64_t>(std::ftell(f));
}

std::size_t FileLayer::VRi_fread(void* buffer, std::size_t size, std::size_t count,
                                 int32_t file) {
    std::size_t total = size * count;
    if (total == 0) return count;
    std::FILE* f = find(file);
    if (f == nullptr) return 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    // 70000 bytes are read as 32767, 32767 and 4466. A short piece gives 0, though the buffer and
    // the position may already have changed.
    while (total > kPiece) {
        if (std::fread(out, 1, kPiece, f) != kPiece) return 0;
        out += kPiece;
        total -= kPiece;
    }
    return std::fread(out, 1, total, f) == total ? count : 0;
}

int32_t FileLayer::VRi_fgetc(int32_t file) {
    signed char byte = -1;
    if (VRi_fread(&byte, 1, 1, file) != 1) return -1;
    // Bytes from 0x80 up come out negative: 0xE9 gives -23, and 0xFF gives the same -1 as a failed
    // read.
    return byte;
}

char* FileLayer::VRi_fgets(char* buffer, std::size_t n, int32_t file) {
    std::FILE* f = find(file);
    if (f == nullptr || n == 0) return nullptr;
    long start = std::ftell(f);
    std::size_t got = std::fread(buffer, 1, n, f);
    if (got == 0) return nullptr;
    buffer[got] = '\0';
    char* feed = static_cast<char*>(std::memchr(buffer, '\n', got));
    if (feed == nullptr) return nullptr;
    *feed = '\0';
    // The block read usually runs past the line, so the position goes back to just after the line
    // feed: start 100 with the feed at index 5 gives 106. With no feed among the bytes read, the
    // function has already returned and the position stays behind them.
    std::fseek(f, start + long(feed - buffer) + 1, SEEK_SET);
    return feed;
}

int64_t FileLayer::fileSize(int32_t file) {
    std::FILE* f = find(file);
    if (f == nullptr) return -1;
    long here = std::ftell(f);
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(f);
    // Puts the shared position back, so that asking for the size does not disturb a read in
    // progress.
    std::fseek(f, here, SEEK_SET);
    return size;
}

}  // namespace vetra
