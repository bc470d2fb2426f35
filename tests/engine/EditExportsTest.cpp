// Edit-set and edit queries, runs, messages and choice lists through the
// exports, as the program calls them on metafile 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ApiSession.h"
#include "Description.h"

using enginetest::ApiSession;

namespace {

// The order in the editset line gives the edit indexes used below: "Code valid" 0, "Pair" 1, "Uses
// ghost" 2. In MAIN, Code takes column 1 and Other starts at column 2. Ghost is kept in a layout
// of its own, which the fixture does not bind.
const char* const kCatalogue = R"DESC(
layout 1 MAIN
  field 10 C 1 1 Code CodeLong CodeThird
  choices CODES.DBF.CODE
  field 20 C 2 2 Other
  choices "CODES.DBF.CODE(2,CODE,NOSUCH)"
  field 30 C 4 1 Plain
table CODES.DBF
  column CODE C 1
  column LABEL C 6
  row A Alpha
  row B Beta
  row C Gamma
  row D Delta
  row E Eps
  index CODE CODE
message 1 "Code %V1 is not valid"
message 2 "Pair %V1 %V2"
edit "Code valid" 1
  description "Code must be a code of CODES."
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE")) return pass;
    return fail;
  end
edit "Pair" 2
  logic
    if (lookup(#S"Code", "CODES.DBF.CODE") && lookup(#S"Other", "CODES.DBF.CODE")) return pass;
    return fail;
  end
edit "Uses ghost" 2
  logic
    if (0) { lookup(#S"Ghost", "CODES.DBF.CODE"); }
    return fail;
  end
layout 9 UNBOUND
  field 999 C 1 1 Ghost
editset "SET" "Code valid" "Pair" "Uses ghost"
)DESC";

class EditExports : public ApiSession {
protected:
    metabuild::Catalogue catalogue() const override { return metabuild::parseDescription(kCatalogue); }
    // The layout is bound before the set is loaded, because the load checks the fields of the
    // edits against the bound layouts. Status 5 still leaves a usable set of three edits.
    void SetUp() override {
        ApiSession::SetUp();
        record = allocRecord(10);
        ASSERT_EQ(0, VR_InitRecordLayout(record, "MAIN"));
        int32_t status = -1;
        ASSERT_EQ(0, VR_LoadEditSet(&set, "SET", &status, 1));
        ASSERT_EQ(5, status);  // "Uses ghost" names a field in no bound layout
    }
    int32_t record = -1, set = 0;
};

}  // namespace

TEST_F(EditExports, QueriesOfTheSetAndItsEdits) {
    char name[51];
    int32_t count = -1, flags = 0, field = 0;
    ASSERT_EQ(0, VR_GetEditSetInfo(set, name, &count, &flags, &field));
    EXPECT_STREQ("SET", name);
    EXPECT_EQ(3, count);
    // Both stay -1 until a run is made; a single run later leaves its own flags and field here.
    EXPECT_EQ(-1, flags);
    EXPECT_EQ(-1, field);
    EXPECT_EQ(315, VR_GetEditSetInfo(set + 1, name, &count, &flags, &field));
    EXPECT_EQ(0, VR_GetEditSetSize(set, &count));
    EXPECT_EQ(3, count);

    int32_t edit = 7;
    EXPECT_EQ(0, VR_GetEditHandle(set, &edit, "Pair"));
    EXPECT_EQ(1, edit);
    // Names match by exact case. A name not found still answers 0, so a caller has to look at the
    // index, which becomes -1.
    EXPECT_EQ(0, VR_GetEditHandle(set, &edit, "pair"));
    EXPECT_EQ(-1, edit);
    EXPECT_EQ(307, VR_GetEditHandle(0, &edit, "Pair"));
    EXPECT_EQ(0, VR_GetEditName(set, 1, name));
    EXPECT_STREQ("Pair", name);

    // The argument works both ways: -1 on entry reads the options, another value stores them. The
    // 8 replaces 0x200 and is not merged with it, as the later read of 8 shows.
    int32_t options = -1;
    EXPECT_EQ(0, VR_EditOptions(set, 0, &options));
    EXPECT_EQ(0x200, options);
    options = 8;
    EXPECT_EQ(0, VR_EditOptions(set, 0, &options));
    EXPECT_EQ(308, VR_EditOptions(set, 3, &options));
    EXPECT_EQ(307, VR_EditOptions(set + 1, 0, &options));
    int32_t status = -1, again = 0;
    ASSERT_EQ(0, VR_LoadEditSet(&again, "SET", &status, 1));
    // Set back to -1 so that the next call reads; with 8 left in it the call would store 8 again
    // and the check would prove nothing.
    options = -1;
    EXPECT_EQ(0, VR_EditOptions(set, 0, &options));
    EXPECT_EQ(8, options);  // options survive a reload

    int32_t fields = 0, errors = 0, warnings = 0, skips = 0, state = 0;
    EXPECT_EQ(0, VR_GetEditCounts(set, 2, &fields, &errors, &warnings, &skips));
    EXPECT_EQ(1, fields);
    EXPECT_EQ(0, skips);  // -999 inside: the field is in no layout
    EXPECT_EQ(0, VR_GetEditInfoEx(set, 2, name, &fields, &state, &options, &errors, &warnings, &skips));
    EXPECT_EQ(-999, skips);
    EXPECT_EQ(323, VR_GetEditCounts(set, 3, &fields, &errors, &warnings, &skips));
    EXPECT_EQ(416, VR_GetEditInfoEx(set, -1, name, &fields, &state, &options, &errors, &warnings, &skips));
}

TEST_F(EditExports, ARunAndTheMessagesItLeaves) {
    // X is no code and B is one. "Code valid" fails on X, and so does "Pair", which needs both
    // lookups. "Uses ghost" would return fail if it ran, so the count of 2 also shows that it is
    // left out.
    ASSERT_EQ(0, VR_UpdateRecord(record, "XB"));
    ASSERT_EQ(0, VR_ClearAllFlags());
    int32_t count = -1;
    ASSERT_EQ(0, VR_RunBatch(set, 0, &count));
    ASSERT_EQ(2, count);
    char kind[2], text[255], name[51];
    EXPECT_EQ(0, VR_GetMessageText(kind, 2, text, 255));
    EXPECT_STREQ("Pair X B", text);
    int32_t value = 0, messageSet = 0, edit = -1, fields = 0;
    EXPECT_EQ(0, VR_GetMessageTextEx(kind, 2, text, 255, &value, &messageSet, &edit, name, &fields));
    EXPECT_EQ(2, value);
    EXPECT_EQ(set, messageSet);
    EXPECT_EQ(1, edit);
    EXPECT_STREQ("Pair", name);
    EXPECT_EQ(2, fields);
    // Messages are numbered from 1 and edits from 0: message 1 belongs to edit 0. With two
    // messages, 0 and 3 are the nearest numbers outside the range, and each has its own error
    // code.
    EXPECT_EQ(0, VR_GetEditSetHandle(1, &messageSet, &edit));
    EXPECT_EQ(0, edit);
    EXPECT_EQ(314, VR_GetEditSetHandle(0, &messageSet, &edit));
    EXPECT_EQ(313, VR_GetEditSetHandle(3, &messageSet, &edit));

    // One item of an edit, expanded as a message text.
    EXPECT_EQ(0, VR_GetEditInfo(set, 1, "%C2", text, 255));
    EXPECT_STREQ("(2)", text);
    // The digit picks the field by its place in the edit, and %F gives the last of the three names
    // Code has.
    EXPECT_EQ(0, VR_GetEditInfo(set, 0, "%F1 holds %V1", text, 255));
    EXPECT_STREQ("CodeThird holds X", text);
    EXPECT_EQ(0, VR_GetEditInfo(set, 1, "%V2", text, 3));
    EXPECT_STREQ("B", text);

    int32_t state = 0, options = 0, errors = 0, warnings = 0, skips = 0;
    ASSERT_EQ(0, VR_GetEditInfoEx(set, 0, name, &fields, &state, &options, &errors, &warnings, &skips));
    EXPECT_EQ(2, state);
    EXPECT_EQ(1, errors);

    // Runs just the edits that use field 20. "Code valid" would fail too, but it names field 10
    // alone, so the count is 1.
    ASSERT_EQ(0, VR_RunSingle(set, 20, 4, &count));
    EXPECT_EQ(1, count);
    int32_t runFlags = 0, runField = 0;
    ASSERT_EQ(0, VR_GetEditSetInfo(set, name, &count, &runFlags, &runField));
    EXPECT_EQ(4, runFlags);
    EXPECT_EQ(20, runField);
    // Code still holds X, which this edit fails, so the answer 0 does not mean that the edit
    // passed; 1 means that no edit has the name.
    EXPECT_EQ(0, VR_RunEditByName("Code valid"));
    EXPECT_EQ(1, VR_RunEditByName("Nothing"));
}

TEST_F(EditExports, DescriptionsAndListingsThroughTheExports) {
    char text[200];
    int32_t length = -1;
    // With a width of 15, "Code must be a" fills 14 columns and the blank after it would be the
    // fifteenth; the line break takes its place.
    EXPECT_EQ(0, VR_GetEditDescript(set, 0, 15, sizeof text, &length, text, 1));
    EXPECT_STREQ("Code must be a\r\ncode of CODES.", text);  // no blank at the last column
    // An edit without help text is no error: the answer is 0 with an empty text, unlike the -2 for
    // a bad set handle.
    EXPECT_EQ(0, VR_GetEditHelp(set, 0, 77, sizeof text, &length, text, 1));
    EXPECT_STREQ("", text);
    EXPECT_EQ(0, length);
    EXPECT_EQ(-2, VR_GetEditDescript(0, 0, 77, sizeof text, &length, text, 1));
    // The listing is spaced token by token and does not return the source as it was typed.
    EXPECT_EQ(0, VR_GetEditLogic(set, 0, sizeof text, "\n", &length, text));
    EXPECT_STREQ("if ( lookup( #S\"Code\" , \"CODES.DBF.CODE\" ) ) return pass ; \nreturn fail ; \n", text);
    char code[100];
    EXPECT_EQ(0, VRx_GetEncodedEdit(0, set, 0, code, sizeof code, nullptr, 0));
    EXPECT_EQ('@', code[0]);
}

TEST_F(EditExports, ChoiceListsPageThroughATablesIndex) {
    char widths[20] = {}, text[600];
    int32_t total = 0, count = 0, returned = 0;
    // The list in brackets picks columns by number and sets their order: LABEL (6) before CODE
    // (1). The first byte of widths is the number of columns and their widths follow, so an entry
    // takes 7 characters.
    ASSERT_EQ(0, VR_InitChoices("CODES.DBF.CODE(2,1)", "", widths, &total, &count));
    EXPECT_EQ(2, widths[0]);
    EXPECT_EQ(6, widths[1]);
    EXPECT_EQ(1, widths[2]);
    EXPECT_EQ(7, total);
    EXPECT_EQ(5, count);
    ASSERT_EQ(0, VR_GetChoices(text, 1, 2, &returned));
    EXPECT_EQ(2, returned);
    EXPECT_STREQ("Alpha ABeta  B", text);
    // Goes on after the two entries already returned. Entries are padded to 7 characters and
    // joined with no separator, so the caller cuts them by the widths.
    ASSERT_EQ(0, VR_GetChoices(text, 1, 250, &returned));
    EXPECT_EQ(3, returned);  // the index ends first
    EXPECT_STREQ("Gamma CDelta DEps   E", text);
    EXPECT_EQ(0, VR_FreeChoices());

    // A start key keeps the list to the entries it begins.
    ASSERT_EQ(0, VR_InitFieldChoices(10, "C", widths, &total, &count));
    // The choices of field 10 list no columns, so both come in table order, CODE first.
    EXPECT_EQ(2, widths[0]);
    ASSERT_EQ(0, VR_GetChoices(text, 1, 10, &returned));
    EXPECT_EQ(1, returned);
    EXPECT_STREQ("CGamma ", text);
    // A column name that matches no column adds nothing.
    ASSERT_EQ(0, VR_InitFieldChoices(20, "", widths, &total, &count));
    EXPECT_EQ(2, widths[0]);
    // Columns may be given by number or by name: 2 is LABEL and CODE is itself, 6 + 1 = 7.
    EXPECT_EQ(7, total);
    EXPECT_EQ(437, VR_InitFieldChoices(30, "", widths, &total, &count));

    // A value no call would return, to show that count is left untouched.
    count = -5;
    EXPECT_EQ(0, VR_InitChoices("CODES.DBF", "", widths, &total, &count));
    EXPECT_EQ(-5, count);  // no tag: no count, no entries
    EXPECT_EQ(0, VR_GetChoices(text, 1, 10, &returned));
    EXPECT_EQ(0, returned);
    // Each part of the name fails with its own code: 902 when there is no table and tag to split,
    // 904 for an unknown table, 903 for an unknown tag.
    EXPECT_EQ(902, VR_InitChoices("CODES", "", widths, &total, &count));
    EXPECT_EQ(904, VR_InitChoices("NOSUCH.DBF.CODE", "", widths, &total, &count));
    EXPECT_EQ(903, VR_InitChoices("CODES.DBF.NOTAG", "", widths, &total, &count));
}
