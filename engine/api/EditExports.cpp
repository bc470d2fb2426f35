// Exports of edit-set and edit queries, edit texts and the logic listing.
#include "MetafileTable.h"
#include "vetra32.h"

using vetra::callMetafile;
using vetra::EditTexts;
using vetra::TMetaFile;

// The set is addressed by its number within metafile mfID, so a set number means nothing without
// the metafile it was loaded from. The results go through the pointers, and the return value is
// kept for the code.
int32_t VRx_GetEditSetInfo(int32_t mfID, int32_t set, char* name, int32_t* editCount, int32_t* runFlags,
                           int32_t* runField) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.queries.VRi_GetEditSetInfo(set, name, editCount, runFlags, runField);
    });
}
// Calls the VRx_ form with metafile 0 instead of repeating the query, so a change to the VRx_ body
// reaches both. The other VR_ forms below do the same.
int32_t VR_GetEditSetInfo(int32_t set, char* name, int32_t* editCount, int32_t* runFlags, int32_t* runField) {
    return VRx_GetEditSetInfo(0, set, name, editCount, runFlags, runField);
}

// The size comes back through the pointer; reading the return value as the size would mistake a
// code for a number.
int32_t VRx_GetEditSetSize(int32_t mfID, int32_t set, int32_t* size) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.queries.VRi_GetEditSetSize(set, size); });
}
int32_t VR_GetEditSetSize(int32_t set, int32_t* size) { return VRx_GetEditSetSize(0, set, size); }

// options is a pointer here, unlike the set and edit numbers, which are passed by value. The query
// object decides how it is used.
int32_t VRx_EditOptions(int32_t mfID, int32_t set, int32_t edit, int32_t* options) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.queries.VRi_EditOptions(set, edit, options); });
}
int32_t VR_EditOptions(int32_t set, int32_t edit, int32_t* options) {
    return VRx_EditOptions(0, set, edit, options);
}

// Turns an edit's name into its number: edit is the pointer and name the input, the reverse of
// VRx_GetEditName. The number belongs to the given set and is the kind of value the other calls
// take as edit.
int32_t VRx_GetEditHandle(int32_t mfID, int32_t set, int32_t* edit, const char* name) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.queries.VRi_GetEditHandle(set, edit, name); });
}
int32_t VR_GetEditHandle(int32_t set, int32_t* edit, const char* name) {
    return VRx_GetEditHandle(0, set, edit, name);
}

// No buffer length travels with name, so the caller must provide enough room for the edit's name;
// this layer cannot cut it.
int32_t VRx_GetEditName(int32_t mfID, int32_t set, int32_t edit, char* name) {
    return callMetafile(mfID, [&](TMetaFile& mf) { return mf.queries.VRi_GetEditName(set, edit, name); });
}
int32_t VR_GetEditName(int32_t set, int32_t edit, char* name) { return VRx_GetEditName(0, set, edit, name); }

// The key string selects which piece of information is wanted. Unlike the name queries, this call
// passes the size of the text buffer along.
int32_t VRx_GetEditInfo(int32_t mfID, int32_t set, int32_t edit, const char* key, char* text,
                        int32_t textLength) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.queries.VRi_GetEditInfo(set, edit, key, text, textLength);
    });
}
int32_t VR_GetEditInfo(int32_t set, int32_t edit, const char* key, char* text, int32_t textLength) {
    return VRx_GetEditInfo(0, set, edit, key, text, textLength);
}

// The five int32_t pointers after name have the same type, so a swapped pair compiles without
// complaint. Keep their order equal here, in the lambda and in VR_GetEditInfoEx.
int32_t VRx_GetEditInfoEx(int32_t mfID, int32_t set, int32_t edit, char* name, int32_t* fieldCount,
                          int32_t* runState, int32_t* options, int32_t* errorCount, int32_t* warningCount,
                          int32_t* skipCount) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.queries.VRi_GetEditInfoEx(set, edit, name, fieldCount, runState, options, errorCount,
                                            warningCount, skipCount);
    });
}
int32_t VR_GetEditInfoEx(int32_t set, int32_t edit, char* name, int32_t* fieldCount, int32_t* runState,
                         int32_t* options, int32_t* errorCount, int32_t* warningCount, int32_t* skipCount) {
    return VRx_GetEditInfoEx(0, set, edit, name, fieldCount, runState, options, errorCount, warningCount,
                             skipCount);
}

// A shorter form of VRx_GetEditInfoEx, without name, run state and options. The three counts keep
// their relative order: errors, warnings, skips.
int32_t VRx_GetEditCounts(int32_t mfID, int32_t set, int32_t edit, int32_t* fieldCount, int32_t* errorCount,
                          int32_t* warningCount, int32_t* skipCount) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.queries.VRi_GetEditCounts(set, edit, fieldCount, errorCount, warningCount, skipCount);
    });
}
int32_t VR_GetEditCounts(int32_t set, int32_t edit, int32_t* fieldCount, int32_t* errorCount,
                         int32_t* warningCount, int32_t* skipCount) {
    return VRx_GetEditCounts(0, set, edit, fieldCount, errorCount, warningCount, skipCount);
}

namespace {

// A description or help: an edit without one gives an empty text and 0.
int32_t editText(int32_t mfID, int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength,
                 int32_t* length, char* text, int32_t flag, int32_t selector) {
    // Shared by the description and help exports, which differ just in the selector they pass, so
    // both treat an absent text alike.
    return callMetafile(mfID, [&](TMetaFile& mf) {
        int32_t code = mf.editTexts.VRi_GetEditText(set, edit, lineWidth, bufferLength, length, text, flag,
                                                    selector);
        // Every code but -1 goes back unchanged, success included. With -1 and an 80-byte buffer
        // the caller gets length 0, an empty string and 0, so the return value does not tell an
        // absent text from an empty one.
        if (code != -1) return code;
        // The outputs are optional and checked one by one, so a caller may ask for the length
        // without a buffer.
        if (length != nullptr) *length = 0;
        // The terminator needs one byte, so with a bufferLength of 0 or less the buffer is left
        // untouched.
        if (text != nullptr && bufferLength > 0) text[0] = '\0';
        return 0;
    });
}

}  // namespace

int32_t VRx_GetEditDescript(int32_t mfID, int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength,
                            int32_t* length, char* text, int32_t flag) {
    // kDescription is what sets this apart from VRx_GetEditHelp. Swapping the selectors would
    // still compile and return the wrong text.
    return editText(mfID, set, edit, lineWidth, bufferLength, length, text, flag, EditTexts::kDescription);
}
int32_t VR_GetEditDescript(int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength, int32_t* length,
                           char* text, int32_t flag) {
    return VRx_GetEditDescript(0, set, edit, lineWidth, bufferLength, length, text, flag);
}

int32_t VRx_GetEditHelp(int32_t mfID, int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength,
                        int32_t* length, char* text, int32_t flag) {
    // Passes through editText as well, so an edit without help gives 0 and an empty text, not -1.
    return editText(mfID, set, edit, lineWidth, bufferLength, length, text, flag, EditTexts::kHelp);
}
int32_t VR_GetEditHelp(int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength, int32_t* length,
                       char* text, int32_t flag) {
    return VRx_GetEditHelp(0, set, edit, lineWidth, bufferLength, length, text, flag);
}

// This one does not go through editText: a -1 from VRi_GetEditLogic is not turned into an empty
// text with 0. Callers must not expect the treatment that descriptions and help get.
int32_t VRx_GetEditLogic(int32_t mfID, int32_t set, int32_t edit, int32_t bufferLength, const char* separator,
                         int32_t* length, char* text) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.editTexts.VRi_GetEditLogic(set, edit, bufferLength, separator, length, text);
    });
}
int32_t VR_GetEditLogic(int32_t set, int32_t edit, int32_t bufferLength, const char* separator, int32_t* length,
                        char* text) {
    return VRx_GetEditLogic(0, set, edit, bufferLength, separator, length, text);
}

// Two buffers are filled, each with its own length directly behind it. Here code is a text buffer,
// not the result code, which is the return value.
int32_t VRx_GetEncodedEdit(int32_t mfID, int32_t set, int32_t edit, char* code, int32_t codeLength, char* name,
                           int32_t nameLength) {
    return callMetafile(mfID, [&](TMetaFile& mf) {
        return mf.editTexts.VRi_GetEncodedEdit(set, edit, code, codeLength, name, nameLength);
    });
}
