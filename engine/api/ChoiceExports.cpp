// Exports of the choice list.
#include "MetafileTable.h"
#include "vetra32.h"

using vetra::callMetafile;
using vetra::TMetaFile;

// The lambda captures the parameters by reference, so it has to run before this export returns.
// The code of VRi_InitChoices is the lambda's result, while widths, total and count are handed on
// for the output.
int32_t VRx_InitChoices(int32_t mfID, const char* specification, const char* startKey, char* widths,
                        int32_t* total, int32_t* count) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.choices.VRi_InitChoices(specification, startKey, widths, total, count);
    });
}
// The VR_ forms carry no mfID and work on metafile 0.
int32_t VR_InitChoices(const char* specification, const char* startKey, char* widths, int32_t* total,
                       int32_t* count) {
    return VRx_InitChoices(0, specification, startKey, widths, total, count);
}

// Same outputs as VRx_InitChoices, but the list is chosen by a local field number instead of a
// specification string.
int32_t VRx_InitFieldChoices(int32_t mfID, int32_t localNumber, const char* startKey, char* widths,
                             int32_t* total, int32_t* count) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.choices.VRi_InitFieldChoices(localNumber, startKey, widths, total, count);
    });
}
int32_t VR_InitFieldChoices(int32_t localNumber, const char* startKey, char* widths, int32_t* total,
                            int32_t* count) {
    return VRx_InitFieldChoices(0, localNumber, startKey, widths, total, count);
}

// No specification or field is passed, so what is read depends on the state held in this
// metafile's choices object. Use the mfID that was given to the init call.
int32_t VRx_GetChoices(int32_t mfID, char* text, int32_t direction, int32_t maximum, int32_t* returned) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.choices.VRi_GetChoices(text, direction, maximum, returned);
    });
}
int32_t VR_GetChoices(char* text, int32_t direction, int32_t maximum, int32_t* returned) {
    return VRx_GetChoices(0, text, direction, maximum, returned);
}

// The metafile is the sole argument because the choices object belongs to it; there is no separate
// list handle to keep or free.
int32_t VRx_FreeChoices(int32_t mfID) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.choices.VRi_FreeChoices(); });
}
int32_t VR_FreeChoices(void) { return VRx_FreeChoices(0); }
