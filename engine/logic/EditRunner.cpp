#include "EditRunner.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <type_traits>

#include "store/TextFields.h"

namespace vetra {

namespace {

// Fields of a multi-field edit that a blank does not make it skip.
bool exemptFromEmptyTest(int32_t local) {
    return (local >= 482 && local <= 490) || (local >= 99990001 && local <= 99990004);
}

// Clears the current message record on every way out of one edit.
struct CurrentRecord {
    RunState& run;
    CurrentRecord(RunState& r, MessageRecord* record) : run(r) { run.currentRecord = record; }
    ~CurrentRecord() { run.currentRecord = nullptr; }
};

// The kept record as the current one for runs outside any run, cleared on
// every way out of them; one left to be filled goes unfilled (its edit's
// set may go).
struct KeptRecord {
    RunState& run;
    KeptRecord(RunState& r, MessageRecord* record) : run(r) { run.currentRecord = record; }
    ~KeptRecord() {
        run.currentRecord = nullptr;
        run.unfilled = nullptr;
    }
};

// Counts the edit runs under way (a run may start inside another one).
struct Depth {
    int32_t& depth;
    explicit Depth(int32_t& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
};

// A run's edits lend their names to %E; the last one stays when it ends.
struct SettleName {
    RunState& run;
    explicit SettleName(RunState& r) : run(r) {}
    ~SettleName() { run.currentEditName.settle(); }
};

// Clears a run's stored lane on every way in and out of it.
struct LaneStored {
    uint8_t& lane;
    explicit LaneStored(uint8_t& l) : lane(l) { lane = 0; }
    ~LaneStored() { lane = 0; }
};

}  // namespace

int32_t EditRunner::fieldRow(const EditSetRecord& set, const EditEntry& edit, int32_t k) const {
    const std::size_t at = std::size_t(edit.firstField + k);
    return at < set.fieldList.size() ? set.fieldList[at] : -1;
}

int32_t EditRunner::markRowOf(const EditSetRecord& set, const EditEntry& edit) const {
    return edit.fieldCount == 1 ? fieldRow(set, edit, 0) : -1;
}

bool EditRunner::skippedForEmptyField(const EditSetRecord& set, const EditEntry& edit) {
    fieldText_.clearFieldStatus();
    for (int32_t k = 0; k < edit.fieldCount; ++k) {
        const int32_t row = fieldRow(set, edit, k);
        if (row < 0) continue;
        const LayoutField& field = layouts_.rows()[std::size_t(row)];
        if (edit.fieldCount > 1 && (exemptFromEmptyTest(field.localNumber) || (field.flags & 0x04) != 0))
            continue;
        fieldText_.VRi_SetFieldStatus(fieldText_.VRi_FldAccess(row), field.length);
        if (fieldText_.fieldStatus() != 0) return true;
    }
    return false;
}

bool EditRunner::skippedForFailedField(const EditSetRecord& set, const EditEntry& edit) {
    if (edit.fieldCount <= 1) return false;
    for (int32_t k = 0; k < edit.fieldCount; ++k) {
        const int32_t row = fieldRow(set, edit, k);
        if (row >= 0 && (layouts_.rows()[std::size_t(row)].runMarks & 2) != 0) return true;
    }
    return false;
}

int32_t EditRunner::interpret(const std::string& logic) {
    // A stored edit without logic has nothing to fail.
    if (logic.empty() || logic[0] == '\0') return 1;
    return interpreter_.VRi_interpret(logic);
}

MessageRecord& EditRunner::nestedRecord(std::unique_ptr<MessageRecord>& nested) {
    nested = std::make_unique<MessageRecord>();
    return *nested;
}

// The kept record for a run naming `named` fields: the fields from there
// up are cleared, the rest are set by the caller.
inline void EditRunner::startRecord(int32_t named, int32_t messageNumber) {
    record_.messageNumber = messageNumber;
    record_.dateErrorKind = 0;
    for (int32_t k = named; k < recordFields_; ++k) record_.fields[std::size_t(k)] = 0;
    recordFields_ = named;
}

inline void EditRunner::copyNamedLocals(const EditEntry& edit, const EditSetRecord& set) {
    const int32_t named = edit.namedFields;
    record_.fields[0] = edit.firstNamedLocal;
    const int32_t* locals = set.fieldLocals.data() + edit.firstField;
    for (int32_t k = 1; k < named; ++k) record_.fields[std::size_t(k)] = locals[k];
}

// What runDecoded would have put in the record at the start of a lane run
// that left it to be filled when read: until then, nothing else writes the
// record (a run nested in it has its own), the entry's messageNumber,
// namedFields and firstNamedLocal change only at a run outside any run, and
// the set's fieldLocals only in nameFields, which a run nested in it reaches
// through runOne, which fills the record first.
void EditRunner::fillRecord(const EditEntry& edit) {
    const int32_t named = edit.namedFields;
    startRecord(named, edit.messageNumber);
    if (named > 0) copyNamedLocals(edit, *unfilledSet_);
}

// Local numbers of the fields an edit's message names, into its record.
// Fails (58) at the first field without one, after those before it.
inline void EditRunner::nameFields(EditSetRecord& set, const EditEntry& edit, int32_t named, MessageRecord& record) {
    const std::vector<int32_t>& locals = fieldLocalsOf(set, layouts_);
    for (int32_t k = 0; k < named; ++k) {
        const std::size_t at = std::size_t(edit.firstField + k);
        const int32_t local = at < locals.size() ? locals[at] : EditSetRecord::kNoLocal;
        if (local == EditSetRecord::kNoLocal) errors_.fail(58, "VRi_IntRunEdit");
        record.fields[std::size_t(k)] = local;
    }
}

// The run's outcome into the edit's run state and the run mark of row
// markRow (markRowOf); a failure (or a warning not suppressed) reports its
// message.
inline int32_t EditRunner::settle(EditEntry& edit, int32_t markRow, int32_t outcome, bool suppress,
                                  MessageRecord& record, int32_t failed) {
    if (outcome == 1) {
        edit.runState |= runstate::kPassed;
    } else if (outcome == 0) {
        edit.runState |= runstate::kFailed;
    } else if (outcome == 2) {
        edit.runState |= runstate::kWarning | (suppress ? runstate::kWarningSuppressed : 0);
    }
    unsigned char* mark = markRow >= 0 ? &layouts_.rows()[std::size_t(markRow)].runMarks : nullptr;
    if (outcome == 0 || (outcome == 2 && !suppress)) {
        if (mark != nullptr) *mark |= 2;
        ++failed;
        run_.fillRecord();
        reports_.VRi_ReportEditMessage(outcome, record);
    } else if (mark != nullptr) {
        *mark &= 1;
    }
    return failed;
}

// runEdit for decoded logic outside any run with no skip test asked: the
// same steps, with the kept record, for an edit planned by planPlainRun.
// `lane`: the batch loop's plain lane, which has stored the run set and the
// suppress switch (laneStored_) and runs only edits whose first statement
// is compiled.
[[gnu::always_inline]] inline int32_t EditRunner::runDecoded(int32_t setHandle, EditSetRecord& set, EditEntry& edit,
                                                             int32_t rules, int32_t failed, bool lane) {
    // (Outside any run, as runOne's test and the batch's lane make sure.)
    if (lane) unfilledSet_ = &set;
    Depth depth(depth_);
    KeptRecord kept(run_, &record_);
    return runPlanned(setHandle, set, edit, rules, failed, lane);
}

// runDecoded's run, its depth counted and its record made current by the
// caller.
[[gnu::always_inline]] inline int32_t EditRunner::runPlanned(int32_t setHandle, EditSetRecord& set, EditEntry& edit,
                                                             int32_t rules, int32_t failed, bool lane) {
    const int32_t named = edit.namedFields;
    try {
        // (The batch loop has made the edit current already.)
        const bool suppress = (rules & runflag::kSuppressWarnings) != 0;
        if (!lane) {
            run_.currentSet = setHandle;
            run_.suppressWarnings = suppress ? 1 : 0;
        }
        // The named fields' locals are checked in full once for each
        // field-table generation (the set's fieldLocals stay as they are
        // until it changes).
        const uint64_t generation = layouts_.generation();
        if (lane && edit.namedLocalsGeneration == generation) [[likely]] {
            // Most runs read no record: a lane edit leaves it to be filled
            // when read (fillRecord, from unfilledSet_).
            run_.unfilled = &edit;
        } else {
            run_.unfilled = nullptr;
            startRecord(named, edit.messageNumber);
            if (named > 0) {
                if (edit.namedLocalsGeneration == generation) [[likely]] {
                    // (Most edits name one field: it is kept in the entry.)
                    copyNamedLocals(edit, set);
                } else {
                    nameFields(set, edit, named, record_);
                    edit.firstNamedLocal = record_.fields[0];
                }
            }
            edit.namedLocalsGeneration = generation;
        }
        run_.currentEditName.borrow(edit.name);
        const int32_t outcome = lane ? interpreter_.VRi_interpret(*edit.plannedFor, *edit.firstStatement)
                                     : interpreter_.VRi_interpret(*edit.plannedFor, edit.firstStatement);
        return settle(edit, edit.markRow, outcome, suppress, record_, failed);
    } catch (...) {
        errors_.recordIfNone(53);
        throw EngineFailure("VRi_IntRunEdit");
    }
}

// What runDecoded takes from the edit's entry, worked out again when the
// logic is another; and for which batch runs runOne's tests, as they stand,
// send it there.
void EditRunner::planPlainRun(const EditSetRecord& set, EditEntry& edit) const {
    const DecodedLogic& logic = *edit.decoded;
    if (edit.plannedFor != &logic) {
        edit.firstStatement = Interpreter::firstStatement(logic);
        edit.markRow = markRowOf(set, edit);
        edit.plannedFor = &logic;
    }
    edit.namedFields = uint8_t(std::clamp(edit.fieldCount, 0, int32_t(MessageRecord::kFieldCount)));
    edit.plainKey = plainKeyOf(edit);
    // (Warnings suppressed by the edit's own option leave the lane: the
    // batch loop stores the switch of its run flags for every edit. So does
    // logic whose first statement is read from the tokens.)
    const bool noSkipOption = (edit.options & (runflag::kSkipEmpty | runflag::kSkipFailed)) == 0;
    edit.plainWith = (edit.options & runflag::kSuppressWarnings) != 0 || edit.firstStatement == nullptr ? 0
                     : edit.options == 0 ? plainlane::kWithoutSkipFlags | plainlane::kWithSkipFlags
                     : noSkipOption      ? plainlane::kWithoutSkipFlags
                                         : 0;
}

// runOne's tests passed when the edit was planned (its skip count was not
// negative, its options not kNotRun, its logic decoded), and the options,
// skip count and logic are as they were then; the invisible mark is looked
// at as runOne does.
[[gnu::always_inline]] inline bool EditRunner::runsPlainly(const EditEntry& edit, uint8_t lane) {
    return plainKeyOf(edit) == edit.plainKey && (edit.plainWith & lane) != 0 &&
           (edit.runState & runstate::kInvisible) == 0 && edit.decoded.get() == edit.plannedFor;
}

[[gnu::noinline]] int32_t EditRunner::runEdit(int32_t setHandle, EditSetRecord& set, EditEntry& edit, int32_t index,
                                              int32_t rules, int32_t failed) {
    const int32_t options = edit.options;
    Depth depth(depth_);
    // Preloaded logic (decoded, or kept as bytes) names the edit's fields
    // in its message; logic read at the run brings its own.
    const bool preloaded = edit.decoded != nullptr || edit.logic.has_value();
    const int32_t named = preloaded ? std::clamp(edit.fieldCount, 0, int32_t(MessageRecord::kFieldCount)) : 0;
    // A run inside a run (the messages callback may start one) gets a
    // record of its own; otherwise the kept one is cleared where it was
    // used, save the fields set below.
    std::unique_ptr<MessageRecord> nested;
    MessageRecord* recordAt = &record_;
    if (depth_ > 1) {
        recordAt = &nestedRecord(nested);
    } else {
        run_.unfilled = nullptr;
        startRecord(named, 0);
    }
    MessageRecord& record = *recordAt;
    try {
        CurrentRecord current(run_, &record);
        run_.currentSet = setHandle;
        run_.currentEditIndex = index;
        if ((rules & (runflag::kSkipEmpty | runflag::kSkipFailed)) != 0 && options != 0) {
            bool skipped = false;
            if ((rules & runflag::kSkipEmpty) != 0 && skippedForEmptyField(set, edit)) {
                edit.runState |= runstate::kSkippedEmpty;
                skipped = true;
            } else if ((rules & runflag::kSkipFailed) != 0 && skippedForFailedField(set, edit)) {
                edit.runState |= runstate::kSkippedFailed;
                skipped = true;
            }
            if (skipped) {
                ++edit.skipCount;
                return failed;
            }
        }
        const bool suppress = (rules & runflag::kSuppressWarnings) != 0;
        run_.suppressWarnings = suppress ? 1 : 0;

        int32_t outcome = 1;
        if (!preloaded) {
            if (&record == &record_) recordFields_ = MessageRecord::kFieldCount;
            texts_.VRi_ReadEdit(edit.recordPosition, &record.messageNumber);
            texts_.VRi_ReadEditMemo(record);
            outcome = interpret(texts_.logicBuffer());
        } else {
            record.messageNumber = edit.messageNumber;
            if (named > 0) nameFields(set, edit, named, record);
            // The set holds the name while the run goes on; the run takes
            // it as its own when it ends.
            run_.currentEditName.borrow(edit.name);
            outcome = edit.decoded ? interpreter_.VRi_interpret(*edit.decoded) : interpret(*edit.logic);
        }
        return settle(edit, markRowOf(set, edit), outcome, suppress, record, failed);
    } catch (...) {
        errors_.recordIfNone(53);
        throw EngineFailure("VRi_IntRunEdit");
    }
}

// The batch loop's way for an edit runsPlainly does not take.
[[gnu::noinline]] int32_t EditRunner::runOne(int32_t setHandle, EditSetRecord& set, int32_t index, int32_t runFlags,
                                             int32_t failed) {
    // What it and the runs it leads to store is theirs. (A run inside a lane
    // edit's run may work out the set's fieldLocals again: the edit's record
    // is filled before.)
    laneStored_ = 0;
    run_.fillRecord();
    EditEntry& edit = set.edits[std::size_t(index)];
    if (edit.skipCount < 0) return failed;
    const int32_t options = edit.options;
    if (options == runflag::kNotRun) {
        edit.runState &= runstate::kInvisible;
        return failed;
    }
    if ((edit.runState & runstate::kInvisible) != 0) return failed;
    const int32_t rules = runFlags | options;
    // Most runs: logic decoded at load, no run under way, no skip test.
    if (depth_ == 0 && edit.decoded != nullptr &&
        ((rules & (runflag::kSkipEmpty | runflag::kSkipFailed)) == 0 || options == 0)) {
        planPlainRun(set, edit);
        return runDecoded(setHandle, set, edit, rules, failed, false);
    }
    return runEdit(setHandle, set, edit, index, rules, failed);
}

int32_t EditRunner::VRi_IntRunEdit(int32_t setHandle, EditSetRecord& set, int32_t index, int32_t runFlags,
                                   int32_t failed) {
    return runOne(setHandle, set, index, runFlags, failed);
}

int32_t EditRunner::VRi_RunBatch(int32_t setHandle, int32_t runFlags, int32_t* count, char showEditName) {
    return guarded(errors_, 443, "VRi_RunBatch", [&]() -> int32_t {
        SettleName settle(run_);
        LaneStored stored(laneStored_);
        if (count != nullptr) *count = 0;
        messages_.VRi_ClearMessages();
        run_.lastRunSet = setHandle;
        EditSetRecord* set = sets_.find(setHandle);
        if (set == nullptr) return 307;
        set->runFlags = runFlags;
        set->runField = 0;
        int32_t failed = 0;
        // The runs under way and the run flags stay the same for the whole
        // loop (a run inside an edit ends before it does). A run nested in
        // a built-in's call starts the reader in full: not in the lane.
        const uint8_t batchLane = depth_ != 0 || interpreter_.builtinCallUnderWay() ? 0
                             : (runFlags & (runflag::kSkipEmpty | runflag::kSkipFailed)) != 0
                                 ? plainlane::kWithSkipFlags
                                 : plainlane::kWithoutSkipFlags;
        // Neither are the set's edits moved while it runs: a load of a set
        // known keeps them where they are.
        EditEntry* const end = set->edits.data() + set->edits.size();
        // Two copies of the loop: with the name messages and without.
        auto runEdits = [&](auto showsNames) {
            int32_t index = 0;
            // (The run stops when the failed count goes below 0: only runOne
            // could make it so, as the plain lane only counts up from 0.)
            for (EditEntry* edit = set->edits.data(); edit < end; ++edit, ++index) {
                run_.currentEditIndex = index;
                if constexpr (showsNames) {
                    messages_.VRi_AddMessage(showEditName + edit->name.substr(0, kMaxShownName),
                                             messagekind::kText, 0);
                    // The message's callback may have run other edits: this
                    // one is current again for its run, as runEdit makes it.
                    run_.currentEditIndex = index;
                }
                // The run set and suppress switch are stored for the first
                // edit of the lane, and again after anything else stored them.
                bool plain = runsPlainly(*edit, laneStored_);
                if (!plain && runsPlainly(*edit, batchLane)) {
                    run_.currentSet = setHandle;
                    run_.suppressWarnings = (runFlags & runflag::kSuppressWarnings) != 0 ? 1 : 0;
                    laneStored_ = batchLane;
                    plain = true;
                }
                if (plain) {
                    if constexpr (showsNames) {
                        failed = runDecoded(setHandle, *set, *edit, runFlags, failed, true);
                    } else {
                        // Between lane edits in a row nothing runs that
                        // could see the run depth or the current record:
                        // the row sets and clears them once. (A run inside
                        // an edit's run sets another record current, and
                        // clears it, only through runOne, which clears
                        // laneStored_: the row ends there.)
                        unfilledSet_ = set;
                        Depth depth(depth_);
                        KeptRecord kept(run_, &record_);
                        for (;;) {
                            failed = runPlanned(setHandle, *set, *edit, runFlags, failed, true);
                            if (edit + 1 == end || !runsPlainly(edit[1], laneStored_)) break;
                            ++edit;
                            run_.currentEditIndex = ++index;
                        }
                    }
                } else {
                    failed = runOne(setHandle, *set, index, runFlags, failed);
                    if (failed < 0) break;
                }
            }
        };
        if (showEditName != '\0')
            runEdits(std::true_type{});
        else
            runEdits(std::false_type{});
        if (count != nullptr) *count = messages_.VRi_MessageCount();
        return 0;
    });
}

int32_t EditRunner::VRi_RunSingle(int32_t setHandle, int32_t local, int32_t runFlags, int32_t* count) {
    return guarded(errors_, 445, "VRi_RunSingle", [&]() -> int32_t {
        SettleName settle(run_);
        if (count != nullptr) *count = 0;
        messages_.VRi_ClearMessages();
        run_.lastRunSet = setHandle;
        EditSetRecord* set = sets_.find(setHandle);
        if (set == nullptr) return 311;
        set->runFlags = runFlags;
        set->runField = local;
        int32_t row = fieldText_.VRi_FieldByLocalNum(local);
        if (row == -2) row = fieldText_.VRi_AnyFieldByLocalNum(local);
        if (row < 0) return 312;
        const int32_t number = layouts_.rows()[std::size_t(row)].localNumber;
        for (EditEntry& edit : set->edits) edit.runState &= runstate::kInvisible;
        layouts_.rows()[std::size_t(row)].runMarks = 1;
        auto usesField = [&](const EditEntry& edit, int32_t k) {
            const int32_t r = fieldRow(*set, edit, k);
            return r >= 0 && layouts_.rows()[std::size_t(r)].localNumber == number;
        };
        int32_t failed = 0;
        for (std::size_t i = 0; i < set->edits.size() && failed >= 0; ++i) {
            const EditEntry& edit = set->edits[i];
            if ((edit.options & runflag::kNotRun) != 0) continue;
            bool chosen = false;
            if ((runFlags & runflag::kAllEditsOfField) == 0) {
                chosen = edit.fieldCount == 1 && usesField(edit, 0);
            } else {
                for (int32_t k = 0; k < edit.fieldCount && !chosen; ++k) chosen = usesField(edit, k);
            }
            if (!chosen) continue;
            run_.currentEditIndex = int32_t(i);
            failed = VRi_IntRunEdit(setHandle, *set, int32_t(i), runFlags, failed);
        }
        if (count != nullptr) *count = messages_.VRi_MessageCount();
        return 0;
    });
}

int32_t EditRunner::VRi_RunEditByName(const char* name) {
    return guarded(errors_, 444, "VRi_RunEditByName", [&]() -> int32_t {
        std::string key = name != nullptr ? std::string(name).substr(0, 87) : std::string();
        for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
        const int64_t position = lookups_.VRi_RecordPosByKey(key, "_RE_CEDI.DBF.EDIT_NAME");
        if (position <= 0) return 1;
        MessageRecord record;
        texts_.VRi_ReadEdit(position, &record.messageNumber);
        texts_.VRi_ReadEditMemo(record);
        messages_.VRi_ClearMessages();
        laneStored_ = 0;
        run_.suppressWarnings = 0;
        const int32_t outcome = interpret(texts_.logicBuffer());
        if (outcome == 0 || outcome == 2) reports_.VRi_ReportEditMessage(outcome, record);
        return 0;
    });
}

}  // namespace vetra
