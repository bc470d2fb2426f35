// Running edits on the bound records: every edit of a set (batch), the
// edits of a set that use one field (single), or one edit of the metafile
// by name. Each edit may be skipped by the run flags and its options (an
// empty field, a field that failed a one-field edit, a field marked
// invisible); otherwise its logic runs and an error, or a warning that is
// not suppressed, adds its message and counts as failed.
#pragma once

#include <cstdint>
#include <memory>

#include "EditReports.h"
#include "EditTexts.h"
#include "Interpreter.h"
#include "MessageList.h"
#include "RunState.h"
#include "store/EditSets.h"
#include "store/EngineErrors.h"
#include "store/FieldText.h"
#include "store/RecordLayouts.h"
#include "store/TableLookups.h"

namespace vetra {

// Run flags, also the bits of an edit's option word.
namespace runflag {
constexpr int32_t kSkipEmpty = 0x01;
constexpr int32_t kSkipFailed = 0x02;
constexpr int32_t kAllEditsOfField = 0x04;  // single-field runs only
constexpr int32_t kNotRun = 0x08;           // as the whole option word
constexpr int32_t kSuppressWarnings = 0x80;
}  // namespace runflag

// Bits of an edit's run state.
namespace runstate {
constexpr uint8_t kPassed = 0x01;
constexpr uint8_t kFailed = 0x02;
constexpr uint8_t kWarning = 0x04;
constexpr uint8_t kInvisible = 0x08;  // uses a field marked invisible: not run
constexpr uint8_t kSkippedEmpty = 0x10;
constexpr uint8_t kSkippedFailed = 0x20;
constexpr uint8_t kWarningSuppressed = 0x40;
}  // namespace runstate

class EditRunner : private RecordFiller {
public:
    static constexpr std::size_t kMaxShownName = 100;

    EditRunner(EngineErrors& errors, EditSets& sets, RecordLayouts& layouts, FieldText& fieldText,
               TableLookups& lookups, Interpreter& interpreter, MessageList& messages,
               EditReports& reports, EditTexts& texts, RunState& run)
        : errors_(errors), sets_(sets), layouts_(layouts), fieldText_(fieldText), lookups_(lookups),
          interpreter_(interpreter), messages_(messages), reports_(reports), texts_(texts), run_(run) {
        run_.filler = this;
    }

    // showEditName: when not NUL, a message of it and the edit's name goes
    // before each edit.
    int32_t VRi_RunBatch(int32_t set, int32_t runFlags, int32_t* count, char showEditName);
    int32_t VRi_RunSingle(int32_t set, int32_t local, int32_t runFlags, int32_t* count);
    int32_t VRi_RunEditByName(const char* name);

private:
    // Runs edit `index` of the set; answers the failed count after it.
    int32_t VRi_IntRunEdit(int32_t setHandle, EditSetRecord& set, int32_t index, int32_t runFlags,
                           int32_t failed);
    // VRi_IntRunEdit's body.
    int32_t runOne(int32_t setHandle, EditSetRecord& set, int32_t index, int32_t runFlags, int32_t failed);
    // The run itself, once the edit's options let it run (runDecoded: the
    // common case of decoded logic, outside any run, without skip tests,
    // once planPlainRun has planned it).
    int32_t runEdit(int32_t setHandle, EditSetRecord& set, EditEntry& edit, int32_t index, int32_t rules,
                    int32_t failed);
    int32_t runDecoded(int32_t setHandle, EditSetRecord& set, EditEntry& edit, int32_t rules, int32_t failed,
                       bool lane);
    int32_t runPlanned(int32_t setHandle, EditSetRecord& set, EditEntry& edit, int32_t rules, int32_t failed,
                       bool lane);
    void planPlainRun(const EditSetRecord& set, EditEntry& edit) const;
    // Whether a batch run of `lane` (plainlane; 0 for none) may send the
    // edit straight to runDecoded: what runOne tests gives the same.
    static bool runsPlainly(const EditEntry& edit, uint8_t lane);
    void startRecord(int32_t named, int32_t messageNumber);
    void fillRecord(const EditEntry& edit) override;
    // The record's fields from the set's locals, checked for this field-table
    // generation (the first kept in the entry); only for an edit naming any.
    void copyNamedLocals(const EditEntry& edit, const EditSetRecord& set);
    void nameFields(EditSetRecord& set, const EditEntry& edit, int32_t named, MessageRecord& record);
    int32_t settle(EditEntry& edit, int32_t markRow, int32_t outcome, bool suppress, MessageRecord& record,
                   int32_t failed);
    // A record of its own for a run started inside a run.
    MessageRecord& nestedRecord(std::unique_ptr<MessageRecord>& nested);
    bool skippedForEmptyField(const EditSetRecord& set, const EditEntry& edit);
    bool skippedForFailedField(const EditSetRecord& set, const EditEntry& edit);
    int32_t fieldRow(const EditSetRecord& set, const EditEntry& edit, int32_t k) const;
    // The row whose run mark the edit's outcome sets: a one-field edit's
    // field, -1 for none.
    int32_t markRowOf(const EditSetRecord& set, const EditEntry& edit) const;
    int32_t interpret(const std::string& logic);

    EngineErrors& errors_;
    EditSets& sets_;
    RecordLayouts& layouts_;
    FieldText& fieldText_;
    TableLookups& lookups_;
    Interpreter& interpreter_;
    MessageList& messages_;
    EditReports& reports_;
    EditTexts& texts_;
    RunState& run_;
    // The record edits run with, kept between edits; the fields before
    // recordFields_ may be set. depth_ counts the runs under way.
    MessageRecord record_;
    int32_t recordFields_ = 0;
    int32_t depth_ = 0;
    // The plain lane (plainlane) for which the batch loop running last has
    // stored the run set and suppress switch; 0 once anything else may have
    // stored them (runOne, a run by name, a batch run beginning or ending).
    uint8_t laneStored_ = 0;
    // The set of the lane edits whose record may be left to be filled.
    const EditSetRecord* unfilledSet_ = nullptr;
};

}  // namespace vetra
