// Exports of record buffers, record layouts, fields and edit-set names. Each
// VR_ form is its VRx_ twin on metafile 0.
#include "MetafileTable.h"
#include "vetra32.h"

using vetra::callMetafile;
using vetra::TMetaFile;

// The new handle comes back through record, since the return value carries the code. The buffer is
// reached through this metafile's records, so later calls must give the same mfID along with the
// handle.
int32_t VRx_AllocRecord(int32_t mfID, int32_t length, int32_t* record) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.records.VRi_AllocRecord(length, record); });
}
int32_t VR_AllocRecord(int32_t length, int32_t* record) { return VRx_AllocRecord(0, length, record); }

// The handle is only meaningful together with the mfID it was allocated under; freeing it on
// another metafile addresses that metafile's own records.
int32_t VRx_FreeRecord(int32_t mfID, int32_t record) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.records.VRi_FreeRecord(record); });
}
int32_t VR_FreeRecord(int32_t record) { return VRx_FreeRecord(0, record); }

// fillByte travels as a full 32-bit integer and is not narrowed or range-checked at this level.
int32_t VRx_SetRecord(int32_t mfID, int32_t record, int32_t fillByte) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.records.VRi_SetRecord(record, fillByte); });
}
int32_t VR_SetRecord(int32_t record, int32_t fillByte) { return VRx_SetRecord(0, record, fillByte); }

int32_t VRx_UpdateRecord(int32_t mfID, int32_t record, const char* text) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.records.VRi_UpdateRecord(record, text); });
}
int32_t VR_UpdateRecord(int32_t record, const char* text) { return VRx_UpdateRecord(0, record, text); }

// Unlike VRx_UpdateRecord, the caller states which part is meant. start and length are forwarded
// as given, so any range check has to happen in VRi_UpdateRecordEx.
int32_t VRx_UpdateRecordEx(int32_t mfID, int32_t record, const char* text, int32_t start,
                           int32_t length) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.records.VRi_UpdateRecordEx(record, text, start, length);
    });
}
int32_t VR_UpdateRecordEx(int32_t record, const char* text, int32_t start, int32_t length) {
    return VRx_UpdateRecordEx(0, record, text, start, length);
}

// There is no length argument, so the caller must size buffer from the length given at allocation:
// a record of 80 needs at least 80 bytes.
int32_t VRx_RetrieveRecord(int32_t mfID, int32_t record, char* buffer) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.records.VRi_RetrieveRecord(record, buffer); });
}
int32_t VR_RetrieveRecord(int32_t record, char* buffer) { return VRx_RetrieveRecord(0, record, buffer); }

// The handle is ignored and the table is not consulted, so the answer is 0 even for a handle that
// was never allocated or with no metafile open.
int32_t VR_GetRecordPtr(int32_t) { return 0; }

// The written state is asked for by layout name and kept on the side of fieldHandles, not of
// records, so it is addressed without a record handle.
int32_t VRx_RecWritten(int32_t mfID, const char* layoutName, int32_t* written) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.fieldHandles.VRi_RecWritten(layoutName, written);
    });
}
int32_t VR_RecWritten(const char* layoutName, int32_t* written) {
    return VRx_RecWritten(0, layoutName, written);
}

// Counterpart of VRx_RecWritten: both go to the same fieldHandles object and identify the layout
// by name.
int32_t VRx_RecWriteClear(int32_t mfID, const char* layoutName) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.fieldHandles.VRi_RecWriteClear(layoutName); });
}
int32_t VR_RecWriteClear(const char* layoutName) { return VRx_RecWriteClear(0, layoutName); }

int32_t VRx_InitRecordLayout(int32_t mfID, int32_t record, const char* layoutName) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        // The last argument is the only difference between this export and the alternate one: 0
        // here, 1 there. A change in VRi_OptInitRecordLayout therefore affects both.
        return mf.layouts.VRi_OptInitRecordLayout(record, layoutName, 0);
    });
}
int32_t VR_InitRecordLayout(int32_t record, const char* layoutName) {
    return VRx_InitRecordLayout(0, record, layoutName);
}

int32_t VRx_InitAltRecordLayout(int32_t mfID, int32_t record, const char* layoutName) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.layouts.VRi_OptInitRecordLayout(record, layoutName, 1);
    });
}
int32_t VR_InitAltRecordLayout(int32_t record, const char* layoutName) {
    return VRx_InitAltRecordLayout(0, record, layoutName);
}

int32_t VRx_FreeRecordLayout(int32_t mfID, const char* layoutName) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        int32_t result = mf.layouts.VRi_FreeRecordLayout(layoutName);
        // The marks are refreshed after the layout is freed, so they are worked out from what
        // remains. This also runs when the free answered a non-zero code, and result keeps that
        // code for the caller: a 5 from the free is still answered as 5. If the free throws, the
        // refresh is skipped and callMetafile supplies the code.
        mf.fieldHandles.VRi_RefreshSkipMarks();
        return result;
    });
}
int32_t VR_FreeRecordLayout(const char* layoutName) { return VRx_FreeRecordLayout(0, layoutName); }

// Handled by fieldHandles although it names a layout, unlike the counting and naming exports
// below, which go to layouts.
int32_t VRx_RecordLayoutOptions(int32_t mfID, const char* layoutName, int32_t* options) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.fieldHandles.VRi_RecordLayoutOptions(layoutName, options);
    });
}
int32_t VR_RecordLayoutOptions(const char* layoutName, int32_t* options) {
    return VRx_RecordLayoutOptions(0, layoutName, options);
}

int32_t VRx_GetRecordLayoutCount(int32_t mfID, int32_t* count) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.layouts.VRi_GetRecordLayoutCount(count); });
}
int32_t VR_GetRecordLayoutCount(int32_t* count) { return VRx_GetRecordLayoutCount(0, count); }

// name must have room for 31 bytes. No size is passed down, so the engine cannot detect a shorter
// buffer.
int32_t VRx_GetRecordLayoutName(int32_t mfID, int32_t index, char* name, int32_t* value) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.layouts.VRi_GetRecordLayoutName(index, name, value);
    });
}
int32_t VR_GetRecordLayoutName(int32_t index, char* name, int32_t* value) {
    return VRx_GetRecordLayoutName(0, index, name, value);
}

// Takes the layout by name and gives its field count through fieldCount; the field export below
// has no such name argument.
int32_t VRx_GetRecordLayoutInit(int32_t mfID, const char* layoutName, int32_t* fieldCount) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.layouts.VRi_GetRecordLayoutInit(layoutName, fieldCount);
    });
}
int32_t VR_GetRecordLayoutInit(const char* layoutName, int32_t* fieldCount) {
    return VRx_GetRecordLayoutInit(0, layoutName, fieldCount);
}

// No layout name is passed, so the layout reported on has to come from state the metafile holds,
// not from the arguments. The text buffers need 26 bytes for sName, lName and tName and 5 for
// typeCode; none of these sizes is passed along.
int32_t VRx_GetRecordLayoutField(int32_t mfID, int32_t* start, int32_t* localNumber, char* sName,
                                 char* lName, char* typeCode, char* tName, int32_t* length,
                                 int32_t* field) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.layouts.VRi_GetRecordLayoutField(start, localNumber, sName, lName, typeCode,
                                                   tName, length, field);
    });
}
int32_t VR_GetRecordLayoutField(int32_t* start, int32_t* localNumber, char* sName, char* lName,
                                char* typeCode, char* tName, int32_t* length, int32_t* field) {
    return VRx_GetRecordLayoutField(0, start, localNumber, sName, lName, typeCode, tName, length,
                                    field);
}

// There is no output argument, so whatever the lookup finds can reach the caller only as the
// return value. callMetafile puts -2, -3 and recorded engine errors in that same value, so a
// caller must not use the result as a handle unchecked.
int32_t VRx_FieldHandle(int32_t mfID, const char* name, const char* kind, const char* layoutName) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.fieldHandles.VRi_FieldHandle(name, kind, layoutName);
    });
}
int32_t VR_FieldHandle(const char* name, const char* kind, const char* layoutName) {
    return VRx_FieldHandle(0, name, kind, layoutName);
}

// Same return convention as VRx_FieldHandle, but the field is found by its local number within the
// layout instead of by name and kind.
int32_t VRx_FieldHandleByLocal(int32_t mfID, int32_t localNumber, const char* layoutName) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.fieldHandles.VRi_FieldHandleByLocal(localNumber, layoutName);
    });
}
int32_t VR_FieldHandleByLocal(int32_t localNumber, const char* layoutName) {
    return VRx_FieldHandleByLocal(0, localNumber, layoutName);
}

// The reverse of VRx_FieldHandle: here the handle goes in and the text comes out through name,
// which needs 26 bytes.
int32_t VRx_FieldName(int32_t mfID, int32_t field, const char* kind, char* name) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.fieldHandles.VRi_FieldName(field, kind, name); });
}
int32_t VR_FieldName(int32_t field, const char* kind, char* name) {
    return VRx_FieldName(0, field, kind, name);
}

int32_t VRx_FieldOptions(int32_t mfID, int32_t field, int32_t* options) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.fieldHandles.VRi_FieldOptions(field, options); });
}
int32_t VR_FieldOptions(int32_t field, int32_t* options) { return VRx_FieldOptions(0, field, options); }

// Answers through the return value like the handle lookups, so a negative result such as -2 has to
// be ruled out before it is used as a local number.
int32_t VRx_LocalNumFromHnd(int32_t mfID, int32_t field) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.fieldHandles.VRi_LocalNumFromHnd(field); });
}
int32_t VR_LocalNumFromHnd(int32_t field) { return VRx_LocalNumFromHnd(0, field); }

// Writes by field handle, so no record handle is given; value and format are both passed on as
// text for fieldWriter to interpret.
int32_t VRx_UpdateField(int32_t mfID, int32_t field, const char* value, const char* format) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.fieldWriter.VRi_UpdateField(field, value, format);
    });
}
int32_t VR_UpdateField(int32_t field, const char* value, const char* format) {
    return VRx_UpdateField(0, field, value, format);
}

// Edit-set names are served by mf.layouts, the same object that counts and names record layouts.
int32_t VRx_GetEditSetCount(int32_t mfID, int32_t* count) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.layouts.VRi_GetEditSetCount(count); });
}
int32_t VR_GetEditSetCount(int32_t* count) { return VRx_GetEditSetCount(0, count); }

int32_t VRx_GetEditSetName(int32_t mfID, int32_t index, char* name) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.layouts.VRi_GetEditSetName(index, name); });
}
int32_t VR_GetEditSetName(int32_t index, char* name) { return VRx_GetEditSetName(0, index, name); }
