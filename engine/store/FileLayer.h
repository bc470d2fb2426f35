// The engine's read-only file layer: open, close, seek, tell, block, byte
// and line reads by file number. Reports by results only, never by engine
// codes; every reader seeks before it reads because the position is shared.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>

namespace vetra {

class FileLayer {
public:
    FileLayer() = default;
    FileLayer(const FileLayer&) = delete;
    FileLayer& operator=(const FileLayer&) = delete;
    ~FileLayer();

    // File number (1 or more), or -1 when the file cannot be opened.
    int32_t VRi_fopen(const char* path, int32_t unused = 0);
    // 0 when closed, 1 when the number is not open or the close failed.
    int32_t VRi_fclose(int32_t file);
    // 0 when done, 1 when the seek failed (origin 0 start, 1 current).
    int32_t VRi_fseek(int32_t file, int64_t offset, int32_t origin);
    int64_t VRi_ftell(int32_t file);
    // count when size x count bytes were read, else 0.
    std::size_t VRi_fread(void* buffer, std::size_t size, std::size_t count, int32_t file);
    // The next byte as a signed 8-bit value; -1 past the end as well.
    int32_t VRi_fgetc(int32_t file);
    // One line into buffer (n + 1 bytes): the line-feed's place, or nullptr.
    char* VRi_fgets(char* buffer, std::size_t n, int32_t file);
    // Size of the open file in bytes; -1 when it is not open.
    int64_t fileSize(int32_t file);

private:
    std::FILE* find(int32_t file) const;
    std::map<int32_t, std::FILE*> files_;
    int32_t next_ = 1;
};

}  // namespace vetra
