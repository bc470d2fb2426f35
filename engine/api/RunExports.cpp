// Exports that run edits. The VR_ forms use the metafile's own callback.
#include "MetafileTable.h"
#include "vetra32.h"

using vetra::callMetafile;
using vetra::TMetaFile;

// The run completes inside callMetafile, so an engine failure thrown midway comes back as the
// recorded engine code, not as an exception across the C interface.
int32_t VRx_RunBatch(int32_t mfID, int32_t set, int32_t runFlags, int32_t* count, int32_t userValue,
                     VR_MessagesCallback callback) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.VRi_RunBatch(set, runFlags, count, userValue, callback);
    });
}
int32_t VR_RunBatch(int32_t set, int32_t runFlags, int32_t* count) {
    // With a null callback the userValue of 0 is only a filler.
    return VRx_RunBatch(0, set, runFlags, count, 0, nullptr);
}

// Adds localNumber to the batch arguments, so the run is tied to one field; run flag 4 widens it
// to every edit that uses that field.
int32_t VRx_RunSingle(int32_t mfID, int32_t set, int32_t localNumber, int32_t runFlags, int32_t* count,
                      int32_t userValue, VR_MessagesCallback callback) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.VRi_RunSingle(set, localNumber, runFlags, count, userValue, callback);
    });
}
int32_t VR_RunSingle(int32_t set, int32_t localNumber, int32_t runFlags, int32_t* count) {
    return VRx_RunSingle(0, set, localNumber, runFlags, count, 0, nullptr);
}

// Takes neither a set handle nor run flags, and has no count output, so the return code is the
// only direct result.
int32_t VRx_RunEditByName(int32_t mfID, const char* name, int32_t userValue, VR_MessagesCallback callback) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.VRi_RunEditByName(name, userValue, callback); });
}
int32_t VR_RunEditByName(const char* name) { return VRx_RunEditByName(0, name, 0, nullptr); }
