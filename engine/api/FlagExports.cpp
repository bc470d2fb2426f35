// Exports of the engine's flags.
#include "MetafileTable.h"
#include "vetra32.h"

using vetra::callMetafile;
using vetra::TMetaFile;

// The flags object is reached through the metafile, so clearing acts on the flags of mfID.
int32_t VRx_ClearAllFlags(int32_t mfID) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.flags.VRi_ClearAllFlags(); });
}
int32_t VR_ClearAllFlags(void) { return VRx_ClearAllFlags(0); }

// The output pointer comes before the flag number, and the flag's value is delivered there, apart
// from the returned code.
int32_t VRx_CheckFlag(int32_t mfID, int32_t* value, int32_t flag) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.flags.VRi_CheckFlag(value, flag); });
}
int32_t VR_CheckFlag(int32_t* value, int32_t flag) { return VRx_CheckFlag(0, value, flag); }

// Here the flag number comes first and the value second, the reverse of VRx_CheckFlag. Both are
// int32_t, so the compiler does not catch a swap.
int32_t VRx_SetFlag(int32_t mfID, int32_t flag, int32_t value) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.flags.VRi_SetFlag(flag, value); });
}
int32_t VR_SetFlag(int32_t flag, int32_t value) { return VRx_SetFlag(0, flag, value); }

int32_t VRx_CountFlags(int32_t mfID, int32_t* count) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.flags.VRi_CountFlags(count); });
}
int32_t VR_CountFlags(int32_t* count) { return VRx_CountFlags(0, count); }

// Differs from VRx_CountFlags in what is delivered: a sum instead of a count. Both use the pointer
// for it and return a code.
int32_t VRx_SumFlags(int32_t mfID, int32_t* sum) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.flags.VRi_SumFlags(sum); });
}
int32_t VR_SumFlags(int32_t* sum) { return VRx_SumFlags(0, sum); }
