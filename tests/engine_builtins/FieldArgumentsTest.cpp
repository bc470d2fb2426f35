// Field arguments of compiled calls read from a run's shared field reads:
// the same answers, failure codes and record bytes as the token path, for
// short, long, date, binary and missing fields, fields at a record's end,
// fields written between reads, and after the field table or the records
// move.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Description.h"
#include "EditCompiler.h"
#include "EngineTestSupport.h"
#include "logic/DecodedLogic.h"
#include "store/MetaFile.h"

using namespace vetra;

namespace {

enum Local { kText = 10, kChar = 20, kDate = 30, kCount = 40, kLong = 50, kLast = 60, kCut = 70, kUnbound = 80 };
constexpr int32_t kMainLength = 121;
constexpr int32_t kLongLength = 100;

metabuild::Catalogue catalogue() {
    metabuild::Catalogue c;
    metabuild::LayoutSpec main{1, "MAIN", {}};
    main.fields = {{kText, "S", 1, 5, ' ', "Text", "", ""},
                   {kChar, "C", 6, 1, ' ', "Char", "", ""},
                   {kDate, "D1", 7, 8, ' ', "Date", "", ""},
                   {kCount, "I", 15, 4, ' ', "Count", "", ""},
                   {kLong, "S", 19, kLongLength, ' ', "Long", "", ""},
                   {kLast, "S", 119, 3, ' ', "Last", "", ""}};  // ends where the record ends
    // Bound to a record shorter than its field: the field lies in no record.
    metabuild::LayoutSpec cut{2, "CUT", {{kCut, "S", 1, 10, ' ', "Cut", "", ""}}};
    metabuild::LayoutSpec unbound{3, "UNBOUND", {{kUnbound, "S", 1, 4, ' ', "Unbound", "", ""}}};
    c.layouts = {main, cut, unbound};
    c.editSets = {{"ALL EDITS", {}}};
    c.messages = {{1, "Empty"}};
    return c;
}

class FieldArguments : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new enginetest::TempDir;
        path_ = enginetest::writeMetafile(*dir_, catalogue());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    // A fresh engine with MAIN's record holding `bytes` (blank-padded).
    void open(const std::string& bytes) {
        mf = std::make_unique<TMetaFile>(path_.c_str(), nullptr, nullptr, 0);
        int32_t cutRecord = -1;
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(kMainLength, &record));
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(6, &cutRecord));
        fill(bytes);
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(record, "MAIN", 0));
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(cutRecord, "CUT", 0));
    }
    void fill(const std::string& bytes) {
        std::string padded = bytes;
        padded.resize(std::size_t(kMainLength), ' ');
        std::memcpy(mf->records.bytes(record), padded.data(), padded.size());
        mf->records.noteChange();
    }
    std::string recordBytes() const {
        return std::string(reinterpret_cast<const char*>(mf->records.bytes(record)), std::size_t(kMainLength));
    }

    struct Observed {
        int32_t result = 0, code = 0, status = 0;
        std::string bytes;
        bool operator==(const Observed& o) const {
            return result == o.result && code == o.code && status == o.status && bytes == o.bytes;
        }
    };
    // The logic on a fresh engine, compiled or read token by token.
    Observed runWith(const std::string& logic, const std::string& bytes, bool compiled) {
        open(bytes);
        DecodedLogic decoded(logic, compiled, compiled);
        Observed r;
        try {
            r.result = mf->interpreter.VRi_interpret(decoded);
        } catch (const EngineFailure&) {
            r.result = INT32_MIN;
            r.code = mf->errors.last();
        }
        r.status = mf->fieldText.fieldStatus();
        r.bytes = recordBytes();
        return r;
    }

    std::unique_ptr<TMetaFile> mf;
    int32_t record = -1;

private:
    static enginetest::TempDir* dir_;
    static std::string path_;
};

enginetest::TempDir* FieldArguments::dir_ = nullptr;
std::string FieldArguments::path_;

std::string binary(int32_t value) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[std::size_t(i)] = char(uint32_t(value) >> (8 * i));
    return b;
}

// MAIN's record: Text (5), Char (1), Date (8), Count (4), Long (100), Last (3).
std::string mainRecord(const std::string& text, const std::string& date, int32_t count, const std::string& longText,
                       const std::string& last) {
    auto cell = [](std::string s, std::size_t width) {
        s.resize(width, ' ');
        return s;
    };
    return cell(text, 5) + "c" + cell(date, 8) + binary(count) + cell(longText, std::size_t(kLongLength)) + cell(last, 3);
}

}  // namespace

// empty and the other text and date built-ins, each field named again and
// again in one run (the later calls answer from the run's shared read),
// give what the token path gives for every kind of field content.
TEST_F(FieldArguments, RepeatedFieldArgumentsAnswerAsTheTokenPath) {
    const std::string blankLong(kLongLength, ' ');
    std::string lateLong = blankLong;  // a character past what a compiled text argument holds
    lateLong[85] = 'x';
    const std::vector<std::string> records = {
        mainRecord("", "", 0, "", ""),
        mainRecord("ab", "20030405", 7, "long", "xyz"),
        mainRecord(" \t\n\r", "2003AB05", -1, lateLong, "  z"),
        mainRecord(std::string("\0b", 2), "   1    ", 0, std::string("\0x", 2), std::string("\0\0\0", 3)),
        mainRecord("  .  ", "00000000", 12345, std::string(kLongLength, 'L'), "\t"),
    };
    const char* const snippets[] = {
        "return empty(#10) + empty(#10) * 2 + empty(#20) * 4 + empty(#20) * 8 + empty(#60) * 16 + empty(#60) * 32;",
        "return empty(#30) + empty(#30) * 2 + empty(#40) * 4 + empty(#40) * 8 + empty(#50) * 16 + empty(#50) * 32;",
        "return empty(#70) + empty(#70) * 2 + empty(#80) * 4 + empty(#80) * 8 + empty(#9999) * 16 + empty(#9999) * 32;",
        "return empty(#30) + valid_date(#30) * 2 + empty(#30) * 4 + date_year(#30) * 8 + empty(#10) * 100000000;",
        "return empty(\"  \") + empty(left(#10, 2)) * 2 + empty(#10) * 4 + empty(trim(#50, 3)) * 8 + empty(#10) * 16;",
        "return strlen(#10) + strlen(#50) * 10 + strlen(#60) * 1000 + strlen(#10) * 10000 + strlen(#50) * 100000;",
        "return inlist(#10, \"ab\") + strcmp(#60, \"xyz\") * 2 + match(#20, \"a\") * 8 + val(#40) * 16 + val(#30);",
        // Written between reads: the reads after the write see the new bytes.
        "int r; r = empty(#10); putfield(#10, \"q\"); return r * 10 + empty(#10) + strlen(#10) * 100;",
        "int r; r = empty(#60); putfield(#60, \"   \"); return r * 10 + empty(#60) + empty(#60) * 100;",
        "int r; r = empty(#30); putfield(#30, \"20040506\"); return r * 10 + empty(#30) + date_month(#30) * 100;",
        "int r; r = empty(#50); putfield(#50, \"\"); return r * 10 + empty(#50) + strlen(#50) * 100;",
        "int r; r = empty(#10) + strlen(#60); copyrecord(\"MAIN\", \"MAIN\"); return r * 10 + empty(#10) + empty(#60);",
    };
    for (const char* source : snippets) {
        const std::string logic = metabuild::compileEdit(source, nullptr).logic;
        ASSERT_FALSE(logic.empty()) << source;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Observed tokens = runWith(logic, records[i], false);
            const Observed compiled = runWith(logic, records[i], true);
            EXPECT_EQ(tokens, compiled) << source << " record " << i << ": token path " << tokens.result << "/"
                                        << tokens.code << ", compiled " << compiled.result << "/" << compiled.code;
        }
    }
}

// A shared read follows its field when the field table or the records
// move: the layout bound anew, freed and bound to another record, or its
// record freed and allocated again; the read then answers what a fresh
// read answers.
TEST_F(FieldArguments, SharedReadsFollowTheFieldWhenRecordsOrLayoutsMove) {
    open(mainRecord("Smith", "20030405", 7, "", "end"));
    FieldText& f = mf->fieldText;
    auto shared = [&](int32_t local) {
        bool stable = false;
        const std::string_view view = f.sharedText(local, stable);
        return std::string(view) + (view.data() == nullptr ? "<none>" : "");
    };
    auto fresh = [&](int32_t local) {
        const char* text = f.VRi_FieldValueByNumber(local);
        return text != nullptr ? std::string(text).substr(0, std::size_t(FieldText::kSharedText)) : std::string("<none>");
    };
    auto expectFresh = [&](const char* step) {
        for (int32_t local : {kText, kDate, kCount, kLast, kCut, kUnbound}) {
            const std::string first = shared(local), again = shared(local);
            EXPECT_EQ(fresh(local), first) << step << " local " << local;
            EXPECT_EQ(first, again) << step << " local " << local;
        }
    };
    expectFresh("at first");

    // MAIN bound again to another record of other bytes.
    int32_t other = -1;
    ASSERT_EQ(0, mf->records.VRi_AllocRecord(kMainLength, &other));
    const std::string otherBytes = mainRecord("Jones", "19990101", 9, "", "fin");
    std::memcpy(mf->records.bytes(other), otherBytes.data(), otherBytes.size());
    ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(other, "MAIN", 0));
    EXPECT_EQ("Jones", shared(kText));
    expectFresh("bound again");

    // MAIN freed, then bound to a record too short for its last fields.
    ASSERT_EQ(0, mf->layouts.VRi_FreeRecordLayout("MAIN"));
    EXPECT_EQ("<none>", shared(kText));
    expectFresh("freed");
    int32_t shortRecord = -1;
    ASSERT_EQ(0, mf->records.VRi_AllocRecord(20, &shortRecord));
    std::memcpy(mf->records.bytes(shortRecord), "Brown", 5);
    ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(shortRecord, "MAIN", 0));
    EXPECT_EQ("Brown", shared(kText));
    EXPECT_EQ("<none>", shared(kLast));
    expectFresh("short record");

    // The record under MAIN freed, and a new one allocated in its slot.
    ASSERT_EQ(0, mf->records.VRi_FreeRecord(shortRecord));
    EXPECT_EQ("<none>", shared(kText));
    int32_t again = -1;
    ASSERT_EQ(0, mf->records.VRi_AllocRecord(kMainLength, &again));
    EXPECT_EQ(shortRecord, again);
    const std::string againBytes = mainRecord("Green", "20101010", 3, "", "new");
    std::memcpy(mf->records.bytes(again), againBytes.data(), againBytes.size());
    EXPECT_EQ("<none>", shared(kText));  // not bound yet
    ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(again, "MAIN", 0));
    EXPECT_EQ("Green", shared(kText));
    expectFresh("allocated again");
}

namespace {

// The caller's function writes a blank Other into the record's memory.
TMetaFile* writing = nullptr;
int32_t writtenRecord = -1;
void blankOther(int32_t, const char*) { writing->records.bytes(writtenRecord)[1] = ' '; }

}  // namespace

// An edit after a reported message answers empty from what the caller's
// function left in the record, not from the run's earlier read.
TEST(SharedFieldEmpty, AnEditAfterAMessageSeesWhatTheCallersFunctionWrote) {
    const char* const description = R"DESC(
layout 1 MAIN
  field 10 C 1 1 Code
  field 20 C 2 1 Other
message 1 "Other %V1 is set"
edit "Fails unless Other is empty" 1
  logic
    if (empty(#S"Other")) return pass;
    return fail;
  end
edit "Passes when Other is empty" 1
  logic
    if (empty(#S"Other") && empty(#S"Other")) return pass;
    return fail;
  end
editset "BLANKS" "Fails unless Other is empty" "Passes when Other is empty"
)DESC";
    enginetest::TempDir dir;
    const std::string path = enginetest::writeMetafile(dir, metabuild::parseDescription(description));
    TMetaFile mf(path.c_str(), nullptr, nullptr, 0);
    int32_t set = 0, status = -1;
    ASSERT_EQ(0, mf.records.VRi_AllocRecord(2, &writtenRecord));
    ASSERT_EQ(0, mf.layouts.VRi_OptInitRecordLayout(writtenRecord, "MAIN", 0));
    ASSERT_EQ(0, mf.editSets.VRi_LoadEditSet(&set, "BLANKS", &status, 1));
    writing = &mf;
    struct Case {
        MessagesCallback callback;
        int32_t messages;
    };
    for (const Case& c : {Case{nullptr, 2}, Case{&blankOther, 1}, Case{nullptr, 2}}) {
        ASSERT_EQ(0, mf.records.VRi_UpdateRecord(writtenRecord, "AX"));
        int32_t count = -1;
        ASSERT_EQ(0, mf.VRi_RunBatch(set, 0, &count, 3, c.callback));
        EXPECT_EQ(c.messages, count) << "callback " << (c.callback != nullptr);
    }
    writing = nullptr;
}
