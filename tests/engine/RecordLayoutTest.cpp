// Binding record layouts, listing them and their fields, field handles and
// names, writing fields by handle, and the write flag, through the exports.
#include <gtest/gtest.h>

#include <cstring>

#include "ApiSession.h"

using namespace enginetest;

namespace {

struct ListedField {
    int32_t start = 0, local = 0, length = 0, handle = 0;
    std::string s, l, type, t;
};

// Collects the fields until the first answer other than 0, which goes to lastAnswer. The field
// call takes no layout name: it goes on from wherever VR_GetRecordLayoutInit set the listing, so
// that call must come first. The declared count is handed back separately because it can be larger
// than the number of fields listed.
std::vector<ListedField> listFields(const char* layout, int32_t* declared, int32_t* lastAnswer) {
    std::vector<ListedField> out;
    EXPECT_EQ(0, VR_GetRecordLayoutInit(layout, declared));
    for (;;) {
        ListedField f;
        // Names take up to 25 characters and types up to 4, each with a closing zero.
        char s[26], l[26], type[5], t[26];
        int32_t rc = VR_GetRecordLayoutField(&f.start, &f.local, s, l, type, t, &f.length, &f.handle);
        if (rc != 0) {
            *lastAnswer = rc;
            return out;
        }
        f.s = s, f.l = l, f.type = type, f.t = t;
        out.push_back(f);
    }
}

}  // namespace

using RecordLayouts = ApiSession;

TEST_F(RecordLayouts, BindingListsEveryFieldWithItsNames) {
    int32_t r = allocRecord(60);
    ASSERT_EQ(0, VR_InitRecordLayout(r, "NAACCR"));
    int32_t declared = 0, last = 0;
    std::vector<ListedField> fields = listFields("NAACCR", &declared, &last);
    EXPECT_EQ(9, declared);
    // 606 is the answer once the list has run out, here after the ninth field.
    EXPECT_EQ(606, last);
    ASSERT_EQ(9u, fields.size());
    EXPECT_EQ(2, fields[1].start);
    EXPECT_EQ(20, fields[1].local);
    EXPECT_EQ(5, fields[1].length);
    EXPECT_EQ("Name", fields[1].s);
    EXPECT_EQ("LongName", fields[1].l);
    EXPECT_EQ("TName", fields[1].t);
    EXPECT_EQ("S", fields[1].type);
    EXPECT_EQ("D6", fields[3].type);
    EXPECT_EQ("Zeros", fields[6].l);  // L and T names default to the S name
    // The listing, the lookup by name and the lookup by local number must all lead to the same
    // handle.
    EXPECT_EQ(fields[1].handle, VR_FieldHandle("Name", "S", ""));
    EXPECT_EQ(fields[1].handle, VR_FieldHandleByLocal(20, "NAACCR"));
}

// The declared count stays at 3 although only two fields fit into 25 bytes, so a caller has to
// stop on the answer 606 and not on the count.
TEST_F(RecordLayouts, FieldsBeyondTheRecordAreLeftOut) {
    int32_t r = allocRecord(25);
    ASSERT_EQ(0, VR_InitRecordLayout(r, "LONG"));
    int32_t declared = 0, last = 0;
    std::vector<ListedField> fields = listFields("LONG", &declared, &last);
    EXPECT_EQ(3, declared);
    EXPECT_EQ(2u, fields.size());
    EXPECT_EQ(606, last);
}

TEST_F(RecordLayouts, NamesCountUpperCasedAndOnlyTheirFirst30Characters) {
    int32_t r = allocRecord(60);
    EXPECT_EQ(0, VR_InitRecordLayout(r, "naaccr"));
    // The cut at 30 drops the X and leaves DATES with 25 blanks, which still finds the layout.
    std::string dates31 = std::string("DATES") + std::string(25, ' ') + "X";  // 31 characters
    EXPECT_EQ(0, VR_InitRecordLayout(r, dates31.c_str()));
    // The layout was bound as "naaccr", and the listing call does not fold case, so the upper-case
    // name finds nothing loaded.
    EXPECT_EQ(605, VR_GetRecordLayoutInit("NAACCR", nullptr));  // loaded names match exactly
}

TEST_F(RecordLayouts, AFailedBindLeavesNothingBehind) {
    int32_t r = allocRecord(60);
    EXPECT_EQ(602, VR_InitRecordLayout(r, "NO SUCH LAYOUT"));
    // The second try must fail just as the first did; a half-made entry left by the first could
    // answer differently. The 605 below confirms that nothing was loaded under that name.
    EXPECT_EQ(602, VR_InitRecordLayout(r, "NO SUCH LAYOUT"));
    EXPECT_EQ(605, VR_GetRecordLayoutInit("NO SUCH LAYOUT", nullptr));
    EXPECT_EQ(602, VR_InitRecordLayout(r, ""));
    EXPECT_EQ(602, VR_InitRecordLayout(r, std::string(40, 'N').c_str()));
    // The layout exists, but record 200 was never allocated, and that gives -1 instead of 602.
    EXPECT_EQ(-1, VR_InitRecordLayout(200, "NAACCR"));
}

// A second bind keeps the field handles and only changes the record they write to. The first
// record still holds its initial zero bytes, while the name lands in columns 2 to 6 of the second,
// which is substr(1, 5).
TEST_F(RecordLayouts, RebindingMovesTheFieldsToTheNewRecord) {
    int32_t first = allocRecord(60), second = allocRecord(60);
    ASSERT_EQ(0, VR_InitRecordLayout(first, "NAACCR"));
    int32_t name = VR_FieldHandle("Name", "S", "NAACCR");
    ASSERT_EQ(0, VR_InitRecordLayout(second, "NAACCR"));
    EXPECT_EQ(name, VR_FieldHandle("Name", "S", "NAACCR"));
    ASSERT_EQ(0, VR_UpdateField(name, "Smith", ""));
    EXPECT_EQ(std::string(60, '\0'), record(first, 60));
    EXPECT_EQ("Smith", record(second, 60).substr(1, 5));
}

TEST_F(RecordLayouts, FieldsNeverReachAFreedOrShorterRecord) {
    int32_t r = allocRecord(60);
    ASSERT_EQ(0, VR_InitRecordLayout(r, "NAACCR"));
    int32_t other = VR_FieldHandle("Other", "S", "");
    int32_t name = VR_FieldHandle("Name", "S", "");
    ASSERT_EQ(0, VR_FreeRecord(r));
    EXPECT_EQ(-1, VR_UpdateField(name, "Smith", ""));
    // This takes the slot just freed, so the same record number now stands for 20 bytes instead of
    // 60. The old field handles work again after the bind, but each write is checked against the
    // new length.
    int32_t shorter = allocRecord(20);
    ASSERT_EQ(0, VR_InitRecordLayout(shorter, "NAACCR"));
    EXPECT_EQ(0, VR_UpdateField(name, "Smith", ""));
    EXPECT_EQ(-1, VR_UpdateField(other, "abc", ""));  // columns 41-43 are past the end
    EXPECT_EQ("Smith", record(shorter, 20).substr(1, 5));
}

TEST_F(RecordLayouts, FreeingALayoutReleasesItsFields) {
    int32_t r = allocRecord(60);
    ASSERT_EQ(0, VR_InitRecordLayout(r, "NAACCR"));
    int32_t name = VR_FieldHandle("Name", "S", "");
    EXPECT_EQ(0, VR_FreeRecordLayout("NAACCR"));
    // The first call unloaded the layout, so the second finds none. Handles taken earlier are dead
    // from then on and answer -1.
    EXPECT_EQ(605, VR_FreeRecordLayout("NAACCR"));
    EXPECT_EQ(-1, VR_FieldHandle("Name", "S", ""));
    EXPECT_EQ(-1, VR_LocalNumFromHnd(name));
    char out[26] = "kept";
    EXPECT_EQ(-1, VR_FieldName(name, "S", out));
}

TEST_F(RecordLayouts, TheMetafileListsLayoutsAndEditSets) {
    int32_t count = 0;
    ASSERT_EQ(0, VR_GetRecordLayoutCount(&count));
    EXPECT_EQ(4, count);
    char name[31];
    int32_t length = 0;
    // Layouts and edit sets are numbered from 1. Past the end a layout answers -1, while an edit
    // set number outside 1 to 2 answers 417.
    ASSERT_EQ(0, VR_GetRecordLayoutName(2, name, &length));
    EXPECT_STREQ("DATES", name);
    EXPECT_EQ(64, length);
    EXPECT_EQ(-1, VR_GetRecordLayoutName(5, name, &length));
    ASSERT_EQ(0, VR_GetEditSetCount(&count));
    EXPECT_EQ(2, count);
    char set[51];
    ASSERT_EQ(0, VR_GetEditSetName(2, set));
    EXPECT_STREQ("Second set", set);
    EXPECT_EQ(417, VR_GetEditSetName(0, set));
    EXPECT_EQ(417, VR_GetEditSetName(3, set));
}

TEST_F(RecordLayouts, AskingALayoutsNameLeavesABoundLayoutAlone) {
    int32_t r = allocRecord(60);
    ASSERT_EQ(0, VR_InitRecordLayout(r, "NAACCR"));
    int32_t name = VR_FieldHandle("Name", "S", "");
    char text[31];
    int32_t length = 0;
    ASSERT_EQ(0, VR_GetRecordLayoutName(1, text, &length));
    EXPECT_STREQ("NAACCR", text);
    // 43 is the last column of the field in columns 41-43, not the 60 bytes of the bound record.
    EXPECT_EQ(43, length);
    EXPECT_EQ(name, VR_FieldHandle("Name", "S", ""));
    EXPECT_EQ(0, VR_UpdateField(name, "Smith", ""));
}

// The alternate layout is bound first, yet once NAACCR is bound a lookup without a layout name
// gives NAACCR's field. The alternate one is then reached only by naming its layout.
TEST_F(RecordLayouts, HandleLookupsPreferOrdinaryLayouts) {
    int32_t r = allocRecord(60), alt = allocRecord(20);
    ASSERT_EQ(0, VR_InitAltRecordLayout(alt, "ALTLAYOUT"));
    int32_t altName = VR_FieldHandle("Name", "S", "");
    EXPECT_GE(altName, 0);  // only the alternate layout has it
    ASSERT_EQ(0, VR_InitRecordLayout(r, "NAACCR"));
    int32_t name = VR_FieldHandle("Name", "S", "");
    EXPECT_NE(altName, name);
    // The kind letter may be in either case, and a null layout name searches as an empty one does.
    // VR_FieldHandleByLocal differs: null searches, but an empty name answers -1.
    EXPECT_EQ(name, VR_FieldHandle("Name", "s", nullptr));
    EXPECT_EQ(altName, VR_FieldHandle("Name", "S", "ALTLAYOUT"));
    EXPECT_EQ(name, VR_FieldHandleByLocal(20, nullptr));
    EXPECT_EQ(altName, VR_FieldHandleByLocal(20, "ALTLAYOUT"));
    EXPECT_EQ(-1, VR_FieldHandleByLocal(20, ""));
    EXPECT_EQ(-1, VR_FieldHandle("Name", "Q", ""));
    // Field names must match exactly, in case and in trailing blanks.
    EXPECT_EQ(-1, VR_FieldHandle("name", "S", ""));
    EXPECT_EQ(-1, VR_FieldHandle("Name ", "S", ""));
    char out[26] = "kept";
    // An unknown kind still answers 0 but leaves the buffer untouched, so the answer alone does
    // not show that a name was written.
    EXPECT_EQ(0, VR_FieldName(name, "Q", out));
    EXPECT_STREQ("kept", out);
    EXPECT_EQ(0, VR_FieldName(name, "l", out));
    EXPECT_STREQ("LongName", out);
    EXPECT_EQ(20, VR_LocalNumFromHnd(name));
    EXPECT_EQ(-1, VR_LocalNumFromHnd(-1));
}

TEST_F(RecordLayouts, OptionsAnswerForBadHandlesAndUnboundLayouts) {
    int32_t r = allocRecord(60);
    ASSERT_EQ(0, VR_InitRecordLayout(r, "NAACCR"));
    int32_t word = 8;
    EXPECT_EQ(0, VR_FieldOptions(0, &word));
    EXPECT_EQ(606, VR_FieldOptions(100000, &word));
    EXPECT_EQ(0, VR_RecordLayoutOptions("NAACCR", &word));
    EXPECT_EQ(605, VR_RecordLayoutOptions("naaccr", &word));
}

// The last argument tells how the given text is written; the field's own type, D6, decides how it
// is stored. So 20031231 given as D1 becomes 12/31/2003 in columns 11 to 20.
TEST_F(RecordLayouts, UpdateFieldWritesDatesInTheFieldsForm) {
    int32_t r = allocRecord(60);
    ASSERT_EQ(0, VR_InitRecordLayout(r, "NAACCR"));
    int32_t dx = VR_FieldHandle("DxDate", "S", "");
    ASSERT_EQ(0, VR_UpdateField(dx, "20031231", "D1"));
    EXPECT_EQ("12/31/2003", record(r, 60).substr(10, 10));
    ASSERT_EQ(0, VR_UpdateField(dx, "01/02/2004", "D6"));
    EXPECT_EQ("01/02/2004", record(r, 60).substr(10, 10));
    ASSERT_EQ(0, VR_UpdateField(dx, "20050607", "d6"));  // not a form: plain YYYYMMDD
    EXPECT_EQ("06/07/2005", record(r, 60).substr(10, 10));
    EXPECT_EQ(-1, VR_UpdateField(999999, "x", ""));
}

TEST_F(RecordLayouts, TheWriteFlagIsReadAndClearedPerLayout) {
    int32_t r = allocRecord(60);
    ASSERT_EQ(0, VR_InitRecordLayout(r, "NAACCR"));
    // Starts at 7 to show that the call writes 0 even when it answers 1001, the answer for a
    // layout not written to.
    int32_t written = 7;
    EXPECT_EQ(1001, VR_RecWritten("NAACCR", &written));
    EXPECT_EQ(0, written);
    // The flag is kept per layout by index: 1 is NAACCR and 2 is DATES, as in the metafile's list.
    ASSERT_EQ(0, VR_SetVarIndex("_BUFDIRTY", "Y", 1));  // as edit logic's putfield leaves it
    ASSERT_EQ(0, VR_SetVarIndex("_BUFDIRTY", "Y", 2));
    EXPECT_EQ(0, VR_RecWritten("NAACCR", &written));
    EXPECT_EQ(1, written);
    // Clearing with an unknown name clears index 0 only, never another layout's flag.
    EXPECT_EQ(0, VR_RecWriteClear("UNKNOWN"));
    // Reading does not clear the flag; only VR_RecWriteClear with the layout's name does.
    EXPECT_EQ(0, VR_RecWritten("NAACCR", &written));
    EXPECT_EQ(1, written);
    EXPECT_EQ(0, VR_RecWriteClear("NAACCR"));
    EXPECT_EQ(1001, VR_RecWritten("NAACCR", &written));
    EXPECT_EQ(0, written);
    EXPECT_EQ(0, VR_RecWritten("DATES", &written));
    EXPECT_EQ(1, written);
}
