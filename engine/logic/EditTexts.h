// An edit's record in _RE_CEDI.DBF and its memos: the logic a run reads
// when the set holds none, the description and help laid out in lines, the
// logic listed back as readable source, and the encoded logic as stored.
// Reading an edit's record fills the current-edit area (name, message
// number, field references, memo blocks) and clears the counts and logic
// buffer that belong to it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "RunState.h"
#include "store/EditSets.h"
#include "store/EngineErrors.h"
#include "store/FieldText.h"
#include "store/MetaContainer.h"
#include "store/RecordLayouts.h"

namespace vetra {

class EditTexts {
public:
    static constexpr int32_t kLogicBufferSize = 10000;
    static constexpr int64_t kRecordLength = 95;
    static constexpr std::size_t kMaxListing = 19999;

    enum Selector { kHelp = 1, kDescription = 2, kLogicLength = 3, kLogic = 4, kFieldList = 5 };

    EditTexts(EngineErrors& errors, MetaContainer& container, EditSets& sets, FieldText& fieldText,
              RecordLayouts& layouts, RunState& run)
        : errors_(errors), container_(container), sets_(sets), fieldText_(fieldText), layouts_(layouts),
          run_(run) {}

    void start(const MetaDirectoryEntry& cedi) { cedi_ = cedi; }

    // Reads the edit record at a file position into the current-edit area; 1.
    int32_t VRi_ReadEdit(int64_t position, int32_t* messageNumber);
    int32_t VRi_GetEditMemo(int32_t bufferLength, int32_t lineWidth, int32_t* length, char* text,
                            int32_t selector, int32_t flag);
    int32_t VRi_GetEditText(int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength,
                            int32_t* length, char* text, int32_t flag, int32_t selector);
    // After VRi_ReadEdit: the field references into the record and the
    // current-edit area, and the logic into the logic buffer.
    int32_t VRi_ReadEditMemo(MessageRecord& record);
    int32_t VRi_GetEditLogic(int32_t set, int32_t edit, int32_t bufferLength, const char* separator,
                             int32_t* length, char* text);
    // Appends the listing of the line at `position`; answers the position of
    // the line's line feed or final NUL.
    std::size_t VRi_DetokenLine(const std::string& logic, std::size_t position, std::string& listing);
    int32_t VRi_GetEncodedEdit(int32_t set, int32_t edit, char* code, int32_t codeLength, char* name,
                               int32_t nameLength);

    // The logic read last (VRi_ReadEditMemo, or a memo read with selector 3 or 4).
    const std::string& logicBuffer() const { return logic_; }
    int32_t messageNumber() const { return messageNumber_; }

private:
    // The edit's encoded logic, preloaded or read from the metafile.
    std::string encodedLogic(const EditEntry& edit);
    void readMemo(int64_t block, int32_t seekCode, int32_t sizeCode, const char* routine);

    EngineErrors& errors_;
    MetaContainer& container_;
    EditSets& sets_;
    FieldText& fieldText_;
    RecordLayouts& layouts_;
    RunState& run_;
    MetaDirectoryEntry cedi_;
    // The current-edit area.
    int32_t messageNumber_ = 0;
    std::array<int32_t, MessageRecord::kFieldCount> fields_{};
    int64_t logicBlock_ = 0, descriptionBlock_ = 0, helpBlock_ = 0, fieldListBlock_ = 0;
    std::string logic_;  // the logic buffer (also takes descriptions and help while read)
};

}  // namespace vetra
