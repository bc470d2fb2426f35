// Exports of the messages of the last run.
#include "MetafileTable.h"
#include "vetra32.h"

using vetra::callMetafile;
using vetra::TMetaFile;

// The lambda captures the arguments by reference, which is sound because callMetafile runs it
// before returning; it must not be kept for later. With a bad id the answer is -2 and count is
// left unwritten.
int32_t VRx_GetMessageCount(int32_t mfID, int32_t* count) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.messages.VRi_GetMessageCount(count); });
}
// Metafile 0 is the first table entry, so this answers -2 unless a metafile is open there.
int32_t VR_GetMessageCount(int32_t* count) { return VRx_GetMessageCount(0, count); }

int32_t VRx_GetMessageText(int32_t mfID, char* kind, int32_t index, char* text, int32_t length) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.messages.VRi_GetMessageText(kind, index, text, length);
    });
}
int32_t VR_GetMessageText(char* kind, int32_t index, char* text, int32_t length) {
    return VRx_GetMessageText(0, kind, index, text, length);
}

int32_t VRx_GetMessageTextEx(int32_t mfID, char* kind, int32_t index, char* text, int32_t length,
                             int32_t* value, int32_t* set, int32_t* edit, char* editName, int32_t* fieldCount) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        // This form goes through mf.queries, while the plain text form reads mf.messages; a change
        // to one path does not reach the other.
        return mf.queries.VRi_GetMessageTextEx(kind, index, text, length, value, set, edit, editName, fieldCount);
    });
}
int32_t VR_GetMessageTextEx(char* kind, int32_t index, char* text, int32_t length, int32_t* value, int32_t* set,
                            int32_t* edit, char* editName, int32_t* fieldCount) {
    return VRx_GetMessageTextEx(0, kind, index, text, length, value, set, edit, editName, fieldCount);
}

int32_t VRx_GetEditSetHandle(int32_t mfID, int32_t index, int32_t* set, int32_t* edit) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        // The inner method takes a fourth argument for which this export has no parameter, so null
        // is passed and callers cannot ask for that result.
        return mf.queries.VRi_GetEditSetHandle(index, set, edit, nullptr);
    });
}
int32_t VR_GetEditSetHandle(int32_t index, int32_t* set, int32_t* edit) {
    return VRx_GetEditSetHandle(0, index, set, edit);
}
