// Loading edit sets from a metafile described as text: statuses, reuse,
// preloaded logic, fields in no layout and the skip marks of field options.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Description.h"
#include "EngineTestSupport.h"
#include "store/MetaFile.h"
#include "api/vetra32.h"

using namespace vetra;
using enginetest::Bytes;
using enginetest::TempDir;

namespace {

// Source text of the metafile. Ghost is a field of layout UNBOUND, which the fixture never opens,
// so an edit can name the field without any open layout holding it. The lookups under if (0) never
// run; they are there to make an edit refer to a field: "Name check" uses Name, "Ghost check" uses
// Ghost and "Plain" uses none. The results pass and 2 tell the two edits of "ALL EDITS" apart when
// their logic is run.
const char* const kEdits = R"(
layout 9 UNBOUND
  field 999 S 1 3 Ghost
edit "Name check" 101
  description "The name is checked."
  logic
    if (0) { lookup(#S"Name", "X.DBF"); }
    return pass;
  end
edit "Ghost check" 102
  logic
    if (0) { lookup(#S"Ghost", "X.DBF"); }
    return fail;
  end
edit "Plain" 103
  logic
    return 2;
  end
editset "ALL EDITS" "Name check" "Plain"
editset "WITH GHOST" "Name check" "Ghost check" "Plain"
editset "EMPTY"
)";

// Adds the one layout of kEdits to the shared test catalogue but replaces its edits and edit sets
// outright, so the sets in the built metafile are just the three described above.
metabuild::Catalogue editCatalogue() {
    metabuild::Catalogue described = metabuild::parseDescription(kEdits);
    metabuild::Catalogue c = enginetest::testCatalogue();
    c.layouts.push_back(described.layouts.front());
    c.edits = described.edits;
    c.editSets = described.editSets;
    return c;
}

class EditSetLoading : public ::testing::Test {
protected:
    // The built image stays in bytes after it is written, so a test can patch it, write it again
    // and call reopen().
    void SetUp() override {
        bytes = metabuild::buildMetafile(editCatalogue());
        path = dir.file("edits.rmf");
        enginetest::writeBytes(path, bytes);
        reopen();
    }
    // Drops the old metafile before the new one is constructed; a plain assignment would have both
    // open for a moment. The record and the NAACCR layout belong to the metafile object, so they
    // have to be set up again each time, before a set is loaded.
    void reopen() {
        mf.reset();
        mf = std::make_unique<TMetaFile>(path.c_str(), nullptr, nullptr, 0);
        int32_t record = -1;
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(60, &record));
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(record, "NAACCR", 0));
    }
    // Expects the call itself to return 0, which it does even for an unknown name; what became of
    // the load shows in the handle and in status. The start value -7 would reveal a call that
    // leaves the handle unwritten.
    int32_t load(const char* name, int32_t preload, int32_t* status) {
        int32_t set = -7;
        EXPECT_EQ(0, mf->editSets.VRi_LoadEditSet(&set, name, status, preload));
        return set;
    }

    TempDir dir;
    Bytes bytes;
    std::string path;
    std::unique_ptr<TMetaFile> mf;
};

}  // namespace

TEST_F(EditSetLoading, LoadsEditsWithTheirFieldsAndLogic) {
    int32_t status = -1;
    int32_t set = load("ALL EDITS", 1, &status);
    EXPECT_EQ(0, status);
    ASSERT_GT(set, 0);
    EXPECT_EQ(EditSets::kKind, mf->memory.VRi_MemKind(uint32_t(set)));
    EditSetRecord* record = mf->editSets.find(set);
    ASSERT_NE(nullptr, record);
    ASSERT_EQ(2u, record->edits.size());
    EXPECT_EQ("Name check", record->edits[0].name);
    EXPECT_EQ(101, record->edits[0].messageNumber);
    EXPECT_EQ(1, record->edits[0].fieldCount);
    // fieldList belongs to the whole set, and each edit takes its part of it through firstField
    // and fieldCount. The first edit's part starts at 0.
    EXPECT_EQ(mf->fieldHandles.VRi_FieldHandle("Name", "S", ""), record->fieldList[0]);
    EXPECT_EQ(0x200, record->edits[0].options);
    ASSERT_TRUE(record->edits[1].logic.has_value());
    // The interpreter is given the logic with one NUL counted in the string's length, hence
    // std::string(1, '\0') and not an empty literal, which would add nothing.
    EXPECT_EQ(2, mf->interpreter.VRi_interpret(*record->edits[1].logic + std::string(1, '\0')));
    ASSERT_TRUE(record->edits[0].logic.has_value());
    EXPECT_EQ(1, mf->interpreter.VRi_interpret(*record->edits[0].logic + std::string(1, '\0')));
    // The record position points at the edit's name in _RE_CEDI.DBF.
    char name[10];
    ASSERT_TRUE(mf->container.readAt(record->edits[0].recordPosition, name, sizeof name));
    EXPECT_EQ("Name check", std::string(name, 10));
    // Runs by name find the same record through the upper-cased index of edit names.
    EXPECT_EQ(record->edits[0].recordPosition,
              mf->lookups.VRi_RecordPosByKey("NAME CHECK", "_RE_CEDI.DBF.EDIT_NAME"));
    // The lookup does not fold case itself, so the caller has to upper-case the name first.
    EXPECT_EQ(-1, mf->lookups.VRi_RecordPosByKey("Name check", "_RE_CEDI.DBF.EDIT_NAME"));
}

// A second load of the same name gives the same handle, and the record pointer taken before it
// still serves. Error count and run state go back to 0, while options set by the caller survive.
TEST_F(EditSetLoading, ReusesALoadedSetAndResetsItsCounts) {
    int32_t status = -1;
    int32_t set = load("ALL EDITS", 1, &status);
    EditSetRecord* record = mf->editSets.find(set);
    record->edits[0].errorCount = 4;
    record->edits[0].options = 8;
    record->edits[0].runState = 2;
    // Status is 0 although no preload is asked for; a first load without preload gives 1.
    EXPECT_EQ(set, load("ALL EDITS", 0, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(0, record->edits[0].errorCount);
    EXPECT_EQ(0, record->edits[0].runState);
    EXPECT_EQ(8, record->edits[0].options);
}

TEST_F(EditSetLoading, NamesMatchExactlyAndUnknownNamesGiveHandleZero) {
    int32_t status = -1;
    EXPECT_EQ(0, load("all edits", 1, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(0, load("NO SUCH SET", 1, &status));
    // Asked twice, so that a failed search is shown to leave nothing behind that a later load
    // would take for a loaded set.
    EXPECT_EQ(0, load("NO SUCH SET", 1, &status));
    // A set without edits still gets a real handle, which keeps it apart from an unknown name with
    // its 0.
    int32_t empty = load("EMPTY", 1, &status);
    ASSERT_GT(empty, 0);
    EXPECT_TRUE(mf->editSets.find(empty)->edits.empty());
}

TEST_F(EditSetLoading, WithoutPreloadTheLogicStaysInTheMetafile) {
    int32_t status = -1;
    int32_t set = load("ALL EDITS", 0, &status);
    EXPECT_EQ(1, status);
    for (const EditEntry& edit : mf->editSets.find(set)->edits) EXPECT_FALSE(edit.logic.has_value());
}

// The load still returns 0 and a usable set. The missing field shows in four places: status 5,
// skip count -999 on the edit, -1 in its place in fieldList, and the message naming field and
// edit.
TEST_F(EditSetLoading, AFieldInNoLayoutMarksItsEdit) {
    int32_t status = -1;
    int32_t set = load("WITH GHOST", 1, &status);
    EXPECT_EQ(5, status);
    const EditSetRecord* record = mf->editSets.find(set);
    EXPECT_EQ(-999, record->edits[1].skipCount);
    EXPECT_EQ(-1, record->fieldList[std::size_t(record->edits[1].firstField)]);
    EXPECT_EQ("Missing field \"Ghost\" in edit \"Ghost check\"", mf->errors.message());
}

TEST_F(EditSetLoading, ALogicBufferOneByteShortLeavesTheLastEditUnloaded) {
    // The component row's logic size (offset 60 of the row, 8 digits) made one smaller.
    TMetaFile probe(path.c_str(), nullptr, nullptr, 0);
    // Rows start 226 bytes into the table's image and are 183 bytes each, so row 2 begins at 226 +
    // 366 = 592.
    const std::size_t rows = std::size_t(probe.compTable.imageOffset) + 226;
    for (int32_t r = 0; r < probe.compTable.recordCount; ++r) {
        std::size_t at = rows + 183 * std::size_t(r);
        // A row is recognised by its first 11 characters, "ES" directly followed by the set's
        // name.
        if (std::string(bytes.begin() + long(at), bytes.begin() + long(at) + 11) != "ESALL EDITS") continue;
        int32_t size = std::stoi(std::string(bytes.begin() + long(at + 60), bytes.begin() + long(at + 68)));
        std::string smaller = std::to_string(size - 1);
        // The number is right-aligned in its 8 characters, and exactly 8 are copied below: a size
        // of 120 would become five blanks and "119". Without the padding the copy would read past
        // the digits.
        smaller.insert(0, 8 - smaller.size(), ' ');
        std::memcpy(bytes.data() + at + 60, smaller.data(), 8);
    }
    enginetest::writeBytes(path, bytes);
    // The metafile opened in SetUp read the file before the change, so it is opened anew.
    reopen();
    int32_t status = -1;
    const EditSetRecord* record = mf->editSets.find(load("ALL EDITS", 1, &status));
    EXPECT_TRUE(record->edits[0].logic.has_value());
    EXPECT_FALSE(record->edits[1].logic.has_value());
}

// Setting an option on a field reaches sets that are already loaded: 8 appears in the run state of
// the edit using Name, and setting 0 takes it away again. "Plain" uses no field and stays at 0.
TEST_F(EditSetLoading, FieldOptionsMarkTheEditsThatUseTheField) {
    int32_t status = -1;
    const EditSetRecord* record = mf->editSets.find(load("ALL EDITS", 1, &status));
    int32_t name = mf->fieldHandles.VRi_FieldHandle("Name", "S", "");
    int32_t skip = 8, none = 0;
    mf->fieldHandles.VRi_FieldOptions(name, &skip);
    EXPECT_EQ(8, record->edits[0].runState);
    EXPECT_EQ(0, record->edits[1].runState);
    mf->fieldHandles.VRi_FieldOptions(name, &none);
    EXPECT_EQ(0, record->edits[0].runState);
}

// The opposite order to the test above: the option is set first, and the load has to carry it over
// to the new set's edits.
TEST_F(EditSetLoading, ASetLoadedAfterAFieldOptionMarksTheEditsThatUseTheField) {
    int32_t skip = 8, status = -1;
    mf->fieldHandles.VRi_FieldOptions(mf->fieldHandles.VRi_FieldHandle("Name", "S", ""), &skip);
    const EditSetRecord* record = mf->editSets.find(load("ALL EDITS", 1, &status));
    EXPECT_EQ(8, record->edits[0].runState);
    EXPECT_EQ(0, record->edits[1].runState);
}

// Goes through the exported functions, which name a metafile by id, on a copy of the file apart
// from the one the fixture holds open. An id that was not handed out gives -2.
TEST_F(EditSetLoading, TheExportsLoadSetsOnMetafileZero) {
    TempDir other;
    std::string copy = other.file("edits.rmf");
    enginetest::writeBytes(copy, bytes);
    int32_t id = -1;
    ASSERT_EQ(0, VRx_Init(&id, copy.c_str(), nullptr, 0, nullptr));
    int32_t set = -1, status = -1;
    EXPECT_EQ(0, VRx_LoadEditSet(id, &set, "ALL EDITS", &status, 1));
    EXPECT_GT(set, 0);
    EXPECT_EQ(0, VRx_FreeEditSet(id, set));
    EXPECT_EQ(-2, VRx_LoadEditSet(id + 1, &set, "ALL EDITS", &status, 1));
    EXPECT_EQ(0, VRx_Exit(id));
}
