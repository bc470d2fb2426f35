// Exports of edit sets.
#include "MetafileTable.h"
#include "vetra32.h"

using vetra::callMetafile;
using vetra::TMetaFile;

int32_t VRx_LoadEditSet(int32_t mfID, int32_t* set, const char* name, int32_t* status, int32_t preload) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.editSets.VRi_LoadEditSet(set, name, status, preload);
    });
}
int32_t VR_LoadEditSet(int32_t* set, const char* name, int32_t* status, int32_t preload) {
    return VRx_LoadEditSet(0, set, name, status, preload);
}

// Edit sets live until their metafile closes: freeing one does nothing.
int32_t VRx_FreeEditSet(int32_t, int32_t) { return 0; }
int32_t VR_FreeEditSet(int32_t) { return 0; }
