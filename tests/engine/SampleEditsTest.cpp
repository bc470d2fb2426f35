// The call sequence the program uses, through the exports, against the
// sample metafile it ships: open, allocate the abstract and date-bounds
// records, bind and list the exchange layout, load the edit set, write an
// abstract, run the edits whole and by field, and read back the messages
// and the edits behind them. The table of abstracts pins what each sample
// edit finds.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ApiSession.h"

namespace {

const char* const kExchange = "NAACCR 11 Data Exchange";
const char* const kEditSet = "NAACCR 11 Edits";

// What the tests need to reach a field: the handle for writing dates, start and length for writing
// columns directly, and the local number for single-field runs and choice lists.
struct LayoutField {
    int32_t start = 0, length = 0, handle = -1, local = 0;
    std::string type;
};

// A valid abstract, by the fields' S names; dates as MM/DD/YYYY.
const std::map<std::string, std::string> kValid = {
    {"Record Type", "A"}, {"Sex", "2"}, {"Race 1", "01"}, {"Spanish/Hispanic Origin", "0"},
    {"Marital Status at DX", "2"}, {"Primary Site", "C504"}, {"Laterality", "1"},
    {"Histologic Type ICD-O-3", "8500"}, {"Behavior Code ICD-O-3", "3"}, {"Grade", "2"},
    {"Diagnostic Confirmation", "1"}, {"Type of Reporting Source", "1"}, {"Vital Status", "1"},
    {"Addr at DX--State", "PA"}, {"Addr at DX--Postal Code", "19103"}, {"Class of Case", "1"},
    {"Sequence Number--Hospital", "00"}, {"Age at Diagnosis", "056"},
    {"Accession Number--Hosp", "200600001"}, {"Name--Last", "DOE"},
    {"Date of Birth", "03/15/1950"}, {"Date of Diagnosis", "06/20/2006"},
    {"Date of 1st Contact", "06/25/2006"}, {"Date of Last Contact", "01/10/2008"},
    {"Date of 1st Crs RX--CoC", "07/01/2006"},
};

// One abstract, given as its differences from kValid, and the exact set of edits that must
// complain about it. A changed field has to be one that kValid names, because fill walks kValid
// and passes over other names.
struct Case {
    std::map<std::string, std::string> changes;  // "=" before a value writes it as stored
    std::set<std::string> failing;               // edits with a message
};

// January of next year: after today, and near enough to be a valid year.
std::string nextYear(const char* monthDay) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 124 gives 1900 + 124 + 1 = 2025, and "01/01/" becomes
    // "01/01/2025".
    return monthDay + std::to_string(local.tm_year + 1900 + 1);
}

// Each row starts again from the valid abstract, so a change that upsets several edits must list
// them all. Some rows change a second field to keep another edit quiet: with the diagnosis moved
// to 02/01/2008 the age becomes 057, since the birthday on 03/15 has not yet come round, and only
// the order of the dates is wrong.
std::vector<Case> cases() {
    std::vector<Case> all = {
    {{}, {}},
    {{{"Record Type", "X"}}, {"Record Type (NAACCR)"}},
    {{{"Sex", "7"}}, {"Sex (NAACCR)"}},
    {{{"Race 1", "9x"}}, {"Race 1 (NAACCR)"}},
    {{{"Addr at DX--State", "QQ"}}, {"Addr at DX--State (NAACCR)"}},
    {{{"Spanish/Hispanic Origin", "x"}, {"Marital Status at DX", "x"}, {"Grade", "x"},
      {"Diagnostic Confirmation", "x"}, {"Type of Reporting Source", "x"}, {"Vital Status", "x"}},
     {"Spanish/Hispanic Origin (NAACCR)", "Marital Status at DX (NAACCR)", "Grade (NAACCR)",
      "Diagnostic Confirmation (NAACCR)", "Type of Reporting Source (NAACCR)", "Vital Status (NAACCR)"}},
    {{{"Laterality", "x"}}, {"Laterality (NAACCR)", "Primary Site, Laterality (NAACCR)"}},
    {{{"Behavior Code ICD-O-3", "5"}},
     {"Behavior ICDO3 (NAACCR)", "Morphology--Type/Behavior ICDO3 (NAACCR)",
      "Behavior ICDO3, Seq Num--Hospital (NAACCR)"}},
    {{{"Date of 1st Contact", "=20061301"}, {"Date of 1st Crs RX--CoC", "=2006073x"}},
     {"Date of 1st Contact (COC)", "Date of 1st Crs RX--COC (COC)"}},
    {{{"Date of Birth", "=19500015"}, {"Date of Last Contact", "=20080132"}},
     {"Date of Birth (NAACCR)", "Date of Last Contact (NAACCR)"}},
    {{{"Class of Case", "A"}}, {"Class of Case (COC)"}},
    {{{"Primary Site", "C999"}}, {"Primary Site (NAACCR)", "Primary Site, Laterality (NAACCR)"}},
    {{{"Histologic Type ICD-O-3", "1234"}}, {"Histology ICDO3 (NAACCR)"}},
    {{{"Behavior Code ICD-O-3", "0"}},
     {"Morphology--Type/Behavior ICDO3 (NAACCR)", "Behavior ICDO3, Seq Num--Hospital (NAACCR)"}},
    {{{"Behavior Code ICD-O-3", "2"}, {"Diagnostic Confirmation", "7"}},
     {"Diagnostic Confirmation, Behavior ICDO3 (NAACCR)"}},
    {{{"Laterality", "0"}}, {"Primary Site, Laterality (NAACCR)"}},
    {{{"Sex", "1"}, {"Primary Site", "C530"}, {"Laterality", "0"}}, {"Primary Site, Sex (NAACCR)"}},
    {{{"Grade", "5"}}, {"Grade, Histology ICDO3 (NAACCR)"}},
    {{{"Histologic Type ICD-O-3", "9823"}}, {"Primary Site, Leukemia (NAACCR)"}},
    {{{"Sequence Number--Hospital", "5"}}, {"Sequence Number--Hospital (NAACCR)"}},
    {{{"Addr at DX--Postal Code", "1910"}}, {"Addr at DX--Postal Code (NAACCR)"}},
    {{{"Addr at DX--Postal Code", "191031234"}}, {}},
    {{{"Age at Diagnosis", "057"}}, {"Age, Birth Date, Date of Diagnosis (NAACCR)"}},
    {{{"Age at Diagnosis", "130"}},
     {"Age at Diagnosis (NAACCR)", "Age at Diagnosis over 100 (NAACCR)",
      "Age, Birth Date, Date of Diagnosis (NAACCR)"}},
    {{{"Date of Diagnosis", "02/30/2006"}},
     {"Date of Diagnosis (NAACCR)", "Age, Birth Date, Date of Diagnosis (NAACCR)"}},
    {{{"Date of Diagnosis", "02/01/2008"}, {"Age at Diagnosis", "057"}},
     {"Date of Diagnosis, Date Last Contact (NAACCR)"}},
    {{{"Date of Birth", "07/01/2006"}},
     {"Date of Birth, Date of Diagnosis (NAACCR)", "Age, Birth Date, Date of Diagnosis (NAACCR)"}},
    {{{"Date of 1st Contact", "02/01/2008"}}, {"Date 1st Contact, Date Last Contact (COC)"}},
    {{{"Date of Diagnosis", "=20060699"}}, {}},  // an unknown day
    {{{"Date of Birth", "=19509999"}, {"Age at Diagnosis", "055"}}, {}},
    {{{"Date of Last Contact", ""}},
     {"Vital Status, Date of Last Contact (NAACCR)"}},
    {{{"Name--Last", ""}, {"Sex", ""}},
     {"Name--Last (Required)", "Sex (Required)"}},
    {{{"Date of Diagnosis", ""}, {"Primary Site", ""}, {"Histologic Type ICD-O-3", ""},
      {"Behavior Code ICD-O-3", ""}, {"Accession Number--Hosp", ""}},
     {"Date of Diagnosis (Required)", "Primary Site (Required)", "Histology ICDO3 (Required)",
      "Behavior ICDO3 (Required)", "Accession Number--Hosp (Required)"}},
    };
    // Added at run time because it depends on the clock. The last contact is a day after the
    // diagnosis, so the two stay in order and only the comparisons with today complain; the age of
    // 999 brings no message from the age edits.
    all.push_back({{{"Date of Diagnosis", nextYear("01/01/")}, {"Date of Last Contact", nextYear("01/02/")},
                    {"Age at Diagnosis", "999"}},
                   {"Date of Diagnosis, Today (NAACCR)", "Date of Last Contact, Today (NAACCR)"}});
    return all;
}

// SetUp carries out the opening calls once per test and leaves the record handles, the fields by
// name and the loaded edit set in the members below. A test then fills the abstract, runs the
// edits and reads the messages with failingEdits. A fatal failure in SetUp keeps the test body
// from running on half-made state.
class SampleEdits : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::closeAllMetafiles();
        const std::string path = std::string(TAVRIN_APP_DIR) + "/Vetra/TAVRIN11.RMF";
        char version[5] = {};
        ASSERT_EQ(0, VR_Init(path.c_str(), version));
        EXPECT_STREQ("2.00", version);
        ASSERT_EQ(0, VR_AllocRecord(6694, &abstract));
        ASSERT_EQ(0, VR_AllocRecord(25, &dateBounds));
        // The text has 24 characters and the record 25, so the last column stays blank.
        ASSERT_EQ(0, VR_UpdateRecord(dateBounds, "010119731231200312312003"));
        // The record must be allocated before this, since the bind ties the fields to it, and
        // fields that do not fit its length would be left out of the listing.
        ASSERT_EQ(0, VR_InitRecordLayout(abstract, kExchange));
        int32_t options = 0;
        ASSERT_EQ(0, VR_RecordLayoutOptions(kExchange, &options));

        int32_t count = 0;
        ASSERT_EQ(0, VR_GetRecordLayoutInit(kExchange, &count));
        // Unlike a loop that stops on 606, this one demands an answer of 0 for every declared
        // field, so a field left out because of the record's length fails here.
        for (int32_t i = 0; i < count; ++i) {
            LayoutField f;
            char sName[26], lName[26], type[5], tName[26];
            ASSERT_EQ(0, VR_GetRecordLayoutField(&f.start, &f.local, sName, lName, type, tName, &f.length,
                                                 &f.handle));
            f.type = type;
            // Keyed by the S name, so two fields with the same name would collapse into one; the
            // first test's check on the size of the map would show it.
            fields[sName] = f;
        }
        int32_t left = 0;
        char spare[26];
        // The list must end exactly at the declared count. The values are of no interest, so the
        // outputs share one variable and one buffer.
        EXPECT_EQ(606, VR_GetRecordLayoutField(&left, &left, spare, spare, spare, spare, &left, &left));

        int32_t sets = 0;
        ASSERT_EQ(0, VR_GetEditSetCount(&sets));
        ASSERT_EQ(1, sets);
        char name[51];
        ASSERT_EQ(0, VR_GetEditSetName(1, name));
        ASSERT_STREQ(kEditSet, name);
        int32_t status = -1;
        ASSERT_EQ(0, VR_LoadEditSet(&set, name, &status, 1));
        ASSERT_EQ(0, status);
        ASSERT_EQ(0, VR_GetEditSetSize(set, &editCount));
    }
    void TearDown() override { enginetest::closeAllMetafiles(); }

    // Writes one field in one of two ways. A date such as 06/20/2006 goes through VR_UpdateField
    // as D6, which turns it into the field's own form. Other values, empty dates and values marked
    // with "=" go straight into the columns, so "=20061301" can store a date that is not valid. A
    // failed ASSERT here leaves only this method, and fill goes on with its next field.
    void write(const std::string& name, const std::string& value) {
        auto it = fields.find(name);
        // find instead of [], which would add an empty entry for a misspelt name and hide the
        // mistake.
        ASSERT_NE(fields.end(), it) << name;
        const LayoutField& f = it->second;
        if (f.type[0] == 'D' && !value.empty() && value[0] != '=') {
            ASSERT_EQ(0, VR_UpdateField(f.handle, value.c_str(), "D6")) << name;
        } else {
            std::string stored = !value.empty() && value[0] == '=' ? value.substr(1) : value;
            ASSERT_EQ(0, VR_UpdateRecordEx(abstract, stored.c_str(), f.start, f.length)) << name;
        }
    }
    void fill(const std::map<std::string, std::string>& changes) {
        // Blanks the whole record (32 is the space) so that nothing from the previous case
        // survives in fields that are not written again.
        ASSERT_EQ(0, VR_SetRecord(abstract, 32));
        // Each field is written once, with the changed value if there is one, otherwise the valid
        // one. An empty change counts as a change and blanks the field.
        for (const auto& [name, value] : kValid) write(name, changes.count(name) ? changes.at(name) : value);
    }
    // The edits behind the messages of the last run, and their texts.
    std::set<std::string> failingEdits(int32_t count, std::string* texts) {
        // Messages are numbered from 1 up to the count that the run gave, and they belong to the
        // latest run, so this has to be called before the next one. The edit handle from
        // VR_GetEditSetHandle leads to the edit's name. The lines are appended to texts, not put
        // in its place.
        std::set<std::string> names;
        for (int32_t i = 1; i <= count; ++i) {
            int32_t messageSet = 0, edit = -1;
            // The kind is a single letter with its closing zero, such as E or W in the messages
            // checked below.
            char name[51], kind[2], text[255];
            EXPECT_EQ(0, VR_GetEditSetHandle(i, &messageSet, &edit));
            EXPECT_EQ(set, messageSet);
            EXPECT_EQ(0, VR_GetEditName(messageSet, edit, name));
            EXPECT_EQ(0, VR_GetMessageText(kind, i, text, 255));
            names.insert(name);
            *texts += std::string(kind) + " " + name + ": " + text + "\n";
        }
        return names;
    }

    int32_t abstract = -1, dateBounds = -1, set = 0, editCount = 0;
    std::map<std::string, LayoutField> fields;
};

}  // namespace

TEST_F(SampleEdits, TheProgramsCallSequenceFindsWhatEachEditChecks) {
    EXPECT_EQ(362u, fields.size());
    EXPECT_EQ(45, editCount);
    for (const Case& c : cases()) {
        fill(c.changes);
        // The flags are cleared before each run, so that no case starts with those left by the one
        // before it.
        ASSERT_EQ(0, VR_ClearAllFlags());
        int32_t count = -1;
        ASSERT_EQ(0, VR_RunBatch(set, 0, &count));
        std::string texts;
        std::set<std::string> found = failingEdits(count, &texts);
        std::string label;
        for (const auto& [name, value] : c.changes) label += name + "=" + value + " ";
        EXPECT_EQ(c.failing, found) << label << "\n" << texts;
        // The set merges repeated names, so the count is compared as well: an edit that gave two
        // messages would pass the check above but not this one.
        EXPECT_EQ(int32_t(c.failing.size()), count) << label << "\n" << texts;
    }
}

// The date is written as 02/30/2006 but quoted in the message as 20060230, because the message
// shows the value as stored in the record.
TEST_F(SampleEdits, MessagesNameTheFieldAndItsValue) {
    fill({{"Sex", "7"}, {"Date of Diagnosis", "02/30/2006"}, {"Age at Diagnosis", "130"}});
    int32_t count = 0;
    ASSERT_EQ(0, VR_RunBatch(set, 0, &count));
    std::string texts;
    failingEdits(count, &texts);
    EXPECT_NE(std::string::npos, texts.find("E Sex (NAACCR): Sex \"7\" is not a valid sex code\n")) << texts;
    EXPECT_NE(std::string::npos,
              texts.find("E Date of Diagnosis (NAACCR): Date of Diagnosis \"20060230\" is not a valid date: "
                         "invalid as today\n"))
        << texts;
    EXPECT_NE(std::string::npos,
              texts.find("W Age at Diagnosis over 100 (NAACCR): Age at Diagnosis \"130\" is over 100: please confirm"))
        << texts;
    // With warnings suppressed the warning goes.
    ASSERT_EQ(0, VR_RunBatch(set, 0x80, &count));
    // failingEdits appends, so without this the warning from the first run would still be found.
    texts.clear();
    failingEdits(count, &texts);
    EXPECT_EQ(std::string::npos, texts.find("over 100")) << texts;
}

TEST_F(SampleEdits, ASingleFieldRunTakesTheEditsOfThatField) {
    fill({{"Sex", "1"}, {"Primary Site", "C530"}});
    int32_t sexEdit = -1;
    ASSERT_EQ(0, VR_GetEditHandle(set, &sexEdit, "Sex (NAACCR)"));
    // VR_RunSingle takes the field's local number, not its handle.
    const int32_t sex = fields.at("Sex").local;
    int32_t count = -1;
    // With flags 0 only the edits on this field alone run, so the clash between site C530 and sex
    // 1 goes unseen. Flag 4 below adds the edits that share the field with others, and one message
    // appears.
    ASSERT_EQ(0, VR_RunSingle(set, sex, 0, &count));
    EXPECT_EQ(0, count);  // 1 is a valid sex code
    ASSERT_EQ(0, VR_RunSingle(set, sex, 4, &count));
    ASSERT_EQ(1, count);  // with the edits of several fields: site and sex disagree
    int32_t messageSet = 0, edit = -1;
    ASSERT_EQ(0, VR_GetEditSetHandle(1, &messageSet, &edit));
    char name[51], text[255];
    ASSERT_EQ(0, VR_GetEditName(set, edit, name));
    EXPECT_STREQ("Primary Site, Sex (NAACCR)", name);
    // The program maps "%C<k>" back to its own fields.
    ASSERT_EQ(0, VR_GetEditInfo(set, edit, "%C2", text, 255));
    // The answer is the start column in brackets. Sex is the second field of this edit, which is
    // what the 2 in "%C2" asks for.
    EXPECT_EQ("(" + std::to_string(fields.at("Sex").start) + ")", std::string(text));
    int32_t length = 0;
    char description[20000];
    ASSERT_EQ(0, VR_GetEditDescript(set, edit, 77, sizeof description, &length, description, 1));
    EXPECT_GT(length, 0);
    int32_t runFlags = 0, runField = 0, edits = 0;
    // The set remembers its latest run: the flags 4 and the field's local number are those of the
    // second VR_RunSingle.
    ASSERT_EQ(0, VR_GetEditSetInfo(set, name, &edits, &runFlags, &runField));
    EXPECT_EQ(4, runFlags);
    EXPECT_EQ(sex, runField);
}

TEST_F(SampleEdits, EveryCodedFieldOffersItsCodesAsAChoiceList) {
    char widths[20], text[4000];
    int32_t total = 0, count = 0, returned = 0;
    ASSERT_EQ(0, VR_InitFieldChoices(fields.at("Sex").local, "", widths, &total, &count));
    EXPECT_EQ(5, count);
    // Asks for up to 100 choices from the first on, but only the five that exist come back.
    ASSERT_EQ(0, VR_GetChoices(text, 1, 100, &returned));
    EXPECT_EQ(5, returned);
    // Code and description stand side by side with nothing between them, so "1" and "Male" read as
    // "1Male". Only the first five characters are compared, as the text goes on after them.
    EXPECT_EQ(std::string("1Male"), std::string(text, 5));
    EXPECT_EQ(0, VR_FreeChoices());
}
