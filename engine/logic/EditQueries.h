// Questions about a loaded edit set and its edits (counts, names, run
// states, option words), one edit's item expanded as a message text, and
// which set and edit raised a message of the last run.
#pragma once

#include <cstdint>

#include "MessageBuilder.h"
#include "MessageList.h"
#include "RunState.h"
#include "store/EditSets.h"
#include "store/EngineErrors.h"
#include "store/RecordLayouts.h"

namespace vetra {

// Holds no data of its own, only references to the engine's stores and run state, so its answers
// follow whatever the last load or run left there.
class EditQueries {
public:
    // Fifty characters and the terminator.
    static constexpr std::size_t kNameBuffer = 51;

    // The arguments are kept by reference and must outlive this object; messageOverride is the
    // owner's own variable, not a copy.
    EditQueries(EngineErrors& errors, EditSets& sets, RecordLayouts& layouts, MessageList& messages,
                MessageBuilder& builder, RunState& run, int32_t& messageOverride)
        : errors_(errors), sets_(sets), layouts_(layouts), messages_(messages), builder_(builder), run_(run),
          override_(messageOverride) {}

    int32_t VRi_GetEditSetSize(int32_t set, int32_t* size);
    // Gives the zero-based index that the other calls take as `edit`.
    int32_t VRi_GetEditHandle(int32_t set, int32_t* edit, const char* name);
    int32_t VRi_GetEditName(int32_t set, int32_t edit, char* name);
    int32_t VRi_GetEditSetInfo(int32_t set, char* name, int32_t* editCount, int32_t* runFlags,
                               int32_t* runField);
    int32_t VRi_GetEditInfoEx(int32_t set, int32_t edit, char* name, int32_t* fieldCount, int32_t* runState,
                              int32_t* options, int32_t* errorCount, int32_t* warningCount,
                              int32_t* skipCount);
    int32_t VRi_GetEditCounts(int32_t set, int32_t edit, int32_t* fieldCount, int32_t* errorCount,
                              int32_t* warningCount, int32_t* skipCount);
    // `options` is read as well as written: set it to -1 to fetch the word.
    int32_t VRi_EditOptions(int32_t set, int32_t edit, int32_t* options);
    int32_t VRi_GetEditInfo(int32_t set, int32_t edit, const char* key, char* text, int32_t textLength);
    // `message` counts from 1, and the set answered is that of the last batch or single-field run.
    int32_t VRi_GetEditSetHandle(int32_t message, int32_t* set, int32_t* edit, int32_t* number);
    // `value` receives what VRi_GetEditSetHandle calls `number`.
    int32_t VRi_GetMessageTextEx(char* kind, int32_t index, char* text, int32_t textLength, int32_t* value,
                                 int32_t* set, int32_t* edit, char* editName, int32_t* fieldCount);

private:
    EngineErrors& errors_;
    EditSets& sets_;
    RecordLayouts& layouts_;
    MessageList& messages_;
    MessageBuilder& builder_;
    RunState& run_;
    // VRi_GetEditInfo sets this to 0 and does not restore it.
    int32_t& override_;
};

}  // namespace vetra
