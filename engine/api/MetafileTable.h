// The process-wide table of open metafiles. An entry's index is the
// metafile's id (mfID); the table starts with 20 empty entries, reuses the
// lowest empty one and never shrinks. Every export reaches its metafile
// object through callMetafile, which turns failures into answer codes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "store/MetaFile.h"

namespace vetra {

class MetafileTable {
public:
    static constexpr std::size_t kInitialEntries = 20;

    static MetafileTable& instance();

    TMetaFile* find(int32_t mfID) const;
    int32_t open(int32_t* mfID, const char* path, char* versionOut, int32_t userValue,
                 MessagesCallback callback);
    int32_t close(int32_t mfID);
    std::size_t length() const { return entries_.size(); }

    ~MetafileTable();

private:
    MetafileTable() : entries_(kInitialEntries) {}
    std::vector<std::unique_ptr<TMetaFile>> entries_;
};

// Finds the metafile of mfID and runs an operation on it: -2 for a bad id,
// the recorded engine error for an engine failure, -3 for anything else.
template <class Operation>
int32_t callMetafile(int32_t mfID, Operation operation) {
    TMetaFile* metafile = MetafileTable::instance().find(mfID);
    if (metafile == nullptr) return -2;
    try {
        return operation(*metafile);
    } catch (const EngineFailure&) {
        return metafile->VRi_GetLastEngineError();
    } catch (...) {
        return -3;
    }
}

// Runs an export that needs no metafile: -3 for any failure that escapes.
template <class Operation>
int32_t callGuarded(Operation operation) {
    try {
        return operation();
    } catch (...) {
        return -3;
    }
}

}  // namespace vetra
