// Running edits: batch, single-field and by-name runs, the skip and
// suppress rules, run states, counts, messages and flags, with the logic
// preloaded and read from the metafile alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Description.h"
#include "EngineTestSupport.h"
#include "logic/UserHooks.h"
#include "store/MetaFile.h"

using namespace vetra;
using enginetest::TempDir;

namespace {

const char* const kRunCatalogue = R"DESC(
layout 1 MAIN
  field 10 C 1 1 Code
  field 20 C 2 1 Other
  field 485 C 3 1 Exempt
  field 30 C 4 2 Spare
layout 2 SWAP
  field 20 C 1 1 Other
  field 10 C 2 1 Code
table CODES.DBF
  column CODE C 1
  column LABEL C 10
  row A Alpha
  row B Beta
  index CODE CODE
message 1 "Code %V1 is not valid (%S1 at %C1)"
message 2 "Code %V1 is unusual"
message 3 "Code %V1 and other %V2 do not agree"
message 4 "Always"
message 5 "First %V1 (%F1), second %V2 (%F2)"
edit "Code valid" 1
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE")) return pass;
    return fail;
  end
edit "Code warning" 2
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE")) return pass;
    return 2;
  end
edit "Code and other" 3
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE") && lookup(#S"Other", "CODES.DBF.CODE")) return pass;
    return fail;
  end
edit "Code with exempt" 3
  logic
    if (0) { lookup(#S"Exempt", "CODES.DBF.CODE"); }
    if (lookup(#S"Code", "CODES.DBF.CODE")) return pass;
    return fail;
  end
edit "Other valid" 1
  logic
    if (lookup(#S"Other", "CODES.DBF.CODE")) return pass;
    return fail;
  end
edit "Always fails" 4
  logic
    return fail;
  end
edit "Warns by list" 4
  logic
    set_warning(4);
    return pass;
  end
edit "Code errors by list" 1
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE")) return pass;
    set_error(5);
    return fail;
  end
edit "Pair errors by list" 3
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE") && lookup(#S"Other", "CODES.DBF.CODE")) return pass;
    set_error(5);
    return fail;
  end
edit "No fields" 5
  logic
    if (0) { return pass; }
    set_error(5);
    return fail;
  end
edit "Other fails quietly" 1
  logic
    if (lookup(#S"Other", "CODES.DBF.CODE")) return pass;
    return fail;
  end
editset "RUN" "Code valid" "Code warning" "Code and other" "Code with exempt" "Other valid" "Always fails"
edit "Runs a hook" 5
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE")) return pass;
    return usr5(1);
  end
edit "Pair runs a hook" 5
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE") && lookup(#S"Other", "CODES.DBF.CODE")) return pass;
    return usr5(1);
  end
editset "HOOKED" "Pair errors by list" "Runs a hook"
editset "SWAPPED" "Pair runs a hook"
editset "PASSES" "Other valid"
editset "READS" "Code errors by list" "Pair errors by list" "No fields" "Other fails quietly" "Always fails" "Code valid"
editset "LANE" "Code valid" "Code warning" "Code and other" "Code with exempt" "Other valid" "Warns by list" "Always fails"
)DESC";

enum { kValid, kWarning, kPair, kExempt, kOther, kAlways };

std::vector<std::string>* received = nullptr;
void collect(int32_t userValue, const char* text) {
    if (received != nullptr) received->push_back(std::to_string(userValue) + ":" + text);
}

// preload 1 holds the logic in memory; 0 reads it from the metafile at each run.
class EditRuns : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        metabuild::Catalogue c = metabuild::parseDescription(kRunCatalogue);
        // 450 edits that always fail, to pass the message cap.
        metabuild::EditSetSpec many{"MANY", {}};
        for (int i = 1; i <= 450; ++i) {
            c.edits.push_back({"F" + std::to_string(i), 4, "return fail;", "", ""});
            many.edits.push_back("F" + std::to_string(i));
        }
        c.editSets.push_back(many);
        path = enginetest::writeMetafile(dir, c);
        mf = std::make_unique<TMetaFile>(path.c_str(), nullptr, nullptr, 0);
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(10, &record));
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(record, "MAIN", 0));
        int32_t status = -1;
        ASSERT_EQ(0, mf->editSets.VRi_LoadEditSet(&set, "RUN", &status, GetParam()));
        ASSERT_GT(set, 0);
        received = &texts;
    }
    void TearDown() override { received = nullptr; }

    void fill(const char* text) { ASSERT_EQ(0, mf->records.VRi_UpdateRecord(record, text)); }
    int32_t batch(int32_t flags) {
        int32_t count = -1;
        EXPECT_EQ(0, mf->VRi_RunBatch(set, flags, &count, 0, nullptr));
        return count;
    }
    int32_t single(int32_t local, int32_t flags) {
        int32_t count = -1;
        EXPECT_EQ(0, mf->VRi_RunSingle(set, local, flags, &count, 0, nullptr));
        return count;
    }
    EditEntry& edit(int index) { return mf->editSets.find(set)->edits[std::size_t(index)]; }
    std::string message(int32_t index, char* kind = nullptr) {
        char letter[2], text[256];
        EXPECT_EQ(0, mf->messages.VRi_GetMessageText(kind != nullptr ? kind : letter, index, text, 256));
        return text;
    }
    int32_t flag(int32_t n) {
        int32_t value = 0;
        mf->flags.VRi_CheckFlag(&value, n);
        return value;
    }

    TempDir dir;
    std::string path;
    std::unique_ptr<TMetaFile> mf;
    int32_t record = -1, set = 0;
    std::vector<std::string> texts;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Preload, EditRuns, ::testing::Values(1, 0));

TEST_P(EditRuns, ABatchRunsEveryEditAndReportsFailuresAndWarnings) {
    fill("XA");
    EXPECT_EQ(5, batch(0));
    char kind[2];
    EXPECT_EQ("Code X is not valid (Code at (1))", message(1, kind));
    EXPECT_STREQ("E", kind);
    EXPECT_EQ("Code X is unusual", message(2, kind));
    EXPECT_STREQ("W", kind);
    EXPECT_EQ("Code X and other A do not agree", message(3));
    // The exempt edit names field 485 first.
    EXPECT_EQ("Code <BLANK> and other X do not agree", message(4));
    EXPECT_EQ("Always", message(5));
    EXPECT_EQ(0, mf->messages.VRi_MessageEdit(1, nullptr));
    EXPECT_EQ(3, mf->messages.VRi_MessageEdit(4, nullptr));
    // Every report counts the flag of its message number.
    EXPECT_EQ(1, flag(1));
    EXPECT_EQ(1, flag(2));
    EXPECT_EQ(2, flag(3));
    EXPECT_EQ(1, flag(4));
    const uint8_t expected[] = {2, 4, 2, 2, 1, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], edit(i).runState) << "edit " << i;
    EXPECT_EQ(1, edit(kValid).errorCount);
    EXPECT_EQ(1, edit(kWarning).warningCount);
    int32_t flags = 0, field = 0;
    char name[51];
    int32_t count = 0;
    ASSERT_EQ(0, mf->queries.VRi_GetEditSetInfo(set, name, &count, &flags, &field));
    EXPECT_EQ(0, flags);
    EXPECT_EQ(0, field);
    // Run states add up over batch runs until the set is reloaded.
    fill("AX");
    EXPECT_EQ(3, batch(0));
    EXPECT_EQ(3, edit(kValid).runState);
    int32_t status = -1, again = 0;
    ASSERT_EQ(0, mf->editSets.VRi_LoadEditSet(&again, "RUN", &status, GetParam()));
    EXPECT_EQ(set, again);
    EXPECT_EQ(0, edit(kValid).runState);
    EXPECT_EQ(0, edit(kValid).errorCount);
}

// Preloaded edits name their fields in messages by the field-table rows the
// set was loaded with: once a layout is freed and another bound in its
// place, a run names the field that row holds now, not the one it held.
TEST_P(EditRuns, AMessageNamesTheFieldItsRowHoldsAfterTheLayoutChanged) {
    if (GetParam() != 1) GTEST_SKIP() << "logic read at each run names the fields of its own record";
    fill("XA");
    batch(0);
    EXPECT_EQ("Code X is not valid (Code at (1))", message(1));
    ASSERT_EQ(0, mf->layouts.VRi_FreeRecordLayout("MAIN"));
    ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(record, "SWAP", 0));
    // Code is X again, now in column 2; row 1 of the table holds Other.
    fill("AX");
    batch(0);
    EXPECT_EQ("Code A is not valid (Other at (1))", message(1));
}

namespace {

// What a batch run leaves that a caller can see: its messages (kind, edit,
// text), every edit's run state and counts, every field row's run mark.
std::vector<std::string> traceBatch(TMetaFile& mf, int32_t set, int32_t flags = 0,
                                    void (*callback)(int32_t, const char*) = nullptr) {
    int32_t count = -1;
    EXPECT_EQ(0, mf.VRi_RunBatch(set, flags, &count, 0, callback));
    std::vector<std::string> trace{"count " + std::to_string(count)};
    for (int32_t i = 1; i <= count; ++i) {
        char kind[2] = {}, text[256] = {};
        EXPECT_EQ(0, mf.messages.VRi_GetMessageText(kind, i, text, 256));
        trace.push_back(std::string(kind) + " " + std::to_string(mf.messages.VRi_MessageEdit(i, nullptr)) + " " +
                        text);
    }
    for (const EditEntry& e : mf.editSets.find(set)->edits)
        trace.push_back(e.name + " " + std::to_string(e.runState) + " " + std::to_string(e.errorCount) + " " +
                        std::to_string(e.warningCount) + " " + std::to_string(e.skipCount));
    for (const LayoutField& row : mf.layouts.rows()) trace.push_back("mark " + std::to_string(row.runMarks));
    return trace;
}

// A record of the MAIN layout and the edit set `name` loaded: where each
// run below starts.
void openRecordAndSet(TMetaFile& file, const char* name, int32_t preload, int32_t& record, int32_t& set) {
    int32_t status = -1;
    ASSERT_EQ(0, file.records.VRi_AllocRecord(10, &record));
    ASSERT_EQ(0, file.layouts.VRi_OptInitRecordLayout(record, "MAIN", 0));
    ASSERT_EQ(0, file.editSets.VRi_LoadEditSet(&set, name, &status, preload));
}

// Forgets what earlier runs worked out for each edit, as a fresh load would.
void forgetPlans(EditSetRecord& set) {
    for (EditEntry& e : set.edits) {
        e.plannedFor = nullptr;
        e.firstStatement = nullptr;
        e.markRow = -1;
        e.namedLocalsGeneration = UINT64_MAX;
        e.plainWith = 0;
    }
}

}  // namespace

// A run keeps, for each edit, what it worked out at the edit's first run
// (its run-mark row, that the fields its message names have local numbers).
// After the field table changes, a layout is bound again or the set is
// loaded again, a run must give what it gives with nothing kept.
TEST_P(EditRuns, WhatARunKeepsForAnEditGivesWhatWorkingItOutAgainGives) {
    struct Change {
        const char* name;
        const char* recordAfter;  // Code is X again wherever the layout puts it
        bool messagesChange;      // the run after it names other fields
        void (*apply)(TMetaFile& mf, int32_t record, int32_t& set, int32_t preload);
    };
    const Change changes[] = {
        {"another record bound, the field table grows", "XA", false,
         [](TMetaFile& mf, int32_t, int32_t&, int32_t) {
             int32_t other = -1;
             ASSERT_EQ(0, mf.records.VRi_AllocRecord(10, &other));
             ASSERT_EQ(0, mf.layouts.VRi_OptInitRecordLayout(other, "SWAP", 0));
         }},
        {"the layout freed and another bound in its place", "AX", true,
         [](TMetaFile& mf, int32_t record, int32_t&, int32_t) {
             ASSERT_EQ(0, mf.layouts.VRi_FreeRecordLayout("MAIN"));
             ASSERT_EQ(0, mf.layouts.VRi_OptInitRecordLayout(record, "SWAP", 0));
         }},
        {"the layout bound again and the set loaded again (its rows as they were)", "AX", true,
         [](TMetaFile& mf, int32_t record, int32_t& set, int32_t preload) {
             ASSERT_EQ(0, mf.layouts.VRi_FreeRecordLayout("MAIN"));
             ASSERT_EQ(0, mf.layouts.VRi_OptInitRecordLayout(record, "SWAP", 0));
             int32_t status = -1;
             ASSERT_EQ(0, mf.editSets.VRi_LoadEditSet(&set, "RUN", &status, preload));
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // [0] keeps what its runs worked out; [1] forgets it after the change.
        std::unique_ptr<TMetaFile> both[2];
        int32_t records[2] = {-1, -1}, sets[2] = {0, 0};
        std::vector<std::string> before[2], after[2];
        for (int m = 0; m < 2; ++m) {
            both[m] = std::make_unique<TMetaFile>(path.c_str(), nullptr, nullptr, 0);
            TMetaFile& file = *both[m];
            ASSERT_NO_FATAL_FAILURE(openRecordAndSet(file, "RUN", GetParam(), records[m], sets[m]));
            ASSERT_EQ(0, file.records.VRi_UpdateRecord(records[m], "XA"));
            before[m] = traceBatch(file, sets[m]);
            change.apply(file, records[m], sets[m], GetParam());
            if (m == 1) forgetPlans(*file.editSets.find(sets[m]));
            ASSERT_EQ(0, file.records.VRi_UpdateRecord(records[m], change.recordAfter));
            after[m] = traceBatch(file, sets[m]);
        }
        EXPECT_EQ(before[1], before[0]);
        EXPECT_EQ(after[1], after[0]);
        if (change.messagesChange && GetParam() == 1) {
            EXPECT_NE(before[0][1], after[0][1]);
        }
    }
}

namespace {

// The change the next test makes from the callback of a batch run: at the
// message of "Code valid", once.
void (*changeInRun)(TMetaFile& mf, int32_t set) = nullptr;
TMetaFile* changedEngine = nullptr;
int32_t changedSet = 0;
void changeAtCodeValidMessage(int32_t, const char* text) {
    if (changeInRun == nullptr || std::string(text).rfind("Code X is not valid", 0) != 0) return;
    auto change = changeInRun;
    changeInRun = nullptr;
    change(*changedEngine, changedSet);
}

void setOptions(TMetaFile& mf, int32_t set, int edit, int32_t options) {
    ASSERT_EQ(0, mf.queries.VRi_EditOptions(set, edit, &options));
}
void setFieldOptions(TMetaFile& mf, const char* field, int32_t options) {
    ASSERT_EQ(0, mf.fieldHandles.VRi_FieldOptions(mf.fieldHandles.VRi_FieldHandle(field, "S", ""), &options));
}

}  // namespace

// An edit that ran once is planned: later batch runs send it to the run of
// decoded logic after one test of the plan instead of every option test.
// After each change a caller can make, between runs or from the callback
// in a run, the run must give what it gives with every plan forgotten (the
// set's "Warns by list" shows the suppress switch a run leaves stored).
TEST_P(EditRuns, ThePlannedWayOfAnEditGivesWhatTheFullTestsGiveAfterEachChange) {
    using Apply = void (*)(TMetaFile& mf, int32_t set);
    struct Change {
        const char* name;
        const char* recordAfter;
        int32_t flags;        // of the run after the change
        bool duringRun;       // made from the callback, at the message of "Code valid"
        Apply apply;
    };
    const Change changes[] = {
        {"an edit made not to run", "XA", 0, false, [](TMetaFile& mf, int32_t set) { setOptions(mf, set, kValid, 8); }},
        {"an edit's warnings suppressed", "XA", 0, false,
         [](TMetaFile& mf, int32_t set) { setOptions(mf, set, kWarning, 0x80); }},
        {"an edit skipped when blank", "X ", 0, false,
         [](TMetaFile& mf, int32_t set) { setOptions(mf, set, kOther, 1); }},
        {"an edit never skipped, under skip flags", "X ", 1, false,
         [](TMetaFile& mf, int32_t set) { setOptions(mf, set, kPair, 0); }},
        {"a run skipping edits of blank fields", "X ", 1, false, [](TMetaFile&, int32_t) {}},
        {"a run skipping edits of failed fields", "XA", 2, false, [](TMetaFile&, int32_t) {}},
        {"a run suppressing warnings", "XA", 0x80, false, [](TMetaFile&, int32_t) {}},
        {"a field marked invisible", "XA", 0, false, [](TMetaFile& mf, int32_t) { setFieldOptions(mf, "Other", 8); }},
        {"the set loaded again, a field marked invisible", "XA", 0, false,
         [](TMetaFile& mf, int32_t) {
             setFieldOptions(mf, "Code", 8);
             int32_t again = 0, status = -1;
             ASSERT_EQ(0, mf.editSets.VRi_LoadEditSet(&again, "LANE", &status, 1));
         }},
        {"a later edit made not to run, in the run", "XA", 0, true,
         [](TMetaFile& mf, int32_t set) { setOptions(mf, set, kOther, 8); }},
        {"a later edit skipped when blank, in the run", "X ", 0, true,
         [](TMetaFile& mf, int32_t set) { setOptions(mf, set, kOther, 1); }},
        {"a later edit's field marked invisible, in the run", "XA", 0, true,
         [](TMetaFile& mf, int32_t) { setFieldOptions(mf, "Other", 8); }},
        {"a batch run inside the run", "XA", 0, true,
         [](TMetaFile& mf, int32_t set) {
             setOptions(mf, set, kWarning, 0x80);
             int32_t count = 0;
             mf.runner.VRi_RunBatch(set, 1, &count, 0);
         }},
        {"a batch run suppressing warnings inside the run", "XA", 0, true,
         [](TMetaFile& mf, int32_t set) {
             int32_t count = 0;
             mf.runner.VRi_RunBatch(set, 0x80, &count, 0);
         }},
        {"a run by name inside a run suppressing warnings", "XA", 0x80, true,
         [](TMetaFile& mf, int32_t) { mf.runner.VRi_RunEditByName("Code warning"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // [0] keeps its plans; [1] forgets them before the run after the
        // change; [2] keeps them, makes no change and runs with no flags.
        std::vector<std::string> after[3];
        for (int m = 0; m < 3; ++m) {
            TMetaFile file(path.c_str(), nullptr, nullptr, 0);
            int32_t fileRecord = -1, fileSet = 0;
            ASSERT_NO_FATAL_FAILURE(openRecordAndSet(file, "LANE", GetParam(), fileRecord, fileSet));
            ASSERT_EQ(0, file.records.VRi_UpdateRecord(fileRecord, "XA"));
            traceBatch(file, fileSet);
            if (m != 2 && !change.duringRun) change.apply(file, fileSet);
            if (m == 1) forgetPlans(*file.editSets.find(fileSet));
            ASSERT_EQ(0, file.records.VRi_UpdateRecord(fileRecord, change.recordAfter));
            changeInRun = m != 2 && change.duringRun ? change.apply : nullptr;
            changedEngine = &file;
            changedSet = fileSet;
            after[m] = traceBatch(file, fileSet, m != 2 ? change.flags : 0, &changeAtCodeValidMessage);
            EXPECT_EQ(nullptr, changeInRun);
            changeInRun = nullptr;
            changedEngine = nullptr;
        }
        EXPECT_EQ(after[1], after[0]);
        EXPECT_NE(after[2], after[0]);
    }
}

namespace {

// The callback of the next test: at the report of "Code errors by list",
// once, a batch run of the set or a run of the edits of field Code inside
// the run (their edits have records of their own, and the one of the edit
// under way is no longer current when they end).
TMetaFile* readsEngine = nullptr;
int32_t readsSet = 0;
bool readsSingle = false;
void runSetAtCodeErrorsMessage(int32_t, const char* text) {
    if (readsEngine == nullptr || std::string(text) != "Code X is not valid (Code at (1))") return;
    TMetaFile& mf = *readsEngine;
    readsEngine = nullptr;
    int32_t count = 0;
    if (readsSingle)
        mf.runner.VRi_RunSingle(readsSet, 10, 0, &count);
    else
        mf.runner.VRi_RunBatch(readsSet, 0, &count, 0);
}

}  // namespace

// Most batch runs leave an edit's message record to be filled when a
// message reads it (set_error in the run, the edit's own report): each
// message must name what filling the record at the start of the run gives,
// after edits naming two fields, one field or none, and with a run inside
// the run (of the set, or of one field's edits). After the run no record is
// current: an edit run by name reads an empty one.
TEST_P(EditRuns, ARecordFilledWhenReadGivesWhatFillingItAtTheStartGives) {
    enum Inside { kNothing, kBatch, kSingle };
    for (const Inside inside : {kNothing, kBatch, kSingle}) {
        SCOPED_TRACE(inside == kNothing ? "alone" : inside == kBatch ? "a batch run inside" : "a single run inside");
        // [0] keeps its plans from the first run; [1] forgets them.
        std::vector<std::string> after[2];
        for (int m = 0; m < 2; ++m) {
            TMetaFile file(path.c_str(), nullptr, nullptr, 0);
            int32_t fileRecord = -1, fileSet = 0;
            ASSERT_NO_FATAL_FAILURE(openRecordAndSet(file, "READS", GetParam(), fileRecord, fileSet));
            ASSERT_EQ(0, file.records.VRi_UpdateRecord(fileRecord, "AA"));
            traceBatch(file, fileSet);
            if (m == 1) forgetPlans(*file.editSets.find(fileSet));
            ASSERT_EQ(0, file.records.VRi_UpdateRecord(fileRecord, "XZ"));
            readsEngine = inside != kNothing ? &file : nullptr;
            readsSet = fileSet;
            readsSingle = inside == kSingle;
            after[m] = traceBatch(file, fileSet, 0, &runSetAtCodeErrorsMessage);
            EXPECT_EQ(nullptr, readsEngine);
            readsEngine = nullptr;
            ASSERT_EQ(0, file.runner.VRi_RunEditByName("No fields"));
            for (int32_t i = 1; i <= file.messages.VRi_MessageCount(); ++i) {
                char kind[2] = {}, text[256] = {};
                EXPECT_EQ(0, file.messages.VRi_GetMessageText(kind, i, text, 256));
                after[m].push_back(std::string("by name ") + kind + " " + text);
            }
        }
        EXPECT_EQ(after[1], after[0]);
        // The messages that read the record, as the edits name their fields.
        const std::vector<std::string> expected = {
            "E 0 First X (Code), second <BLANK> ()",  "E 0 Code X is not valid (Code at (1))",
            "E 1 First X (Code), second Z (Other)",   "E 1 Code X and other Z do not agree",
            "E 2 First <BLANK> (), second <BLANK> ()", "E 2 First <BLANK> (), second <BLANK> ()",
            "E 3 Code Z is not valid (Other at (2))",
        };
        ASSERT_GT(after[0].size(), expected.size());
        // (A run of one field's edits clears the messages before it and adds its own.)
        if (inside != kSingle) {
            EXPECT_EQ(expected, std::vector<std::string>(after[0].begin() + 1, after[0].begin() + 1 + long(expected.size())));
        }
        EXPECT_NE(after[0].end(), std::find(after[0].begin(), after[0].end(), expected[2]));
        EXPECT_EQ("by name E First <BLANK> (), second <BLANK> ()", after[0].back());
    }
}

// A batch run inside an edit's run that no message started (the caller's
// usr5 hook runs one whose edits pass) leaves the edit's record to be
// filled from its edit: its report names its own field, not the two of the
// edit before it.
TEST_P(EditRuns, ABatchRunInsideAHookLeavesTheRunningEditsRecordToItsEdit) {
    std::vector<std::string> after[2];
    for (int m = 0; m < 2; ++m) {
        TMetaFile file(path.c_str(), nullptr, nullptr, 0);
        int32_t fileRecord = -1, fileSet = 0;
        ASSERT_NO_FATAL_FAILURE(openRecordAndSet(file, "HOOKED", GetParam(), fileRecord, fileSet));
        int32_t passes = 0, status = -1;
        ASSERT_EQ(0, file.editSets.VRi_LoadEditSet(&passes, "PASSES", &status, GetParam()));
        int hooked = 0;
        file.hooks.fillEmpty(4, [&](const UserHooks::Arguments&) {
            ++hooked;
            int32_t count = -1;
            EXPECT_EQ(0, file.runner.VRi_RunBatch(passes, 0, &count, 0));
            EXPECT_EQ(0, count);
            return 0;
        });
        ASSERT_EQ(0, file.records.VRi_UpdateRecord(fileRecord, "XA"));
        traceBatch(file, fileSet);
        if (m == 1) forgetPlans(*file.editSets.find(fileSet));
        after[m] = traceBatch(file, fileSet);
        EXPECT_EQ(2, hooked);
    }
    EXPECT_EQ(after[1], after[0]);
    // The inner run cleared the messages before it and made its own edit
    // current: the report is the one message left.
    const std::vector<std::string> expected = {"count 1", "E 0 First X (Code), second <BLANK> ()"};
    ASSERT_GT(after[0].size(), expected.size());
    EXPECT_EQ(expected, std::vector<std::string>(after[0].begin(), after[0].begin() + long(expected.size())));
}

// An edit naming two fields, planned (its record left to be filled),
// reports what it reports with its plan forgotten when its usr5 hook binds
// another layout in the place of the record's and runs the set inside the
// run, which works the set's locals out again: the record holds the locals
// its run started with.
TEST_P(EditRuns, AnEditNamingTwoFieldsReportsAsUnplannedWhenItsHookBindsAnotherLayout) {
    std::vector<std::string> after[2];
    for (int m = 0; m < 2; ++m) {
        TMetaFile file(path.c_str(), nullptr, nullptr, 0);
        int32_t fileRecord = -1, fileSet = 0;
        ASSERT_NO_FATAL_FAILURE(openRecordAndSet(file, "SWAPPED", GetParam(), fileRecord, fileSet));
        ASSERT_EQ(0, file.records.VRi_UpdateRecord(fileRecord, "XA"));
        int hooked = -1;  // from the second run on
        file.hooks.fillEmpty(4, [&](const UserHooks::Arguments&) {
            if (hooked >= 0 && hooked++ == 0) {
                EXPECT_EQ(0, file.layouts.VRi_FreeRecordLayout("MAIN"));
                EXPECT_EQ(0, file.layouts.VRi_OptInitRecordLayout(fileRecord, "SWAP", 0));
                int32_t count = -1;
                EXPECT_EQ(0, file.runner.VRi_RunBatch(fileSet, 0, &count, 0));
            }
            return 0;
        });
        traceBatch(file, fileSet);
        if (m == 1) forgetPlans(*file.editSets.find(fileSet));
        hooked = 0;
        after[m] = traceBatch(file, fileSet);
        EXPECT_EQ(2, hooked);
    }
    EXPECT_EQ(after[1], after[0]);
    // The run inside cleared the messages before it: its report (preloaded,
    // the set's rows that now hold the other fields; read at the run, the
    // fields by their numbers), then the edit's own (the fields it named at
    // its start), with the values the other layout gives.
    const std::vector<std::string> expected = {
        "count 2", GetParam() == 1 ? "E 0 First X (Other), second A (Code)" : "E 0 First A (Code), second X (Other)",
        "E 0 First A (Code), second X (Other)"};
    ASSERT_GT(after[0].size(), expected.size());
    EXPECT_EQ(expected, std::vector<std::string>(after[0].begin(), after[0].begin() + long(expected.size())));
}

// A field's skip option (8) holds across a reload of the set: the batch run
// after it skips the same edits as the one before it.
TEST_P(EditRuns, AFieldsSkipOptionHoldsAcrossAReloadOfTheSet) {
    fill("XA");
    const int32_t skip = 8;
    ASSERT_EQ(0, mf->fieldHandles.VRi_FieldOptions(mf->fieldHandles.VRi_FieldHandle("Code", "S", ""), &skip));
    EXPECT_EQ(1, batch(0));  // only "Always fails": every other failing edit names Code
    EXPECT_EQ("Always", message(1));
    int32_t status = -1, again = 0;
    ASSERT_EQ(0, mf->editSets.VRi_LoadEditSet(&again, "RUN", &status, GetParam()));
    EXPECT_EQ(set, again);
    EXPECT_EQ(8, edit(kValid).runState);
    EXPECT_EQ(1, batch(0));
    EXPECT_EQ("Always", message(1));
    const int32_t none = 0;
    ASSERT_EQ(0, mf->fieldHandles.VRi_FieldOptions(mf->fieldHandles.VRi_FieldHandle("Code", "S", ""), &none));
    EXPECT_EQ(5, batch(0));
}

TEST_P(EditRuns, TheShowEditNameCharacterAddsAMessageBeforeEachEdit) {
    fill("AA");
    mf->VRi_SetShowEditName('*');
    EXPECT_EQ(7, batch(0));
    char kind[2];
    EXPECT_EQ("*Code valid", message(1, kind));
    EXPECT_STREQ("M", kind);
    EXPECT_EQ("*Always fails", message(6));
    EXPECT_EQ("Always", message(7));
}

// The caller's function of the next test: on the name message of "Always
// fails" it runs the edits of field Code (local 10) inside the batch run.
TMetaFile* nestedEngine = nullptr;
int32_t nestedSet = 0;
int nestedRuns = 0;
void runCodeEditsBeforeAlwaysFails(int32_t, const char* text) {
    if (nestedEngine == nullptr || std::string(text) != "*Always fails") return;
    ++nestedRuns;
    int32_t count = 0;
    nestedEngine->runner.VRi_RunSingle(nestedSet, 10, 0, &count);
}

// A run started by the callback of an edit's name message makes its own
// edits current; the edit named runs as the current one all the same, and
// its report counts to it.
TEST_P(EditRuns, AnEditNamedByAMessageIsCurrentForItsRunAfterTheCallbackRanOthers) {
    fill("XA");
    mf->VRi_SetShowEditName('*');
    nestedEngine = mf.get();
    nestedSet = set;
    nestedRuns = 0;
    int32_t count = -1;
    const int32_t result = mf->VRi_RunBatch(set, 0, &count, 0, &runCodeEditsBeforeAlwaysFails);
    nestedEngine = nullptr;
    ASSERT_EQ(0, result);
    EXPECT_EQ(1, nestedRuns);
    ASSERT_GT(count, 0);
    EXPECT_EQ("Always", message(count));
    EXPECT_EQ(int32_t(kAlways), mf->messages.VRi_MessageEdit(count, nullptr));
    EXPECT_EQ(1, edit(kAlways).errorCount);
    EXPECT_EQ(2, edit(kValid).errorCount);  // once in the batch, once in the run inside it
    EXPECT_EQ(mf->run.currentEditIndex, int32_t(kAlways));
}

TEST_P(EditRuns, EmptyFieldsSkipEditsUnlessExemptInAMultiFieldEdit) {
    fill("   ");
    EXPECT_EQ(1, batch(1));  // only "Always fails", which has no field
    EXPECT_EQ(0x10, edit(kValid).runState);
    EXPECT_EQ(1, edit(kValid).skipCount);
    EXPECT_EQ(0x10, edit(kPair).runState);
    EXPECT_EQ(0x10, edit(kExempt).runState);  // its Code is blank
    fill("A  ");
    EXPECT_EQ(1, batch(1));
    EXPECT_EQ(0x10 | 0x01, edit(kExempt).runState);  // its blank field 485 does not skip it
    EXPECT_EQ(0x10, edit(kPair).runState);            // its Other is blank
    EXPECT_EQ(2, edit(kPair).skipCount);
}

TEST_P(EditRuns, ASingleFieldRunTakesTheEditsOfThatFieldOnly) {
    fill("XA");
    EXPECT_EQ(2, single(10, 0));  // "Code valid" and "Code warning"
    EXPECT_EQ(0, edit(kPair).runState);
    EXPECT_EQ(4, single(10, 4));  // also the two-field edits
    EXPECT_EQ(2, edit(kPair).runState);
    int32_t flags = 0, field = 0, count = 0;
    char name[51];
    mf->queries.VRi_GetEditSetInfo(set, name, &count, &flags, &field);
    EXPECT_EQ(4, flags);
    EXPECT_EQ(10, field);
    int32_t out = -1;
    EXPECT_EQ(312, mf->VRi_RunSingle(set, 999, 0, &out, 0, nullptr));
    EXPECT_EQ(0, out);
    EXPECT_EQ(311, mf->VRi_RunSingle(set + 1000, 10, 0, &out, 0, nullptr));
}

TEST_P(EditRuns, AFieldThatFailedAOneFieldEditSkipsMultiFieldEdits) {
    fill("XA");
    single(10, 0);
    EXPECT_NE(0, mf->layouts.rows()[std::size_t(mf->fieldText.VRi_FieldByLocalNum(10))].runMarks & 2);
    batch(2);
    EXPECT_EQ(0x20, edit(kPair).runState);
    EXPECT_EQ(1, edit(kPair).skipCount);
    EXPECT_EQ(2, edit(kValid).runState);  // one-field edits are never skipped for it
    // A pass clears the mark again.
    fill("AA");
    single(10, 0);
    batch(2);
    EXPECT_EQ(1, edit(kPair).runState);
}

TEST_P(EditRuns, OptionWordsChangeWhatRuns) {
    fill("X ");
    edit(kValid).options = 8;  // not run
    edit(kWarning).options = 0x80;
    edit(kPair).options = 0;   // never skipped, whatever the run flags
    edit(kOther).options = 1;  // skipped when blank, whatever the run flags
    EXPECT_EQ(3, batch(0));    // the pair, the exempt edit and "Always fails"
    EXPECT_EQ(0, edit(kValid).runState);
    EXPECT_EQ(4 | 0x40, edit(kWarning).runState);  // suppressed: no message, not failed
    EXPECT_EQ(0, edit(kWarning).warningCount);
    EXPECT_EQ(2, edit(kPair).runState);
    EXPECT_EQ(0x10, edit(kOther).runState);
    EXPECT_EQ(3, batch(1));
    EXPECT_EQ(2, edit(kPair).runState);
}

TEST_P(EditRuns, SuppressedWarningsAddNoMessage) {
    fill("XA");
    EXPECT_EQ(4, batch(0x80));
    EXPECT_EQ(4 | 0x40, edit(kWarning).runState);
    EXPECT_EQ(0, flag(2));
}

TEST_P(EditRuns, AFieldMarkedInvisibleKeepsItsEditsFromRunning) {
    fill("XA");
    int32_t invisible = 8;
    mf->fieldHandles.VRi_FieldOptions(mf->fieldHandles.VRi_FieldHandle("Other", "S", ""), &invisible);
    EXPECT_EQ(4, batch(0));
    EXPECT_EQ(8, edit(kPair).runState);
    EXPECT_EQ(8, edit(kOther).runState);
    single(10, 4);
    EXPECT_EQ(8, edit(kPair).runState);
}

TEST_P(EditRuns, AFieldMarkedInvisibleStaysSoWhenItsSetIsLoadedAgain) {
    fill("XA");
    int32_t invisible = 8;
    mf->fieldHandles.VRi_FieldOptions(mf->fieldHandles.VRi_FieldHandle("Other", "S", ""), &invisible);
    EXPECT_EQ(4, batch(0));
    int32_t again = 0, status = -1;
    ASSERT_EQ(0, mf->editSets.VRi_LoadEditSet(&again, "RUN", &status, GetParam()));
    ASSERT_EQ(set, again);
    EXPECT_EQ(8, edit(kPair).runState);
    EXPECT_EQ(0, edit(kValid).runState);  // the last run's marks are gone
    EXPECT_EQ(4, batch(0));               // the pair would fail on "X" if it ran
    EXPECT_EQ(8, edit(kOther).runState);
    int32_t none = 0;
    mf->fieldHandles.VRi_FieldOptions(mf->fieldHandles.VRi_FieldHandle("Other", "S", ""), &none);
    ASSERT_EQ(0, mf->editSets.VRi_LoadEditSet(&again, "RUN", &status, GetParam()));
    EXPECT_EQ(5, batch(0));
}

TEST_P(EditRuns, TheMessageCapDoesNotStopTheRun) {
    int32_t many = 0, status = -1;
    ASSERT_EQ(0, mf->editSets.VRi_LoadEditSet(&many, "MANY", &status, GetParam()));
    int32_t count = 0;
    ASSERT_EQ(0, mf->VRi_RunBatch(many, 0, &count, 0, nullptr));
    EXPECT_EQ(450, count);
    const EditSetRecord* record = mf->editSets.find(many);
    EXPECT_EQ(2, record->edits[449].runState);
    EXPECT_EQ(1, record->edits[398].errorCount);
    EXPECT_EQ(0, record->edits[449].errorCount);  // counted in the run, not for the edit
    EXPECT_EQ(450, flag(4));
}

// Past the list's places a message's text is still handed to the caller's
// function, built as for a kept one; without a function nothing reads it.
TEST_P(EditRuns, TextsPastTheCapReachTheCallersFunction) {
    int32_t many = 0, status = -1, count = 0;
    ASSERT_EQ(0, mf->editSets.VRi_LoadEditSet(&many, "MANY", &status, GetParam()));
    ASSERT_EQ(0, mf->VRi_RunBatch(many, 0, &count, 5, &collect));
    EXPECT_EQ(450, count);
    ASSERT_EQ(450u, texts.size());
    EXPECT_EQ("5:Always", texts[398]);
    EXPECT_EQ("5:Edit Engine Message: MAXIMUM OF 399 ERRORS PER RECORD EXCEEDED.", texts[399]);
    EXPECT_EQ("5:Always", texts[400]);
    EXPECT_EQ("5:Always", texts[449]);
    ASSERT_EQ(0, mf->VRi_RunBatch(many, 0, &count, 0, nullptr));
    EXPECT_EQ(450, count);
    EXPECT_EQ(450u, texts.size());
    EXPECT_EQ("Always", message(399));
    EXPECT_EQ(900, flag(4));  // both runs counted every report
}

TEST_P(EditRuns, TheCallbackOfARunReplacesTheStoredOneForThatRunOnly) {
    fill("AA");
    int32_t count = 0;
    ASSERT_EQ(0, mf->VRi_RunBatch(set, 0, &count, 5, &collect));
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("5:Always", texts[0]);
    EXPECT_EQ(nullptr, mf->callback());
    EXPECT_EQ(0, mf->callbackUserValue());
    ASSERT_EQ(0, mf->VRi_RunBatch(set, 0, &count, 0, nullptr));
    EXPECT_EQ(1u, texts.size());
}

TEST_P(EditRuns, ByNameAnEditRunsOutsideItsSet) {
    fill("AA");
    batch(0);
    ASSERT_EQ(1, mf->messages.VRi_MessageCount());
    EXPECT_EQ(1, mf->VRi_RunEditByName("no such edit", 0, nullptr));
    EXPECT_EQ(1, mf->messages.VRi_MessageCount());
    fill("XA");
    EXPECT_EQ(0, mf->VRi_RunEditByName("code valid", 0, nullptr));
    ASSERT_EQ(1, mf->messages.VRi_MessageCount());
    EXPECT_EQ("Code X is not valid (Code at (1))", message(1));
    // Its error counts for the edit run last; run states stay as they were.
    EXPECT_EQ(2, edit(kAlways).errorCount);
    EXPECT_EQ(1, edit(kValid).runState);
}

TEST_P(EditRuns, ABatchOnAHandleThatIsNoSetAnswers307) {
    fill("XA");
    batch(0);
    int32_t count = -1;
    EXPECT_EQ(307, mf->VRi_RunBatch(set + 1000, 0, &count, 0, nullptr));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, mf->messages.VRi_MessageCount());
    EXPECT_EQ(0, mf->errors.last());
}

// Edits of a run share each field's read: a field one edit writes is read
// anew by the edits after it, and the next record's run reads every field
// anew, whichever way the record was filled.
TEST(SharedFieldReads, AFieldWrittenByOneEditIsReadAnewByTheNext) {
    const char* const catalogue = R"DESC(
layout 1 MAIN
  field 10 C 1 1 Code
  field 20 C 2 1 Other
table CODES.DBF
  column CODE C 1
  column LABEL C 10
  row A Alpha
  row B Beta
  index CODE CODE
message 1 "Code %V1 is wrong"
edit "Reads A" 1
  logic
    if (inlist(#S"Code", "A") && strlen(#S"Code") == 1 && !empty(#S"Other")) return pass;
    return fail;
  end
edit "Writes B" 1
  logic
    putfield(#S"Code", "B");
    return pass;
  end
edit "Reads B" 1
  logic
    if (inlist(#S"Code", "B") && strcmp(#S"Code", "B") == 0 && match(#S"Code", "B")) return pass;
    return fail;
  end
edit "Looks up B" 1
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE") && !inlist(#S"Code", "A")) return pass;
    return fail;
  end
edit "Copies Other" 1
  logic
    copyrecord("MAIN", "MAIN");
    putfield(#S"Other", #S"Code");
    if (inlist(#S"Other", "B") && empty(#S"Other") == 0) return pass;
    return fail;
  end
editset "WRITE" "Reads A" "Writes B" "Reads B" "Looks up B" "Copies Other"
)DESC";
    TempDir dir;
    const std::string path = enginetest::writeMetafile(dir, metabuild::parseDescription(catalogue));
    TMetaFile mf(path.c_str(), nullptr, nullptr, 0);
    int32_t record = -1, set = 0, status = -1;
    ASSERT_EQ(0, mf.records.VRi_AllocRecord(2, &record));
    ASSERT_EQ(0, mf.layouts.VRi_OptInitRecordLayout(record, "MAIN", 0));
    ASSERT_EQ(0, mf.editSets.VRi_LoadEditSet(&set, "WRITE", &status, 1));
    for (int round = 0; round < 3; ++round) {
        // Filled whole, then in part, then field by field through the writer.
        if (round == 0) {
            ASSERT_EQ(0, mf.records.VRi_UpdateRecord(record, "AX"));
        }
        if (round == 1) {
            ASSERT_EQ(0, mf.records.VRi_UpdateRecordEx(record, "A", 1, 1));
        }
        if (round == 2) {
            ASSERT_EQ(0, mf.fieldWriter.VRi_UpdateField(mf.fieldText.VRi_FieldByLocalNum(10), "A", nullptr));
        }
        int32_t count = -1;
        ASSERT_EQ(0, mf.VRi_RunBatch(set, 0, &count, 0, nullptr));
        EXPECT_EQ(0, count) << "round " << round;
        char bytes[3] = {};
        ASSERT_EQ(0, mf.records.VRi_RetrieveRecord(record, bytes));
        EXPECT_STREQ("BB", bytes) << "round " << round;
    }
}

namespace {

// The caller's function changes the record while a message is reported:
// through the record export, or in the record's memory itself.
TMetaFile* rewriting = nullptr;
int32_t rewrittenRecord = -1;
bool rewriteInMemory = false;
void rewriteToB(int32_t, const char*) {
    if (rewriteInMemory) {
        rewriting->layouts.fieldAddress(rewriting->fieldText.VRi_FieldByLocalNum(10))[0] = 'B';
    } else {
        rewriting->records.VRi_UpdateRecordEx(rewrittenRecord, "B", 1, 1);
    }
}

}  // namespace

// Edits after a reported message read what the caller's function left in
// the record; without a function the run's reads stay shared and the
// results are the same as field by field.
TEST(SharedFieldReads, EditsAfterAMessageSeeWhatTheCallersFunctionWrote) {
    const char* const catalogue = R"DESC(
layout 1 MAIN
  field 10 C 1 1 Code
  field 20 C 2 1 Other
message 1 "Code %V1 is A"
edit "Fails on A" 1
  logic
    if (inlist(#S"Code", "A") && empty(#S"Other")) return fail;
    return pass;
  end
edit "Passes on B" 1
  logic
    if (inlist(#S"Code", "B") && strcmp(#S"Code", "B") == 0) return pass;
    return fail;
  end
editset "REWRITE" "Fails on A" "Passes on B"
)DESC";
    TempDir dir;
    const std::string path = enginetest::writeMetafile(dir, metabuild::parseDescription(catalogue));
    TMetaFile mf(path.c_str(), nullptr, nullptr, 0);
    int32_t set = 0, status = -1;
    ASSERT_EQ(0, mf.records.VRi_AllocRecord(2, &rewrittenRecord));
    ASSERT_EQ(0, mf.layouts.VRi_OptInitRecordLayout(rewrittenRecord, "MAIN", 0));
    ASSERT_EQ(0, mf.editSets.VRi_LoadEditSet(&set, "REWRITE", &status, 1));
    rewriting = &mf;
    struct Case {
        MessagesCallback callback;
        bool inMemory;
        int32_t messages;  // the second edit fails unless it sees "B"
    };
    const Case cases[] = {{nullptr, false, 2}, {&rewriteToB, false, 1}, {&rewriteToB, true, 1}, {nullptr, false, 2}};
    for (const Case& c : cases) {
        rewriteInMemory = c.inMemory;
        ASSERT_EQ(0, mf.records.VRi_UpdateRecord(rewrittenRecord, "A "));
        int32_t count = -1;
        ASSERT_EQ(0, mf.VRi_RunBatch(set, 0, &count, 3, c.callback));
        EXPECT_EQ(c.messages, count) << "callback " << (c.callback != nullptr) << " in memory " << c.inMemory;
    }
    rewriting = nullptr;
}

// Record after record a run takes again what the run before it kept: the
// message texts reuse the list's room, which does not grow, and take no
// memory handle.
TEST_P(EditRuns, RecordAfterRecordTheMessagesReuseTheirRoom) {
    fill("XA");
    const int32_t count = batch(0);
    ASSERT_GT(count, 1);
    std::vector<std::string> texts;
    for (int32_t i = 1; i <= count; ++i) texts.push_back(mf->messages.text(i));
    // The room grows to the texts of the record with the most to say.
    fill("XX");
    batch(0);
    const std::size_t room = mf->messages.textRoom();
    const uint32_t capacity = mf->memory.capacity(), highest = mf->memory.highestInUse();
    for (int round = 0; round < 50; ++round) {
        fill(round % 2 == 0 ? "AA" : "XX");
        batch(0);
    }
    fill("XA");
    ASSERT_EQ(count, batch(0));
    for (int32_t i = 1; i <= count; ++i) EXPECT_EQ(texts[std::size_t(i - 1)], mf->messages.text(i));
    EXPECT_EQ(room, mf->messages.textRoom());
    EXPECT_EQ(capacity, mf->memory.capacity());
    EXPECT_EQ(highest, mf->memory.highestInUse());
}

namespace {

const char* const kNamesCatalogue = R"DESC(
layout 1 MAIN
  field 10 C 1 1 Code
  field 20 C 2 1 Other
message 1 "%E: %V1"
edit "First" 1
  logic
    save_text("note");
    if (inlist(#S"Code", "A")) return pass;
    return fail;
  end
edit "Second" 1
  logic
    if (inlist(#S"Other", "A")) return pass;
    return fail;
  end
edit "Last passes" 1
  logic
    return pass;
  end
edit "Inner" 1
  logic
    if (inlist(#S"Other", "Q") && inlist(#S"Code", "Q")) return pass;
    return fail;
  end
editset "OUTER" "First" "Second" "Last passes"
editset "INNER" "Inner"
)DESC";

// The caller's function of the test below: it keeps every text and, on the
// first one, runs another set from inside the run.
struct InnerRun {
    TMetaFile* mf = nullptr;
    int32_t set = 0;
    bool ran = false;
    std::vector<std::string> texts;
};
InnerRun* innerRun = nullptr;
void runInnerSetOnce(int32_t, const char* text) {
    innerRun->texts.push_back(text);
    if (innerRun->ran) return;
    innerRun->ran = true;
    int32_t count = 0;
    EXPECT_EQ(0, innerRun->mf->VRi_RunBatch(innerRun->set, 0, &count, 0, nullptr));
}

}  // namespace

// %E shows the name read last: the running edit's, or after a run the last
// edit's, also once its set is gone. A run that the caller's function starts
// inside an edit has a message record of its own: the outer edit's message
// still shows its own field.
TEST(EditNames, TheNameReadLastOutlivesTheRunAndARunInsideARunKeepsItsOwnRecord) {
    TempDir dir;
    const std::string path = enginetest::writeMetafile(dir, metabuild::parseDescription(kNamesCatalogue));
    for (int32_t preload : {1, 0}) {
        TMetaFile mf(path.c_str(), nullptr, nullptr, 0);
        int32_t record = -1, outer = 0, status = -1;
        ASSERT_EQ(0, mf.records.VRi_AllocRecord(2, &record));
        ASSERT_EQ(0, mf.layouts.VRi_OptInitRecordLayout(record, "MAIN", 0));
        ASSERT_EQ(0, mf.editSets.VRi_LoadEditSet(&outer, "OUTER", &status, preload));
        InnerRun inner;
        inner.mf = &mf;
        ASSERT_EQ(0, mf.editSets.VRi_LoadEditSet(&inner.set, "INNER", &status, preload));
        innerRun = &inner;
        ASSERT_EQ(0, mf.records.VRi_UpdateRecord(record, "XY"));
        int32_t count = 0;
        ASSERT_EQ(0, mf.VRi_RunBatch(outer, 0, &count, 7, &runInnerSetOnce));
        innerRun = nullptr;
        const std::vector<std::string> expected{"note", "Inner: Y", "Inner: X", "Second: Y"};
        EXPECT_EQ(expected, inner.texts) << "preload " << preload;

        ASSERT_EQ(0, mf.VRi_RunBatch(outer, 0, &count, 0, nullptr));
        ASSERT_EQ(0, mf.editSets.VRi_ClearEditSetMap());
        MessageRecord message;
        message.messageNumber = 1;
        EXPECT_EQ("Last passes: <BLANK>",
                  mf.messageBuilder.VRi_GetMessage(message, MessageBuilder::kModeTable, 255))
            << "preload " << preload;
    }
}
