/*
 * Answers a caller's questions about loaded edit sets by turning a set handle and a zero-based
 * edit index into entries of sets_, and filling the output pointers the caller gave. An unknown
 * set or index ends the call with a nonzero code, and the codes differ between functions.
 * VRi_GetEditInfo goes further and writes to the shared run state, error message and override
 * before the builder expands its text. The message queries depend on an earlier run, since they
 * pair the message list with run_.lastRunSet.
 */
#include "EditQueries.h"

#include <cstring>

#include "store/TextFields.h"

namespace vetra {

namespace {

// With three edits, 0 to 2 pass while -1 and 3 fail; an empty set has no valid index.
bool inRange(const EditSetRecord& set, int32_t edit) {
    return edit >= 0 && std::size_t(edit) < set.edits.size();
}

// The callers pass no buffer size, so a name buffer must have room for kNameBuffer characters.
void copyName(char* out, const std::string& name) {
    copyToBuffer(out, EditQueries::kNameBuffer, name);
}

}  // namespace

int32_t EditQueries::VRi_GetEditSetSize(int32_t set, int32_t* size) {
    return guarded(errors_, 426, "VRi_GetEditSetSize", [&]() -> int32_t {
        if (size != nullptr) *size = 0;
        const EditSetRecord* record = sets_.find(set);
        if (record == nullptr) return 315;
        if (size != nullptr) *size = int32_t(record->edits.size());
        return 0;
    });
}

// A name that is not found still answers 0, so the caller must look for -1 in the handle. The
// comparison is exact, including case, the first of several equal names wins, and a null name is
// searched for as an empty one.
int32_t EditQueries::VRi_GetEditHandle(int32_t set, int32_t* edit, const char* name) {
    return guarded(errors_, 408, "VRi_GetEditHandle", [&]() -> int32_t {
        if (edit != nullptr) *edit = -1;
        const EditSetRecord* record = sets_.find(set);
        if (record == nullptr) return 307;
        const std::string wanted = name != nullptr ? name : "";
        for (std::size_t i = 0; i < record->edits.size(); ++i)
            if (record->edits[i].name == wanted) {
                if (edit != nullptr) *edit = int32_t(i);
                break;
            }
        return 0;
    });
}

int32_t EditQueries::VRi_GetEditName(int32_t set, int32_t edit, char* name) {
    return guarded(errors_, 422, "VRi_GetEditName", [&]() -> int32_t {
        const EditSetRecord* record = sets_.find(set);
        if (record == nullptr) return 315;
        if (!inRange(*record, edit)) return 323;
        copyName(name, record->edits[std::size_t(edit)].name);
        return 0;
    });
}

int32_t EditQueries::VRi_GetEditSetInfo(int32_t set, char* name, int32_t* editCount, int32_t* runFlags,
                                        int32_t* runField) {
    return guarded(errors_, 317, "VRi_GetEditSetInfo", [&]() -> int32_t {
        const EditSetRecord* record = sets_.find(set);
        if (record == nullptr) return 315;
        copyName(name, record->name);
        if (editCount != nullptr) *editCount = int32_t(record->edits.size());
        // Both values are what the last run of this set stored: VRi_RunBatch leaves runField at 0,
        // VRi_RunSingle at the local number it was asked for.
        if (runFlags != nullptr) *runFlags = record->runFlags;
        if (runField != nullptr) *runField = record->runField;
        return 0;
    });
}

int32_t EditQueries::VRi_GetEditInfoEx(int32_t set, int32_t edit, char* name, int32_t* fieldCount,
                                       int32_t* runState, int32_t* options, int32_t* errorCount,
                                       int32_t* warningCount, int32_t* skipCount) {
    return guarded(errors_, 419, "VRi_GetEditInfoEx", [&]() -> int32_t {
        const EditSetRecord* record = sets_.find(set);
        if (record == nullptr) return 315;
        if (!inRange(*record, edit)) return 416;
        const EditEntry& e = record->edits[std::size_t(edit)];
        copyName(name, e.name);
        // Both are 8-bit members, widened with their sign.
        if (fieldCount != nullptr) *fieldCount = int8_t(e.fieldCount);
        // A state with its top bit set comes out negative: 0x81 reads as -127.
        if (runState != nullptr) *runState = int8_t(e.runState);
        if (options != nullptr) *options = e.options;
        if (errorCount != nullptr) *errorCount = e.errorCount;
        if (warningCount != nullptr) *warningCount = e.warningCount;
        // Handed out as stored, so it can be negative, which marks an edit that runOne passes
        // over.
        if (skipCount != nullptr) *skipCount = e.skipCount;
        return 0;
    });
}

int32_t EditQueries::VRi_GetEditCounts(int32_t set, int32_t edit, int32_t* fieldCount, int32_t* errorCount,
                                       int32_t* warningCount, int32_t* skipCount) {
    return guarded(errors_, 316, "VRi_GetEditCounts", [&]() -> int32_t {
        // Cleared before the lookups, so a failed call leaves zeros here, whereas
        // VRi_GetEditInfoEx leaves its outputs untouched.
        for (int32_t* out : {fieldCount, errorCount, warningCount, skipCount})
            if (out != nullptr) *out = 0;
        const EditSetRecord* record = sets_.find(set);
        if (record == nullptr) return 315;
        if (!inRange(*record, edit)) return 323;
        const EditEntry& e = record->edits[std::size_t(edit)];
        if (fieldCount != nullptr) *fieldCount = e.fieldCount;
        if (errorCount != nullptr) *errorCount = e.errorCount;
        if (warningCount != nullptr) *warningCount = e.warningCount;
        // The negative mark is hidden from this caller: -1 is reported as 0, 4 as 4.
        if (skipCount != nullptr) *skipCount = e.skipCount < 0 ? 0 : e.skipCount;
        return 0;
    });
}

int32_t EditQueries::VRi_EditOptions(int32_t set, int32_t edit, int32_t* options) {
    return guarded(errors_, 309, "VRi_EditOptions", [&]() -> int32_t {
        EditSetRecord* record = sets_.find(set);
        if (record == nullptr) return 307;
        if (!inRange(*record, edit)) return 308;
        if (options == nullptr) return 0;
        EditEntry& e = record->edits[std::size_t(edit)];
        // The one parameter works both ways: -1 asks for the stored word, and another value
        // replaces it. So -1 itself can't be stored through this call.
        if (*options == -1)
            *options = e.options;
        else
            e.options = *options;
        return 0;
    });
}

int32_t EditQueries::VRi_GetEditInfo(int32_t set, int32_t edit, const char* key, char* text, int32_t textLength) {
    return guarded(errors_, 421, "VRi_GetEditInfo", [&]() -> int32_t {
        const EditSetRecord* record = sets_.find(set);
        if (record == nullptr) return 315;
        if (!inRange(*record, edit)) return 323;
        const EditEntry& e = record->edits[std::size_t(edit)];
        // No edit runs here: a temporary record stands in for the running edit's, carrying just
        // the field numbers the text may name.
        MessageRecord message;
        message.messageNumber = -1;
        for (int32_t k = 0; k < e.fieldCount && k < MessageRecord::kFieldCount; ++k) {
            const std::size_t at = std::size_t(e.firstField + k);
            // A field without a layout row keeps its place in the record as 0, so the fields after
            // it don't move up. A negative position turns into a huge unsigned one and fails the
            // same bound.
            const int32_t row = at < record->fieldList.size() ? record->fieldList[at] : -1;
            message.fields[std::size_t(k)] = row >= 0 ? layouts_.rows()[std::size_t(row)].localNumber : 0;
        }
        // The builder gets only the record as an argument, so the name, error count and key are
        // put in shared state first. They stay there after the call.
        run_.currentEditName = e.name;
        run_.outsideErrorCount = e.errorCount;
        errors_.setMessage(key != nullptr ? key : "");
        override_ = 0;
        std::string built;
        // One character is held back for the terminator: a buffer of 80 limits the text to 79.
        builder_.VRi_GetMessage(message, MessageBuilder::kModeTable, built, textLength > 0 ? textLength - 1 : 0);
        if (text != nullptr && textLength > 0) copyToBuffer(text, std::size_t(textLength), built);
        return 0;
    });
}

int32_t EditQueries::VRi_GetEditSetHandle(int32_t index, int32_t* set, int32_t* edit, int32_t* number) {
    return guarded(errors_, 424, "VRi_GetEditSetHandle", [&]() -> int32_t {
        if (set != nullptr) *set = 0;
        if (edit != nullptr) *edit = 0;
        if (index < 1) return 314;
        const EngineMessage* message = messages_.message(index);
        // Message indexes start at 1. Both tests must pass before the message is read below.
        if (index > messages_.VRi_MessageCount() || message == nullptr) return 313;
        if (sets_.find(run_.lastRunSet) == nullptr) return 315;
        if (set != nullptr) *set = run_.lastRunSet;
        if (edit != nullptr) *edit = message->editIndex;
        if (number != nullptr) *number = message->value;
        return 0;
    });
}

int32_t EditQueries::VRi_GetMessageTextEx(char* kind, int32_t index, char* text, int32_t textLength,
                                          int32_t* value, int32_t* set, int32_t* edit, char* editName,
                                          int32_t* fieldCount) {
    try {
        if (fieldCount != nullptr) *fieldCount = 0;
        // Text first, then set, edit and value, then the name; the first nonzero code ends the
        // call, and outputs filled by then stay filled.
        int32_t code = messages_.VRi_GetMessageText(kind, index, text, textLength);
        if (code != 0) return code;
        code = VRi_GetEditSetHandle(index, set, edit, value);
        if (code != 0) return code;
        const EditSetRecord* record = sets_.find(run_.lastRunSet);
        if (record == nullptr) return 315;
        // Not null here: VRi_GetEditSetHandle has just answered 0 for this index, which it does
        // only after finding the message.
        const int32_t editIndex = messages_.message(index)->editIndex;
        if (!inRange(*record, editIndex)) return 416;
        copyName(editName, record->edits[std::size_t(editIndex)].name);
        if (fieldCount != nullptr) *fieldCount = record->edits[std::size_t(editIndex)].fieldCount;
        return 0;
    } catch (const std::exception& failure) {
        // The caller reads the failure's description where the message text would have been, which
        // is why this function has its own handler instead of guarded.
        if (text != nullptr && textLength > 0) copyToBuffer(text, std::size_t(textLength), failure.what());
        errors_.recordIfNone(418);
        return 418;
    }
}

}  // namespace vetra
