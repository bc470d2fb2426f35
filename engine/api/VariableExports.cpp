// Exports of the application variables.
#include "MetafileTable.h"
#include "vetra32.h"

using vetra::callMetafile;
using vetra::TMetaFile;

// No buffer size is passed, so value must hold 88 bytes: up to 87 characters and the closing NUL.
int32_t VRx_GetVar(int32_t mfID, const char* name, char* value) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.variables.VRi_GetVar(name, value); });
}
int32_t VR_GetVar(const char* name, char* value) { return VRx_GetVar(0, name, value); }

// Longer text than 87 characters is not cut or refused here; the limit is left to VRi_SetVar.
int32_t VRx_SetVar(int32_t mfID, const char* name, const char* value) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.variables.VRi_SetVar(name, value); });
}
int32_t VR_SetVar(const char* name, const char* value) { return VRx_SetVar(0, name, value); }

// index is forwarded without a bounds check; VRx_GetVarSize is the export that reports a
// variable's size.
int32_t VRx_GetVarIndex(int32_t mfID, const char* name, int32_t index, char* value) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.variables.VRi_GetVarIndex(name, index, value);
    });
}
int32_t VR_GetVarIndex(const char* name, int32_t index, char* value) {
    return VRx_GetVarIndex(0, name, index, value);
}

// The argument order differs from the getter: index comes last here, but before value in
// VRx_GetVarIndex. Keep both orders, since callers link against them.
int32_t VRx_SetVarIndex(int32_t mfID, const char* name, const char* value, int32_t index) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.variables.VRi_SetVarIndex(name, value, index);
    });
}
int32_t VR_SetVarIndex(const char* name, const char* value, int32_t index) {
    return VRx_SetVarIndex(0, name, value, index);
}

// The size is delivered through size and the return value carries only the code, so a bad id gives
// -2 and leaves size unwritten.
int32_t VRx_GetVarSize(int32_t mfID, const char* name, int32_t* size) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.variables.VRi_GetVarSize(name, size); });
}
int32_t VR_GetVarSize(const char* name, int32_t* size) { return VRx_GetVarSize(0, name, size); }
