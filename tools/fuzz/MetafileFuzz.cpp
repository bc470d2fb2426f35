// A metafile from outside: opened by the engine, its first record layout
// bound to a record, its first edit set loaded and run once over a record
// of blanks and once over a record of the input's own bytes.
#include "vetra32.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The engine opens metafiles by path: each input is written to one scratch
// file of this process.
std::string scratchPath()
{
    static const std::string path = "/tmp/tavrin-fuzz-metafile-" + std::to_string(getpid()) + ".rmf";
    return path;
}

bool writeScratch(const uint8_t *data, size_t size)
{
    FILE *file = std::fopen(scratchPath().c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void runFirstEditSet(int32_t mf, const uint8_t *data, size_t size)
{
    char layout[64] = {};
    int32_t length = 0;
    if (VRx_GetRecordLayoutName(mf, 1, layout, &length) != 0) return;
    // A layout may claim any length; the program itself sizes records from
    // its own layout, so a claim past a NAACCR record is not followed.
    if (length <= 0 || length > 8000) length = 6694;
    int32_t record = -1;
    if (VRx_AllocRecord(mf, length, &record) != 0) return;
    if (VRx_InitRecordLayout(mf, record, layout) == 0) {
        char setName[64] = {};
        int32_t set = -1, status = 0;
        if (VRx_GetEditSetName(mf, 1, setName) == 0 && VRx_LoadEditSet(mf, &set, setName, &status, 1) == 0) {
            int32_t count = 0;
            VRx_SetRecord(mf, record, ' ');
            VRx_RunBatch(mf, set, 0, &count, 0, nullptr);
            std::string bytes(std::size_t(length), ' ');
            for (std::size_t i = 0; i < bytes.size() && i < size; ++i)
                bytes[i] = data[i] ? char(data[i]) : ' ';
            VRx_UpdateRecord(mf, record, bytes.c_str());
            VRx_RunBatch(mf, set, 1 | 2, &count, 0, nullptr);
            VRx_FreeEditSet(mf, set);
        }
    }
    VRx_FreeRecord(mf, record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!writeScratch(data, size)) return 0;
    int32_t mf = -1;
    char version[8] = {};
    if (VRx_Init(&mf, scratchPath().c_str(), version, 0, nullptr) == 0 && mf >= 0) {
        runFirstEditSet(mf, data, size);
        VRx_Exit(mf);
    } else if (mf >= 0) {
        VRx_Exit(mf);
    }
    return 0;
}
