// Edit sets: a named selection of the metafile's edits, loaded on first
// request with each edit's fields resolved to field-table rows and, when
// asked, its encoded logic held in memory. A set's handle is a memory
// handle of kind 10; sets stay loaded until the metafile closes.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppVariables.h"
#include "EngineErrors.h"
#include "FieldText.h"
#include "MemoryTable.h"
#include "MetaContainer.h"
#include "RecordLayouts.h"
#include "TableLookups.h"

namespace vetra {

class DecodedLogic;
struct CompiledStatement;

// What every run of an edit reads comes first, within the first cache line
// of an entry (entries start on one): a run that passes touches no more.
struct alignas(64) EditEntry {
    int32_t fieldCount = 0;
    int32_t options = 0x200;
    int32_t skipCount = 0;    // -n: the edit names field n, which no layout has
    int32_t firstField = 0;   // index of its first field in the set's field list
    int32_t messageNumber = 0;
    uint8_t runState = 0;     // run marks; 8 skips the edit
    // The batch runs that may take the plain lane (plainlane bits), and the
    // fields the edit's message names (at most MessageRecord::kFieldCount);
    // see plainKey.
    uint8_t plainWith = 0;
    uint8_t namedFields = 0;
    int32_t errorCount = 0, warningCount = 0;
    std::shared_ptr<const DecodedLogic> decoded;  // the preloaded logic's tokens
    // The compiled statement a run of decoded starts with (worked out at the
    // first run, and again whenever decoded is another: decoded is set once,
    // when the set loads into a fresh entry, so an address seen before is
    // never a new logic's).
    const DecodedLogic* plannedFor = nullptr;
    const CompiledStatement* firstStatement = nullptr;
    // Planned with firstStatement too: the field-table row whose run mark a
    // one-field edit's outcome sets (-1 for none; the set's field list does
    // not change once loaded, so neither does this).
    int32_t markRow = -1;
    // The field table's generation at which every field the message names
    // had a local number in the set's fieldLocals: until the table changes,
    // a run copies them without looking at each again (the first one from
    // here).
    int32_t firstNamedLocal = 0;
    uint64_t namedLocalsGeneration = UINT64_MAX;
    // The options and skip count (plainKeyOf) the edit had when the run
    // last planned it: while they are the same, decoded is still plannedFor
    // and its invisible mark is clear, a batch run of a lane in plainWith
    // runs it without testing each option.
    uint64_t plainKey = 0;
    std::string name;
    int64_t recordPosition = 0;        // its record in _RE_CEDI.DBF (after the deletion flag)
    std::optional<std::string> logic;  // preloaded logic
};

// Bits of EditEntry::plainWith: batch runs whose run flags hold no skip
// test, and those whose flags hold one.
namespace plainlane {
constexpr uint8_t kWithoutSkipFlags = 0x01;
constexpr uint8_t kWithSkipFlags = 0x02;
}  // namespace plainlane

// The word an edit's plainKey is compared with.
inline uint64_t plainKeyOf(const EditEntry& edit) {
    return uint64_t(uint32_t(edit.options)) | uint64_t(uint32_t(edit.skipCount)) << 32;
}

class LogicArena;

struct EditSetRecord {
    std::string name;
    std::vector<EditEntry> edits;
    std::vector<int32_t> fieldList;  // field-table rows, -1 for a field in no layout
    int32_t runField = -1;
    int32_t runFlags = -1;
    // The local number of each field of fieldList as its row holds it
    // (kNoLocal for no row), worked out again whenever the field table has
    // changed since (fieldLocalsOf): a run copies an edit's local numbers
    // into its message from here instead of reading every row.
    static constexpr int32_t kNoLocal = INT32_MIN;
    std::vector<int32_t> fieldLocals;
    uint64_t fieldLocalsGeneration = 0;
    // Holds the decoded logic of the set's edits one after another, in the
    // order the set runs them (each edit's `decoded` shares it).
    std::shared_ptr<LogicArena> logicArena;
};

// Works out the set's fieldLocals again from the field table.
void refreshFieldLocals(EditSetRecord& set, const RecordLayouts& layouts);

// The set's fieldLocals, brought up to date with the field table first.
inline const std::vector<int32_t>& fieldLocalsOf(EditSetRecord& set, const RecordLayouts& layouts) {
    if (set.fieldLocalsGeneration != layouts.generation() || set.fieldLocals.size() != set.fieldList.size())
        refreshFieldLocals(set, layouts);
    return set.fieldLocals;
}

class EditSets {
public:
    static constexpr int32_t kKind = 10;

    EditSets(EngineErrors& errors, MemoryTable& memory, MetaContainer& container,
             RecordLayouts& layouts, FieldText& fieldText, TableLookups& lookups,
             AppVariables& variables)
        : errors_(errors), memory_(memory), container_(container), layouts_(layouts),
          fieldText_(fieldText), lookups_(lookups), variables_(variables) {}

    void start(const MetaDirectoryEntry& comp, const MetaDirectoryEntry& edse,
               const MetaDirectoryEntry& cedi) {
        comp_ = comp, edse_ = edse, cedi_ = cedi;
    }

    int32_t VRi_LoadEditSet(int32_t* set, const char* name, int32_t* status, int32_t preload);
    int32_t VRi_ClearEditSetMap();
    // The set of a handle; nullptr unless the handle is a loaded edit set.
    // The set found last is kept: a run and each of its messages ask for
    // the same one.
    EditSetRecord* find(int32_t handle) {
        if (handle <= 0 || memory_.VRi_MemKind(uint32_t(handle)) != kKind) return nullptr;
        if (handle == lastHandle_) return lastSet_;
        return findLoaded(handle);
    }
    // Every edit of every loaded set gets the skip mark (8) exactly when one
    // of its fields has the skip option; other run marks are cleared. A set
    // loaded or loaded again gets the same marks, so the options a caller
    // gave fields hold across loads without being given again.
    void VRi_RefreshSkipMarks();
    // The first 25 characters of the field's dictionary row; empty when none.
    std::string VRi_FldNamebyLocalNum(int32_t local);

private:
    EditSetRecord* findLoaded(int32_t handle);
    bool loadEdits(EditSetRecord& set, const char* component, int32_t preload, int32_t& status);
    void markSkippedEdits(EditSetRecord& set);

    EngineErrors& errors_;
    MemoryTable& memory_;
    MetaContainer& container_;
    RecordLayouts& layouts_;
    FieldText& fieldText_;
    TableLookups& lookups_;
    AppVariables& variables_;
    MetaDirectoryEntry comp_, edse_, cedi_;
    std::map<std::string, int32_t> names_;      // as the caller spelled them
    std::map<int32_t, EditSetRecord> sets_;     // by handle
    // The handle find answered last and its set (in sets_, whose entries
    // stay where they are until it is emptied); handle 0 for none.
    int32_t lastHandle_ = 0;
    EditSetRecord* lastSet_ = nullptr;
};

}  // namespace vetra
