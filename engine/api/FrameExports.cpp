// The frame's own exports: opening and closing metafiles, the metafile list,
// the last engine error, the engine version and the show-edit-name character.
#include <cstring>

#include "MetafileTable.h"
#include "vetra32.h"

using vetra::callGuarded;
using vetra::callMetafile;
using vetra::MetafileTable;
using vetra::TMetaFile;

namespace {
// Seven characters, so VRx_GetVersion needs a buffer of 8 bytes with the NUL.
constexpr const char* kVersion = "2.0.2.0";
}

// Goes through callGuarded and not callMetafile, because no metafile exists yet for mfID to name;
// it is an output that open receives as a pointer.
int32_t VRx_Init(int32_t* mfID, const char* path, char* versionOut, int32_t userValue,
                 VR_MessagesCallback callback) {
    return callGuarded([&] {
        return MetafileTable::instance().open(mfID, path, versionOut, userValue, callback);
    });
}

int32_t VR_Init(const char* path, char* versionOut) {
    // A repeated call returns 0 while metafile 0 is open: the new path is not opened and
    // versionOut is not written.
    if (MetafileTable::instance().find(0) != nullptr) return 0;
    // The number goes into a local and is dropped, since the VR_ calls name metafile 0 themselves.
    int32_t mfID = -1;
    return VRx_Init(&mfID, path, versionOut, 0, nullptr);
}

int32_t VRx_Exit(int32_t mfID) {
    // Closing acts on the table, which holds the entry, rather than on the metafile inside it.
    return callGuarded([&] { return MetafileTable::instance().close(mfID); });
}

int32_t VR_Exit(void) { return VRx_Exit(0); }

int32_t VRx_SetEditsMessagesCallback(int32_t mfID, int32_t userValue, VR_MessagesCallback callback) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.VRi_SetEditsMessagesCallback(userValue, callback);
    });
}

int32_t VRx_GetLastEngineError(int32_t mfID) {
    // The stored error is the return value itself, so there is no separate output to tell it from
    // a code of the call.
    return callMetafile(mfID, [](TMetaFile& mf) { return mf.VRi_GetLastEngineError(); });
}

int32_t VRx_GetOpenFileList(const char** list, int32_t n) {
    return callGuarded([&] {
        if (list == nullptr || n <= 0) return 0;
        MetafileTable& table = MetafileTable::instance();
        for (int32_t i = 0; i < n; ++i) {
            // The length check comes first so that find is not asked for an index past the table.
            // With a table of 2 and n of 4, entries 2 and 3 become nullptr.
            const TMetaFile* mf = std::size_t(i) < table.length() ? table.find(i) : nullptr;
            // The caller receives the metafile's own pointer, not a copy, and must not free it.
            list[i] = mf != nullptr ? mf->VRi_GetFileName() : nullptr;
        }
        return 0;
    });
}

int32_t VRx_GetmfIDList(int32_t* list, int32_t n) {
    return callGuarded([&] {
        if (list == nullptr || n <= 0) return 0;
        MetafileTable& table = MetafileTable::instance();
        for (int32_t i = 0; i < n; ++i) {
            const TMetaFile* mf = std::size_t(i) < table.length() ? table.find(i) : nullptr;
            // An empty slot is marked by -1, since 0 is a valid metafile number.
            list[i] = mf != nullptr ? mf->VRi_GetmfID() : -1;
        }
        return 0;
    });
}

int32_t VRx_GetVersion(char* buffer, int32_t length) {
    return callGuarded([&] {
        const int32_t needed = int32_t(std::strlen(kVersion)) + 1;
        // Too small a buffer gives 37 and nothing is written, rather than a cut version: length 7
        // fails, length 8 succeeds.
        if (buffer == nullptr || length < needed) return 37;
        std::memcpy(buffer, kVersion, std::size_t(needed));
        return 0;
    });
}

int32_t VRx_GetShowEditName(int32_t mfID, char* character) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.VRi_GetShowEditName(character); });
}

int32_t VRx_SetShowEditName(int32_t mfID, int32_t character) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        // Just the low byte is used, so 0x141 sets the same character as 0x41.
        return mf.VRi_SetShowEditName(static_cast<char>(character & 0xFF));
    });
}
