// The sample metafile the program ships: its layouts bind as the program
// binds them, and its edits run on an abstract.
#include <gtest/gtest.h>

#include <memory>

#include "store/MetaFile.h"

using namespace vetra;

namespace {

// Opens the shipped metafile anew for each test and binds two record slots by layout name: a
// 6694-byte abstract and a 25-byte record for the global values. A failed step ends SetUp at once,
// so a test body runs only with both layouts bound.
class SampleMetafile : public ::testing::Test {
protected:
    void SetUp() override {
        mf = std::make_unique<TMetaFile>((std::string(TAVRIN_APP_DIR) + "/Vetra/TAVRIN11.RMF").c_str(),
                                         nullptr, nullptr, 0);
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(6694, &abstract));
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(25, &bounds));
        // Blanks the abstract so that a field no test has written reads as blank; the last check
        // on edits[0] depends on it.
        ASSERT_EQ(0, mf->records.VRi_SetRecord(abstract, ' '));
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(abstract, "NAACCR 11 Data Exchange", 0));
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(bounds, "NAACCR 11 Global Values", 0));
    }
    // Runs an edit's encoded logic with a closing zero byte added. As the tests below show, 1
    // means the data pass and 0 that they fail.
    int32_t runEdit(const EditEntry& edit) {
        return mf->interpreter.VRi_interpret(*edit.logic + std::string(1, '\0'));
    }
    std::unique_ptr<TMetaFile> mf;
    int32_t abstract = -1, bounds = -1;
};

}  // namespace

TEST_F(SampleMetafile, TheExchangeLayoutHoldsTheWholeVersion11Layout) {
    int32_t count = 0;
    ASSERT_EQ(0, mf->layouts.VRi_GetRecordLayoutInit("NAACCR 11 Data Exchange", &count));
    EXPECT_EQ(362, count);
    int32_t dx = mf->fieldHandles.VRi_FieldHandle("Date of Diagnosis", "S", "");
    ASSERT_GE(dx, 0);
    EXPECT_EQ(390, mf->fieldHandles.VRi_LocalNumFromHnd(dx));
    // "D6" names the form of the text handed in, not of the field: 12/31/2003 is stored as
    // 20031231.
    ASSERT_EQ(0, mf->fieldWriter.VRi_UpdateField(dx, "12/31/2003", "D6"));
    EXPECT_STREQ("20031231", mf->fieldText.VRi_FldAccess(dx));
    // Three month-first dates of eight characters run together. They read back year first, so
    // 01011973 comes out as 19730101.
    ASSERT_EQ(0, mf->records.VRi_UpdateRecord(bounds, "010119731231200312312003"));
    EXPECT_STREQ("19730101", mf->fieldText.VRi_FieldValueByNumber(99990001));
    EXPECT_STREQ("20031231", mf->fieldText.VRi_FieldValueByNumber(99990003));
}

TEST_F(SampleMetafile, ItsEditsCheckCodesAgainstItsTables) {
    int32_t set = 0, status = -1;
    ASSERT_EQ(0, mf->editSets.VRi_LoadEditSet(&set, "NAACCR 11 Edits", &status, 1));
    EXPECT_EQ(0, status);
    const EditSetRecord* record = mf->editSets.find(set);
    ASSERT_NE(nullptr, record);
    ASSERT_EQ(45u, record->edits.size());
    const EditEntry& sexCode = record->edits[1];
    ASSERT_EQ("Sex (NAACCR)", sexCode.name);
    int32_t sex = mf->fieldHandles.VRi_FieldHandle("Sex", "S", "");
    ASSERT_EQ(0, mf->fieldWriter.VRi_UpdateField(sex, "2", ""));
    EXPECT_EQ(1, runEdit(sexCode));
    // The same edit on the same record now has to fail: 7 is refused where 2 passed.
    ASSERT_EQ(0, mf->fieldWriter.VRi_UpdateField(sex, "7", ""));
    EXPECT_EQ(0, runEdit(sexCode));
    EXPECT_EQ(1, runEdit(record->edits[0]));  // a blank record type is left to the required edits
}
