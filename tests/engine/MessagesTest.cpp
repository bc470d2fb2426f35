// The message list (cap and notice, callback, kinds, counts of the current
// edit), the message texts with their %-substitutions, and the flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "store/MetaFile.h"

using namespace vetra;
using enginetest::repeat;
using enginetest::TempDir;

namespace {

// Templates whose built texts pass 511 characters, and one of odd place-holders.
const std::vector<std::pair<int32_t, std::string>>& longTemplates() {
    static const std::vector<std::pair<int32_t, std::string>> templates = {
        {401, ".." + repeat("%N2", 23) + "%S12zz"},
        {402, "...." + repeat("%N2", 23) + "%S1"},
        {403, "..." + repeat("%N2", 23) + "%S1"},
        {404, "......" + repeat("%N2", 23) + "tail"},
        {405, repeat("%N2", 30) + "%V1"},
        {406, "%% 50% %v1%s1 %e%k %D %DC %Dc 7%"}};
    return templates;
}

std::vector<std::string>* received = nullptr;
void collect(int32_t userValue, const char* text) {
    if (received != nullptr) received->push_back(std::to_string(userValue) + ":" + text);
}

class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        metabuild::Catalogue c = enginetest::testCatalogue();
        c.messages = {{101, "Message one"},
                      {200, "%V1 of %S1 at %C1"},
                      {201, "[%V2] [%X1] [%S0] [%S100] [%E] [%K]"},
                      {202, "%DC / %D1 / %D x"},
                      {203, "%F1 %L1 %N1 %W1 %W2"},
                      {204, "%V1|%V2|%V3    "}};
        for (const auto& [number, text] : longTemplates()) c.messages.push_back({number, text});
        path = enginetest::writeMetafile(dir, c);
        mf = std::make_unique<TMetaFile>(path.c_str(), nullptr, &collect, 7);
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(60, &record));
        ASSERT_EQ(0, mf->records.VRi_SetRecord(record, ' '));
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(record, "NAACCR", 0));
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(80, &dates));
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(dates, "DATES", 0));
        received = &texts;
    }
    void TearDown() override { received = nullptr; }

    std::string build(int32_t number, std::vector<int32_t> fields, int32_t limit = 255) {
        MessageRecord r;
        r.messageNumber = number;
        for (std::size_t i = 0; i < fields.size(); ++i) r.fields[i] = fields[i];
        return mf->messageBuilder.VRi_GetMessage(r, MessageBuilder::kModeTable, limit);
    }
    std::string text(int32_t index, int32_t* code = nullptr, char* kind = nullptr) {
        char buffer[256] = "untouched";
        char letter[2] = "?";
        int32_t answer = mf->messages.VRi_GetMessageText(kind != nullptr ? kind : letter, index, buffer, 256);
        if (code != nullptr) *code = answer;
        return buffer;
    }

    TempDir dir;
    std::string path;
    std::unique_ptr<TMetaFile> mf;
    int32_t record = -1, dates = -1;
    std::vector<std::string> texts;
};

}  // namespace

TEST_F(Messages, The400thMessageIsTheNoticeAndLaterOnesAreOnlyCounted) {
    for (int i = 1; i <= 450; ++i) mf->messages.VRi_AddMessage("failure " + std::to_string(i), 0, 5);
    int32_t count = 0;
    ASSERT_EQ(0, mf->messages.VRi_GetMessageCount(&count));
    EXPECT_EQ(450, count);
    int32_t code = -1;
    char kind[2] = {};
    EXPECT_EQ("failure 399", text(399, &code, kind));
    EXPECT_EQ(0, code);
    EXPECT_STREQ("E", kind);
    EXPECT_EQ("Edit Engine Message: MAXIMUM OF 399 ERRORS PER RECORD EXCEEDED.", text(400, &code, kind));
    EXPECT_STREQ("M", kind);
    EXPECT_EQ(0, mf->messages.VRi_MessageEdit(400, nullptr));
    for (int32_t index : {401, 450}) {
        EXPECT_EQ("", text(index, &code));
        EXPECT_EQ(321, code);
    }
    text(451, &code);
    EXPECT_EQ(313, code);
    text(0, &code);
    EXPECT_EQ(314, code);
    // The callback saw every text, the notice in 400th place; no edit ran, so
    // the 399 errors were counted outside an edit.
    ASSERT_EQ(450u, texts.size());
    EXPECT_EQ("7:failure 1", texts[0]);
    EXPECT_EQ("7:Edit Engine Message: MAXIMUM OF 399 ERRORS PER RECORD EXCEEDED.", texts[399]);
    EXPECT_EQ("7:failure 450", texts[449]);
    EXPECT_EQ(399, mf->run.outsideErrorCount);
    mf->messages.VRi_ClearMessages();
    EXPECT_EQ(0, mf->messages.VRi_MessageCount());
}

TEST_F(Messages, WithoutMessagesTheTextIsThatOfTheLastEngineError) {
    int32_t code = -1;
    char kind[2] = "?";
    EXPECT_EQ("No error; this is the default initialization value.", text(1, &code, kind));
    EXPECT_EQ(0, code);
    EXPECT_STREQ("", kind);
    // Index -1: the last-engine-error message, as a warning.
    mf->errors.setMessage("Missing field \"X\" in edit \"Y\"");
    EXPECT_EQ("Missing field \"X\" in edit \"Y\"", text(-1, &code, kind));
    EXPECT_STREQ("W", kind);
    // A short buffer gets the text cut, with its NUL.
    mf->messages.VRi_AddMessage("a warning text", 2, 9);
    char shortBuffer[6];
    EXPECT_EQ(0, mf->messages.VRi_GetMessageText(kind, 1, shortBuffer, sizeof shortBuffer));
    EXPECT_STREQ("a war", shortBuffer);
    EXPECT_STREQ("W", kind);
}

TEST_F(Messages, BeforeAnyEditRanErrorsAndWarningsCountOutsideAnEdit) {
    mf->messages.VRi_AddMessage("e", 0, 1);
    mf->messages.VRi_AddMessage("w", 2, 1);
    mf->messages.VRi_AddMessage("m", 1, 1);
    EXPECT_EQ(1, mf->run.outsideErrorCount);
    EXPECT_EQ(1, mf->run.outsideWarningCount);
    char letter[2];
    EXPECT_EQ(0, mf->messages.VRi_MessageKind(3, letter));
    EXPECT_STREQ("M", letter);
    EXPECT_EQ(-1, mf->messages.VRi_MessageKind(4, letter));
    EXPECT_STREQ(" ", letter);
}

TEST_F(Messages, PlaceHoldersAreFilledFromTheRecordsFields) {
    ASSERT_EQ(0, mf->records.VRi_UpdateRecordEx(record, "Ann", 2, 5));
    ASSERT_EQ(0, mf->records.VRi_UpdateRecordEx(record, "12/31/2003", 11, 10));
    EXPECT_EQ("Ann of Name at (2)", build(200, {20}));
    mf->run.currentEditName = "Name check";
    mf->run.outsideErrorCount = 3;
    EXPECT_EQ("[<BLANK>] [] [xxx] [xxx] [Name check] [3]", build(201, {20}));
    mf->run.dateErrorKind = 64;
    EXPECT_EQ("missing the month / missing the month / xxx x", build(202, {40}));
    EXPECT_EQ("TName LongName Name/LongName _ _ _ _ _  _ _ _ _ _ _ _ _ _ _ ", build(203, {20, 40}));
    // A date shows as the record holds it; a blank field as <BLANK>; a
    // number missing from the table gives the not-found text whatever the limit.
    EXPECT_EQ("12/31/2003|<BLANK>|<BLANK>", build(204, {40, 10}));
    EXPECT_EQ("12/31", build(204, {40}, 5));
    EXPECT_EQ("<Vetra Message: Error message number 999 not found>", build(999, {}, 5));
    // The message-number override replaces the record's number; -1 takes the
    // last-engine-error message as template.
    mf->interpreter.messageOverride = -1;
    mf->errors.setMessage("custom %S1");
    EXPECT_EQ("custom Name", build(200, {20}));
    mf->interpreter.messageOverride = 0;
    // Mode 1 cuts at 72 characters at most; mode -1 takes the caller's template.
    MessageRecord r;
    r.messageNumber = 5;
    r.fields[0] = 20;
    std::string own = "own %S1" + std::string(100, '.');
    mf->messageBuilder.VRi_GetMessage(r, MessageBuilder::kModeCallerText, own, 255);
    EXPECT_EQ("own Name" + std::string(100, '.'), own);
    r.messageNumber = -1;
    mf->errors.setMessage(std::string(100, 'x'));
    mf->messageBuilder.VRi_GetMessage(r, MessageBuilder::kModeShort, own, 255);
    EXPECT_EQ(std::string(72, 'x'), own);
}

TEST_F(Messages, FlagsHaveTheirRangesForReadingSettingAndClearing) {
    int32_t value = 0;
    EXPECT_EQ(0, mf->flags.VRi_SetFlag(1001, 5));
    EXPECT_EQ(320, mf->flags.VRi_CheckFlag(&value, 1001));
    EXPECT_EQ(EngineFlags::kMarker, value);
    EXPECT_EQ(322, mf->flags.VRi_SetFlag(0, 1));
    EXPECT_EQ(322, mf->flags.VRi_SetFlag(1002, 1));
    EXPECT_EQ(-1, mf->flags.VRi_IncrementFlag(0));
    EXPECT_EQ(0, mf->flags.VRi_SetFlag(250, 2));
    EXPECT_EQ(0, mf->flags.VRi_IncrementFlag(250));
    EXPECT_EQ(0, mf->flags.VRi_SetFlag(1000, 0x7FFFFFFF));
    EXPECT_EQ(0, mf->flags.VRi_CheckFlag(&value, 250));
    EXPECT_EQ(3, value);
    int32_t count = 0, sum = 0;
    EXPECT_EQ(0, mf->flags.VRi_CountFlags(&count));
    EXPECT_EQ(2, count);  // 1001 is not counted
    EXPECT_EQ(0, mf->flags.VRi_SumFlags(&sum));
    EXPECT_EQ(int32_t(0x80000002u), sum);  // wraps
    EXPECT_EQ(0, mf->flags.VRi_ClearAllFlags());
    EXPECT_EQ(0, mf->flags.VRi_CountFlags(&count));
    EXPECT_EQ(0, count);
}

TEST_F(Messages, AnEditsReportCountsItsFlagAndAddsItsMessage) {
    MessageRecord r;
    r.messageNumber = 101;
    mf->reports.VRi_ReportEditMessage(0, r);
    mf->reports.VRi_ReportEditMessage(2, r);
    mf->interpreter.messageOverride = 200;  // error_msg(200) in the edit
    r.fields[0] = 20;
    mf->reports.VRi_ReportEditMessage(0, r);
    mf->interpreter.messageOverride = 0;
    int32_t value = 0;
    mf->flags.VRi_CheckFlag(&value, 101);
    EXPECT_EQ(2, value);
    mf->flags.VRi_CheckFlag(&value, 200);
    EXPECT_EQ(1, value);
    char kind[2];
    EXPECT_EQ("Message one", text(1, nullptr, kind));
    EXPECT_STREQ("E", kind);
    text(2, nullptr, kind);
    EXPECT_STREQ("W", kind);
    EXPECT_EQ("<BLANK> of Name at (2)", text(3));
    int32_t number = 0;
    mf->messages.VRi_MessageEdit(3, &number);
    EXPECT_EQ(200, number);

    // The default of user function 2 raises errors up to the first 0.
    const int32_t numbers[5] = {101, 300, 0, 202, 0};
    mf->messages.VRi_ClearMessages();
    EXPECT_EQ(0, mf->reports.VRi_DefaultRaiseErrors(numbers));
    EXPECT_EQ(2, mf->messages.VRi_MessageCount());
    mf->flags.VRi_CheckFlag(&value, 300);
    EXPECT_EQ(1, value);
    EXPECT_EQ(1, mf->reports.VRi_DefaultAnyFlagSet(numbers));
    const int32_t clear[5] = {5, 6, 0, 300, 0};
    EXPECT_EQ(0, mf->reports.VRi_DefaultAnyFlagSet(clear));
}

// A built text is cut at 511 characters as soon as a substitution makes it
// longer: what the cut leaves of the rest is still read for place-holders
// (a number cut short names another field, a letter alone names none, a
// lone % stays), and nothing after the cut is filled in. The same rule
// holds for a message of the table and for a caller's template.
TEST_F(Messages, TheBuiltTextIsCutAt511CharactersAfterEachSubstitution) {
    ASSERT_EQ(0, mf->records.VRi_UpdateRecordEx(record, "Ann", 2, 5));
    const std::string both = repeat("DxDate/DateOfDiagnosis", 23);  // 506 characters
    // By number, as longTemplates() gives them.
    const std::string expected[] = {
        ".." + both + "Nam",                // %S12 cut to %S1
        "...." + both + "%",                // the rest cut to a lone %: kept as it is
        "..." + both + "xx",                // ...or to %S, which names no field
        "......" + both.substr(0, 505),     // the substitution itself passes 511
        repeat("DxDate/DateOfDiagnosis", 24).substr(0, 511),  // %V1 is never reached
        "xxx 50xxxAnnName Name check3 xxx missing the month missing the month 7%",
    };
    mf->run.currentEditName = "Name check";
    mf->run.outsideErrorCount = 3;
    mf->run.dateErrorKind = 64;
    for (std::size_t i = 0; i < longTemplates().size(); ++i) {
        const auto& [number, source] = longTemplates()[i];
        SCOPED_TRACE(number);
        const std::string table = build(number, {20, 40}, 1000);
        EXPECT_EQ(expected[i], table);
        // The same template given by the caller.
        MessageRecord r;
        r.fields[0] = 20;
        r.fields[1] = 40;
        std::string own = source;
        mf->messageBuilder.VRi_GetMessage(r, MessageBuilder::kModeCallerText, own, 1000);
        EXPECT_EQ(expected[i], own);
        // A limit cuts the built text once more.
        EXPECT_EQ(expected[i].substr(0, 40), build(number, {20, 40}, 40));
    }
}

// Each number is looked up once, found or not, whatever its range: asking
// again gives the same answer, and a number of the table still gives its text.
TEST_F(Messages, ANumberGivesTheSameTextEveryTimeItIsAskedFor) {
    const auto missing = [](int32_t n) {
        return "<Vetra Message: Error message number " + std::to_string(n) + " not found>";
    };
    ASSERT_EQ(0, mf->records.VRi_UpdateRecordEx(record, "Ann", 2, 5));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int32_t n : {-5, 0, 999, 9999, 10000, 123456}) EXPECT_EQ(missing(n), build(n, {}, 5));
        EXPECT_EQ("Message one", build(101, {}));
        EXPECT_EQ("Ann of Name at (2)", build(200, {20}));
    }
    // The override takes any number, above the table's four digits too.
    mf->interpreter.messageOverride = 20000;
    EXPECT_EQ(missing(20000), build(101, {}));
    mf->interpreter.messageOverride = 0;
}
