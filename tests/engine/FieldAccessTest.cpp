// Field text in every stored form, lookups by local number, the field
// options and the field writer, on a metafile object used directly.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "EngineTestSupport.h"
#include "logic/TextNumber.h"
#include "logic/TreeWalk.h"
#include "store/MetaFile.h"

using namespace vetra;
using enginetest::TempDir;

namespace {

class FieldAccess : public ::testing::Test {
protected:
    void SetUp() override {
        std::string path = enginetest::writeMetafile(dir, enginetest::testCatalogue());
        mf = std::make_unique<TMetaFile>(path.c_str(), nullptr, nullptr, 0);
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(80, &dates));
        ASSERT_EQ(0, mf->records.VRi_AllocRecord(60, &naaccr));
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(dates, "DATES", 0));
        ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(naaccr, "NAACCR", 0));
    }
    int32_t field(int32_t local) { return mf->fieldHandles.VRi_FieldHandleByLocal(local, nullptr); }
    // Puts raw bytes into a field's columns and reads the field back.
    std::string read(int32_t local, const std::string& bytes) {
        const LayoutField& row = mf->layouts.rows()[std::size_t(field(local))];
        std::memcpy(mf->layouts.fieldAddress(field(local)), bytes.data(),
                    std::min<std::size_t>(bytes.size(), std::size_t(row.length)));
        mf->fieldText.clearDatePartFlag();
        const char* text = mf->fieldText.VRi_FldAccess(field(local));
        return text != nullptr ? text : "<null>";
    }
    std::string stored(int32_t local) {
        const LayoutField& row = mf->layouts.rows()[std::size_t(field(local))];
        return std::string(reinterpret_cast<const char*>(mf->layouts.fieldAddress(field(local))),
                           std::size_t(row.length));
    }
    static std::string binary(int32_t value) {
        std::string b(4, '\0');
        for (int i = 0; i < 4; ++i) b[std::size_t(i)] = char(uint32_t(value) >> (8 * i));
        return b;
    }

    TempDir dir;
    std::unique_ptr<TMetaFile> mf;
    int32_t dates = -1, naaccr = -1;
};

enum Local { D1 = 101, D2, D3, D4, D5, D6, D7, D8, D9, DA };

// What a read answers and leaves behind, the field text buffer included.
struct ReadState {
    std::string text, buffer;
    int32_t partFlag, blank, status;
    char form;
    bool operator==(const ReadState& o) const {
        return text == o.text && buffer == o.buffer && partFlag == o.partFlag && blank == o.blank &&
               status == o.status && form == o.form;
    }
};

}  // namespace

TEST_F(FieldAccess, DateFieldsReadInEveryForm) {
    struct Case {
        int32_t local;
        std::string bytes;
        const char* text;
        int32_t partFlag;
        int32_t blank;
    };
    const Case cases[] = {
        {D1, "20031231", "20031231", 0, 0},
        {D1, "2003AB31", "2003", 8, 0},
        {D2, binary(20031231), "20031231", 0, 0},
        {D3, "031231", "19031231", 0, 0},
        {D3, "000000", "000000", 0, 0},
        {D4, binary(31231), "19031231", 0, 0},
        {D4, binary(0), std::string(4, '\0').c_str(), 0, 0},
        {D5, "12/31/03", "19031231", 0, 0},
        {D5, " 1/05/03", "19030105", 8, 0},
        {D6, "12/31/2003", "20031231", 0, 0},
        {D6, "12/31/2O03", "21231", 16, 0},
        {D6, "  /  /    ", "  /  /    ", 16, 1},
        {D7, "123103", "19031231", 0, 0},
        {D8, "12312003", "20031231", 0, 0},
        {D9, "122003", "20031201", 0, 0},
        {DA, "1203", "19031201", 0, 0},
        {DA, "    ", "    ", 16, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, read(c.local, c.bytes)) << c.local << " " << c.bytes;
        EXPECT_EQ(c.partFlag, mf->fieldText.datePartFlag()) << c.local << " " << c.bytes;
        EXPECT_EQ(c.blank, mf->fieldText.dateBlank()) << c.local << " " << c.bytes;
        char form = mf->layouts.rows()[std::size_t(field(c.local))].typeCode[1];
        EXPECT_EQ(form, mf->fieldText.lastDateForm());
    }
}

TEST_F(FieldAccess, BlankFirstMonthDigitModeAcceptsABlankInD5) {
    mf->fieldText.setBlankFirstMonthDigit(true);
    EXPECT_EQ("19030105", read(D5, " 1/05/03"));
    EXPECT_EQ(0, mf->fieldText.datePartFlag());
}

// A short date or binary field read again with the same bytes is answered
// from what the first read worked out: each answer must stay what a first
// read gives, flags included, whatever was read in between.
TEST_F(FieldAccess, ReadingTheSameBytesAgainGivesTheSameAnswer) {
    struct Case {
        int32_t local;
        std::string bytes;
    };
    const Case cases[] = {
        {D1, "20031231"}, {D1, "2003AB31"}, {D2, binary(20031231)}, {D3, "031231"},
        {D4, binary(0)},  {D5, " 1/05/03"}, {D6, "12/31/2O03"},      {D6, "  /  /    "},
        {DA, "    "},     {30, binary(-5)}, {80, binary(77)},
    };
    struct Answer {
        std::string text;
        int32_t partFlag, blank;
        char form;
    };
    auto answer = [&](const Case& c) {
        std::string text = read(c.local, c.bytes);
        return Answer{text, mf->fieldText.datePartFlag(), mf->fieldText.dateBlank(), mf->fieldText.lastDateForm()};
    };
    std::vector<Answer> first;
    for (const Case& c : cases) first.push_back(answer(c));
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Answer again = answer(cases[i]);
            EXPECT_EQ(first[i].text, again.text) << cases[i].local << " " << cases[i].bytes;
            EXPECT_EQ(first[i].partFlag, again.partFlag) << cases[i].local << " " << cases[i].bytes;
            EXPECT_EQ(first[i].blank, again.blank) << cases[i].local << " " << cases[i].bytes;
            EXPECT_EQ(first[i].form, again.form) << cases[i].local << " " << cases[i].bytes;
        }

    // The date-part flag stays set by an earlier read until it is cleared,
    // also when the later read is answered from memory.
    read(D1, "20031231");
    read(D1, "2003AB31");
    ASSERT_EQ(8, mf->fieldText.datePartFlag());
    mf->fieldText.VRi_FldAccess(field(D1));
    std::memcpy(mf->layouts.fieldAddress(field(D1)), "20031231", 8);
    EXPECT_STREQ("20031231", mf->fieldText.VRi_FldAccess(field(D1)));
    EXPECT_EQ(8, mf->fieldText.datePartFlag());

    // The blank-first-month-digit mode changes the answer for the same bytes.
    EXPECT_EQ("19030105", read(D5, " 1/05/03"));
    EXPECT_EQ(8, mf->fieldText.datePartFlag());
    mf->fieldText.setBlankFirstMonthDigit(true);
    EXPECT_EQ("19030105", read(D5, " 1/05/03"));
    EXPECT_EQ(0, mf->fieldText.datePartFlag());
    mf->fieldText.setBlankFirstMonthDigit(false);
    read(D5, " 1/05/03");
    EXPECT_EQ(8, mf->fieldText.datePartFlag());
}

// A shared read answers and leaves behind (the flags, the field status and
// the field text buffer) what a fresh read leaves, after whatever was read
// before it, when it reads and when it answers from what it read.
TEST_F(FieldAccess, SharedReadsLeaveWhatAFreshReadLeaves) {
    struct Case {
        int32_t local;
        std::string bytes;
    };
    const Case cases[] = {
        {D1, "20031231"}, {D1, "2003AB31"}, {D2, binary(20031231)}, {D4, binary(0)}, {D5, " 1/05/03"},
        {D6, "12/31/2O03"}, {D6, "  /  /    "}, {DA, "    "}, {30, binary(-5)}, {80, binary(77)},
        {20, "Smith"},    {20, "Jo"},         {90, "abc"},          {999, ""},
        {20, std::string("A\0B", 3)}, {20, "     "}, {70, "00042"}, {60, "-7 x"},
        {301, ""},  // a field of a layout bound to no record
    };
    using State = ReadState;
    auto state = [&](const char* text) {
        FieldText& f = mf->fieldText;
        return State{text != nullptr ? text : "<null>", std::string(f.textBuffer(), 40), f.datePartFlag(),
                     f.dateBlank(), f.fieldStatus(), f.lastDateForm()};
    };
    read(D6, "12/31/2O03");
    read(20, "Smithy");
    for (const Case& c : cases) {
        if (unsigned char* bytes = mf->layouts.fieldAddress(field(c.local))) {
            std::memcpy(bytes, c.bytes.data(), c.bytes.size());
            mf->layouts.noteRecordChange();
        }
        for (int32_t before : {int32_t(D6), 20}) {
            auto readBefore = [&] {
                mf->fieldText.VRi_FldAccess(field(before));
                mf->fieldText.clearFieldStatus();
            };
            readBefore();
            const State fresh = state(mf->fieldText.VRi_FieldValueByNumber(c.local));
            for (int round = 0; round < 2; ++round) {
                readBefore();
                EXPECT_EQ(fresh, state(mf->fieldText.VRi_SharedFieldValue(-c.local)))
                    << c.local << " " << c.bytes << " after " << before << " round " << round;
            }
            // A date built-in's number from the shared read: the fresh text's
            // leading integer, with the same left behind.
            const int32_t number = fresh.text == "<null>" ? 0 : leadingInteger(fresh.text);
            mf->layouts.noteRecordChange();
            for (int round = 0; round < 2; ++round) {
                readBefore();
                EXPECT_EQ(number, mf->fieldText.sharedNumber(c.local)) << c.local << " round " << round;
                State after = state(nullptr);
                after.text = fresh.text;
                EXPECT_EQ(fresh, after) << c.local << " " << c.bytes << " after " << before << " round " << round;
            }
            // A compiled call's view of the read: the fresh text (at most the
            // shared length), first read and shared alike, kept while no
            // record changes.
            mf->layouts.noteRecordChange();
            for (int round = 0; round < 2; ++round) {
                readBefore();
                bool stable = false;
                const std::string_view view = mf->fieldText.sharedText(c.local, stable);
                State after = state(nullptr);
                after.text = fresh.text == "<null>" && view.empty() ? fresh.text : std::string(view);
                State expected = fresh;
                if (expected.text != "<null>") expected.text.resize(std::min<std::size_t>(expected.text.size(), 79));
                EXPECT_EQ(expected, after) << c.local << " " << c.bytes << " after " << before << " round " << round;
                const int32_t handle = field(c.local);
                const bool shortField =
                    handle < 0 || mf->layouts.rows()[std::size_t(handle)].length <= FieldText::kSharedText;
                EXPECT_EQ(shortField, stable) << c.local;
            }
            // A shared read whose field's memo holds other bytes (the
            // previous record's) reads the field anew, as a fresh read does.
            if (unsigned char* bytes = mf->layouts.fieldAddress(field(c.local))) {
                const std::string other(c.bytes.size(), '7');
                auto otherInMemo = [&] {
                    std::memcpy(bytes, other.data(), other.size());
                    mf->fieldText.VRi_FldAccess(field(c.local));
                    std::memcpy(bytes, c.bytes.data(), c.bytes.size());
                    mf->layouts.noteRecordChange();
                    readBefore();
                };
                otherInMemo();
                const State freshAfterOther = state(mf->fieldText.VRi_FieldValueByNumber(c.local));
                otherInMemo();
                EXPECT_EQ(freshAfterOther, state(mf->fieldText.VRi_SharedFieldValue(c.local)))
                    << c.local << " " << c.bytes << " after " << before << " with another memo";
            }
        }
    }

    // Shared until record bytes, the field table or the blank-month mode change.
    std::memcpy(mf->layouts.fieldAddress(field(D5)), " 1/05/03", 8);
    mf->layouts.noteRecordChange();
    mf->fieldText.clearDatePartFlag();
    EXPECT_STREQ("19030105", mf->fieldText.VRi_SharedFieldValue(D5));
    EXPECT_EQ(8, mf->fieldText.datePartFlag());
    std::memcpy(mf->layouts.fieldAddress(field(D5)), "02/05/03", 8);
    EXPECT_STREQ("19030105", mf->fieldText.VRi_SharedFieldValue(D5));  // the change is not yet noted
    mf->layouts.noteRecordChange();
    EXPECT_STREQ("19030205", mf->fieldText.VRi_SharedFieldValue(D5));
    std::memcpy(mf->layouts.fieldAddress(field(D5)), " 1/05/03", 8);
    mf->records.VRi_UpdateRecordEx(naaccr, "x", 60, 1);
    mf->fieldText.clearDatePartFlag();
    EXPECT_STREQ("19030105", mf->fieldText.VRi_SharedFieldValue(D5));
    EXPECT_EQ(8, mf->fieldText.datePartFlag());
    mf->fieldText.clearDatePartFlag();
    mf->fieldText.setBlankFirstMonthDigit(true);
    EXPECT_STREQ("19030105", mf->fieldText.VRi_SharedFieldValue(D5));
    EXPECT_EQ(0, mf->fieldText.datePartFlag());
    mf->fieldText.setBlankFirstMonthDigit(false);
    int32_t alt = -1;
    ASSERT_EQ(0, mf->records.VRi_AllocRecord(20, &alt));
    ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(alt, "ALTLAYOUT", 1));
    std::memcpy(mf->layouts.fieldAddress(field(20)), "Brown", 5);
    EXPECT_STREQ("Brown", mf->fieldText.VRi_SharedFieldValue(20));
}

// A compiled call may hold one field's shared text while it reads another
// (inlist(#20, #5000, ...)): reading a local number beyond every row's must
// not move the text already read.
TEST_F(FieldAccess, ASharedTextStaysInPlaceWhileLargerLocalNumbersAreRead) {
    read(20, "Smith");
    mf->layouts.noteRecordChange();
    bool stable = false;
    const std::string_view first = mf->fieldText.sharedText(20, stable);
    ASSERT_EQ("Smith", std::string(first).substr(0, 5));
    const std::string before(first);
    for (int32_t local : {5000, 9000, 16383}) mf->fieldText.sharedText(local, stable);
    EXPECT_EQ(first.data(), mf->fieldText.sharedText(20, stable).data());
    EXPECT_EQ(before, std::string(first));
}

TEST_F(FieldAccess, OtherKindsReadAsCharactersOrIntegers) {
    for (int32_t value : {0, 7, 9, 10, 99, 100, 101, 12345, 999999, 1000000, -1, -10, -100, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(std::to_string(value), read(30, binary(value)));
        EXPECT_EQ(std::to_string(value), read(80, binary(value)));
    }
    EXPECT_EQ("-5", read(30, binary(-5)));
    EXPECT_EQ(' ', mf->fieldText.lastDateForm());
    EXPECT_EQ("77", read(80, binary(77)));
    EXPECT_EQ("Smith", read(20, "Smith"));
    EXPECT_EQ("abc", read(90, "abc"));
    EXPECT_EQ(9, mf->layouts.rows()[std::size_t(field(30))].textLength);
    EXPECT_EQ(nullptr, mf->fieldText.VRi_FldAccess(100000));
}

TEST_F(FieldAccess, LookupsByLocalNumberSkipAlternateLayouts) {
    int32_t alt = -1;
    ASSERT_EQ(0, mf->records.VRi_AllocRecord(20, &alt));
    ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(alt, "ALTLAYOUT", 1));
    EXPECT_EQ(-2, mf->fieldText.VRi_FieldByLocalNum(201));
    EXPECT_GE(mf->fieldText.VRi_AnyFieldByLocalNum(-201), 0);
    EXPECT_EQ(nullptr, mf->fieldText.VRi_FieldTextByLocalNum(201));
    EXPECT_EQ(field(20), mf->fieldText.VRi_FieldByLocalNum(-20));
    EXPECT_EQ(-1, mf->fieldText.VRi_FieldByLocalNum(0));
    EXPECT_EQ(-1, mf->fieldText.VRi_FieldByLocalNum(999));
    EXPECT_EQ(-1, mf->fieldText.VRi_FieldByLocalNumInLayout(20, 2));
}

TEST_F(FieldAccess, FieldStatusKeepsTheFirstFinding) {
    mf->fieldText.VRi_SetFieldStatus("   ", 3);
    EXPECT_EQ(1, mf->fieldText.fieldStatus());
    mf->fieldText.VRi_SetFieldStatus("abc", 3);
    EXPECT_EQ(1, mf->fieldText.fieldStatus());
    mf->fieldText.clearFieldStatus();
    mf->fieldText.VRi_SetFieldStatus(nullptr, 3);
    EXPECT_EQ(2, mf->fieldText.fieldStatus());
}

TEST_F(FieldAccess, OptionsSetAndClearOnlyTheirOwnMarks) {
    int32_t alt = -1;
    ASSERT_EQ(0, mf->records.VRi_AllocRecord(20, &alt));
    ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(alt, "ALTLAYOUT", 1));
    int32_t handle = mf->fieldHandles.VRi_FieldHandleByLocal(201, "ALTLAYOUT");
    const unsigned char& flags = mf->layouts.rows()[std::size_t(handle)].flags;
    struct Case {
        int32_t word;
        unsigned char expected;
    };
    for (Case c : {Case{12, 0x47}, Case{8, 0x43}, Case{4, 0x45}, Case{0, 0x41}}) {
        EXPECT_EQ(0, mf->fieldHandles.VRi_FieldOptions(handle, &c.word));
        EXPECT_EQ(c.expected, flags) << c.word;
    }
    int32_t refreshed = 0;
    mf->fieldHandles.setSkipMarkRefresher([&] { ++refreshed; });
    int32_t word = 8;
    EXPECT_EQ(606, mf->fieldHandles.VRi_FieldOptions(mf->layouts.rowCount(), &word));
    EXPECT_EQ(1, refreshed);
}

TEST_F(FieldAccess, TheWriterStoresEachKindAndDateForm) {
    struct Case {
        int32_t local;
        const char* value;
        std::string bytes;
    };
    const Case cases[] = {
        {20, "ABCDEFG", "ABCDE"},
        {20, "AB", "AB   "},
        {70, "AB", std::string("AB\0\0\0", 5)},
        {50, "  AB ", "   AB"},
        {60, "7", "   7"},
        {30, "-12x", binary(-12)},
        {80, "x", binary(0)},
        {10, "", std::string(1, '\0')},
        {D1, "20031231", "20031231"},
        {D2, "20031231", binary(20031231)},
        {D3, "20031231", "031231"},
        {D4, "20031231", binary(31231)},
        {D5, "20031231", "12/31/03"},
        {D6, "20031231", "12/31/2003"},
        {D7, "20031231", "123103"},
        {D8, "20031231", "12312003"},
        {D9, "20031231", "122003"},
        {DA, "20031231", "1203"},
    };
    // The bytes right after the T and the Z field: the next field's first column.
    unsigned char* afterT = mf->layouts.fieldAddress(field(60)) + 4;
    unsigned char* afterZ = mf->layouts.fieldAddress(field(70)) + 5;
    *afterT = '#';
    *afterZ = '#';
    for (const Case& c : cases) {
        mf->fieldWriter.VRi_writefield(field(c.local), c.value, FieldWriter::kPlain);
        EXPECT_EQ(c.bytes, stored(c.local)) << c.local << " " << c.value;
    }
    EXPECT_EQ('#', *afterT);
    EXPECT_EQ('#', *afterZ);
}

TEST_F(FieldAccess, NormalisingDatesFromEveryForm) {
    struct Case {
        const char* form;
        const char* value;
        const char* normal;
    };
    const Case cases[] = {
        {"D6", "12/31/2004", "20041231"}, {"D5", "12/31/99", "19991231"},
        {"D5", "12-31-99", "19991231"},   {"D3", "991231", "19991231"},
        {"D7", "123199", "19991231"},     {"D8", "12312004", "20041231"},
        {"D9", "122004", "20041299"},     {"DA", "1299", "19991299"},
        {"D9", "000000", "00000000"},     {"DA", "0000", "00000000"},
        {"d6", "12/31/2004", "20041231"}, {"Dx", "20041231xx", "20041231"},
        {"D6X", "12/31/2004", "12/31/20"}, {"D6", "   ", ""},
    };
    for (const Case& c : cases) {
        auto normal = mf->fieldWriter.VRi_generalizeDate(-1, c.form, c.value);
        ASSERT_TRUE(normal.has_value()) << c.form;
        EXPECT_EQ(c.normal, *normal) << c.form << " " << c.value;
    }
}

TEST_F(FieldAccess, CopyingADateGoesFromFormToForm) {
    mf->fieldWriter.VRi_writefield(field(D1), "20031231", FieldWriter::kPlain);
    mf->fieldWriter.VRi_writefield(field(D6), "", field(D1));
    EXPECT_EQ("12/31/2003", stored(D6));
    read(D1, "        ");
    mf->fieldWriter.VRi_writefield(field(D6), "", field(D1));
    EXPECT_EQ("  /  /    ", stored(D6));
}

// A date field shorter than its form: the positions past its end count as
// no digit (the date-part flag) and end the number, whatever bytes the
// record holds after the field; bytes above 127 are no digits either.
TEST(ShortDateFields, ReadNothingPastTheFieldsEnd) {
    metabuild::Catalogue c;
    metabuild::LayoutSpec layout{1, "SHORT", {}};
    layout.fields = {{1, "D1", 1, 6, ' ', "ShortD1", "", ""},  {2, "C", 7, 4, ' ', "After1", "", ""},
                     {3, "D6", 11, 7, ' ', "ShortD6", "", ""}, {4, "C", 18, 4, ' ', "After6", "", ""},
                     {5, "D3", 22, 2, ' ', "ShortD3", "", ""}, {6, "C", 24, 4, ' ', "After3", "", ""},
                     {7, "D1", 28, 8, ' ', "FullD1", "", ""}};
    c.layouts = {layout};
    TempDir dir;
    const std::string path = enginetest::writeMetafile(dir, c);
    TMetaFile mf(path.c_str(), nullptr, nullptr, 0);
    int32_t record = -1;
    ASSERT_EQ(0, mf.records.VRi_AllocRecord(40, &record));
    ASSERT_EQ(0, mf.layouts.VRi_OptInitRecordLayout(record, "SHORT", 0));
    // Digits right after each short field, as a longer field would hold them.
    const std::string bytes = std::string("200312") + "3131" + "12/31/2" + "0031" + "03" + "3131" + "2003123\xB2";
    ASSERT_EQ(0, mf.records.VRi_UpdateRecord(record, bytes.c_str()));
    struct Case {
        int32_t local;
        const char* text;
        int32_t partFlag;
    };
    const Case cases[] = {
        {1, "200312", 4},     // no day
        {3, "21231", 16},     // a year of one digit
        {5, "19000003", 8},   // neither day nor month
        {7, "2003123", 4},    // the last day digit is no ASCII digit
    };
    for (const Case& k : cases) {
        for (int round = 0; round < 2; ++round) {  // a fresh read, then a shared one
            mf.fieldText.clearDatePartFlag();
            const char* text = round == 0 ? mf.fieldText.VRi_FieldValueByNumber(k.local)
                                          : mf.fieldText.VRi_SharedFieldValue(k.local);
            ASSERT_NE(nullptr, text) << k.local;
            EXPECT_STREQ(k.text, text) << k.local << " round " << round;
            EXPECT_EQ(k.partFlag, mf.fieldText.datePartFlag()) << k.local << " round " << round;
            EXPECT_EQ(0, mf.fieldText.dateBlank()) << k.local;
        }
    }
}

namespace {

// What a read answered (cut to `cut` characters) and left behind, with the
// field text buffer's first 120 bytes.
ReadState readState(FieldText& f, const char* text, std::size_t cut = std::string::npos) {
    std::string t = text != nullptr ? std::string(text).substr(0, cut) : "<null>";
    return ReadState{t, std::string(f.textBuffer(), 120), f.datePartFlag(), f.dateBlank(), f.fieldStatus(),
                     f.lastDateForm()};
}
ReadState readState(FieldText& f, std::string_view view) {
    const std::string text = view.data() != nullptr ? std::string(view) : std::string();
    return readState(f, view.data() != nullptr ? text.c_str() : nullptr);
}

// Two metafile objects over the same layouts and record bytes: `general`
// reads each field the general way (VRi_FieldValueByNumber), `shared`
// through the shared reads, first reads and replays alike.
class TwoEngineReads : public ::testing::Test {
protected:
    // Both objects from one metafile, each with a record of `recordLength`
    // bytes bound to the layout `layoutName`.
    void open(const metabuild::Catalogue& c, const char* layoutName, int32_t recordLength) {
        const std::string path = enginetest::writeMetafile(dir, c);
        for (auto* mf : {&general, &shared}) {
            *mf = std::make_unique<TMetaFile>(path.c_str(), nullptr, nullptr, 0);
            int32_t record = -1;
            ASSERT_EQ(0, (*mf)->records.VRi_AllocRecord(recordLength, &record));
            ASSERT_EQ(0, (*mf)->layouts.VRi_OptInitRecordLayout(record, layoutName, 0));
            records.push_back(record);
        }
    }
    // The same bytes into both objects' records.
    void put(const std::string& bytes) {
        for (std::size_t i = 0; i < 2; ++i) {
            TMetaFile& mf = i == 0 ? *general : *shared;
            std::memcpy(mf.records.bytes(records[i]), bytes.data(), bytes.size());
            mf.layouts.noteRecordChange();
        }
    }

    TempDir dir;
    std::unique_ptr<TMetaFile> general, shared;
    std::vector<int32_t> records;
};

// Fields of every kind over two layouts, and records that vary each one.
class SharedReadPaths : public TwoEngineReads {
protected:
    static constexpr int32_t kRecordLength = 200;
    enum Local {
        kCode = 1, kDate, kWideDate, kSlashDate, kCount, kSmall, kLongDate, kLongText, kEndDate, kCutDate,
        kLooseDate = 20, kLooseCode, kNoColumn, kMonthFirstDate, kMidText
    };
    struct Column {
        int32_t local;
        int32_t start, length;
    };
    // Each field's place in the record (the loose ones lie in an unbound
    // layout); the field cut by the record's end, last, takes no value.
    static constexpr Column kColumns[] = {
        {kCode, 1, 3},        {kDate, 4, 8},       {kWideDate, 12, 10}, {kSlashDate, 22, 10},
        {kCount, 32, 4},      {kSmall, 36, 2},     {kLongDate, 38, 20}, {kLongText, 61, 100},
        {kEndDate, 193, 8},   {kMonthFirstDate, 162, 8}, {kCutDate, 197, 8},
    };

    void SetUp() override {
        metabuild::Catalogue c;
        metabuild::LayoutSpec kinds{1, "KINDS", {}};
        kinds.fields = {{kCode, "C", 1, 3, ' ', "Code", "", ""},
                        {kDate, "D1", 4, 8, ' ', "Date", "", ""},
                        {kWideDate, "D1", 12, 10, ' ', "WideDate", "", ""},
                        {kSlashDate, "D6", 22, 10, ' ', "SlashDate", "", ""},
                        {kCount, "I", 32, 4, ' ', "Count", "", ""},
                        {kSmall, "L", 36, 2, ' ', "Small", "", ""},
                        {kLongDate, "D1", 38, 20, ' ', "LongDate", "", ""},
                        {kLongText, "C", 61, 100, ' ', "LongText", "", ""},
                        {kEndDate, "D1", 193, 8, ' ', "EndDate", "", ""},
                        {kCutDate, "D1", 197, 8, ' ', "CutDate", "", ""},
                        {kNoColumn, "C", 0, 4, ' ', "NoColumn", "", ""},
                        {kMonthFirstDate, "D8", 162, 8, ' ', "MonthFirstDate", "", ""},
                        // Over the long text's first bytes: a shared text whose image is longer than a date's.
                        {kMidText, "C", 61, 40, ' ', "MidText", "", ""}};
        metabuild::LayoutSpec loose{2, "LOOSE", {}};
        loose.fields = {{kLooseDate, "D1", 1, 8, ' ', "LooseDate", "", ""},
                        {kLooseCode, "C", 9, 4, ' ', "LooseCode", "", ""}};
        c.layouts = {kinds, loose};
        open(c, "KINDS", kRecordLength);
    }

    // Record k: each field takes the k-th of its values, in turn.
    std::string record(std::size_t k) const {
        static const std::vector<std::string> kValues[] = {
            {"AB1", "   ", std::string("A\0B", 3), "7  "},
            {"20031231", "20031231", "20039999", "99999999", "        ", "2003    ", "200312  ", "01231999",
             "2003AB31", "0000000 ", "1999123 ", "-5      "},
            {"20031231  ", "          ", "2003999999", "0101    20"},
            {"12/31/2003", "  /  /    ", "12/31/2O03", "99/99/9999", "01/05/2003"},
            {SharedReadPaths::binary(20031231), SharedReadPaths::binary(-5), SharedReadPaths::binary(0),
             SharedReadPaths::binary(INT32_MIN), SharedReadPaths::binary(7)},
            {std::string("\x4d\x00", 2), std::string("\xff\xff", 2), std::string("\x00\x00", 2)},
            {"20031231            ", "                    ", "2003AB31xxxxxxxxxxxx"},
            {"Smith" + std::string(95, ' '), std::string(100, 'x'), std::string(100, ' ')},
            {"19991231", "2003AB31", "        ", "19991231", "20000229"},
            // Eight digits not read as YYYYMMDD, beside an eight-byte YYYYMMDD date.
            {"12312003", "20031231", "01012003", "1231AB03"},
        };
        std::string bytes(kRecordLength, ' ');
        for (std::size_t i = 0; i < std::size(kValues); ++i) {
            const Column& column = kColumns[i];
            const std::string& value = kValues[i][k % kValues[i].size()];
            bytes.replace(std::size_t(column.start - 1), value.size(), value);
        }
        return bytes;
    }
    static std::string binary(int32_t value) {
        std::string b(4, '\0');
        for (int i = 0; i < 4; ++i) b[std::size_t(i)] = char(uint32_t(value) >> (8 * i));
        return b;
    }

    using State = ReadState;
    static State state(FieldText& f, const char* text, std::size_t cut = std::string::npos) {
        return readState(f, text, cut);
    }
    static State state(FieldText& f, std::string_view view) { return readState(f, view); }
    // The same reads before each one in both objects: the long text field,
    // which fills the buffer well past the short fields' texts; then, unless
    // `pending` is 0, that field's shared read, so that the buffer has not
    // yet taken its text (asked before a short date or binary field, whose
    // first read must let the buffer take it): a date's image, a short
    // text's shorter one or a longer text's.
    void readBefore(int32_t pending) {
        // Read first as well, so that its read after the long field is a replay.
        auto readPending = [&] {
            bool stable = false;
            general->fieldText.VRi_FieldValueByNumber(pending);
            shared->fieldText.sharedText(pending, stable);
        };
        if (pending != 0) readPending();
        general->fieldText.VRi_FieldValueByNumber(kLongText);
        shared->fieldText.VRi_FieldValueByNumber(kLongText);
        if (pending != 0) readPending();
        general->fieldText.clearFieldStatus();
        shared->fieldText.clearFieldStatus();
    }
};

}  // namespace

// Every way a field's shared read is asked for (empty's read with its note,
// a call argument's text, the field hook's text, a date argument's number)
// answers and leaves behind what the general read leaves, on its first read
// of a record and when it answers again, over records whose fields change
// from run to run: short text, dates with 99s, 9999, blanks, parts missing
// and a leading 0, binary integers, fields longer than the memo or than a
// shared read, a field at the record's end, one cut short by the record's
// end, an eight-byte date of another form than YYYYMMDD, fields of an unbound layout and a text field with no column, read
// while a date's image is pending (in later records a short or a longer text's instead).
TEST_F(SharedReadPaths, EachPathLeavesWhatTheGeneralReadLeaves) {
    enum Path { kWithNote, kText, kHook, kNumber };
    const int32_t locals[] = {kCode,     kDate,     kWideDate, kSlashDate, kCount,     kSmall,    kLongDate,
                              kLongText, kEndDate,  kCutDate,  kLooseDate, kLooseCode, -kDate,    999, kNoColumn, kMonthFirstDate,
                              kMidText};
    // The shared read pending before a first read, record by record.
    auto pendingFor = [](std::size_t k) {
        const int32_t pendings[] = {kWideDate, kCode, kMidText};
        return k < 14 ? kWideDate : pendings[k % 3];
    };
    for (Path path : {kWithNote, kText, kHook, kNumber}) {
        for (std::size_t k = 0; k < 28; ++k) {
            put(record(k));
            // The note each shared read should hold (none yet: the record changed).
            std::map<int32_t, int8_t> notes;
            for (int32_t local : locals) {
                FieldText& f = shared->fieldText;
                for (int round = 0; round < 2; ++round) {
                    const std::string where = "path " + std::to_string(path) + " record " + std::to_string(k) +
                                              " field " + std::to_string(local) + " round " + std::to_string(round);
                    const bool shortDate = local == kDate || local == kWideDate || local == kSlashDate ||
                                           local == kCount || local == kSmall || local == kEndDate ||
                                           local == kMonthFirstDate;
                    // A text field with no column (missing: a replay with no image)
                    // after a pending date image: the buffer must still take that image.
                    readBefore((shortDate && round == 0) || local == kNoColumn ? pendingFor(k) : 0);
                    const char* fresh = general->fieldText.VRi_FieldValueByNumber(local);
                    const State expected = state(general->fieldText, fresh);
                    const State cut = state(general->fieldText, fresh, std::size_t(FieldText::kSharedText));
                    switch (path) {
                    case kWithNote: {
                        const State before = state(f, "");
                        std::string_view text;
                        int8_t* note = nullptr;
                        const int32_t slot = std::abs(local);
                        if (!f.sharedTextWithNote(local, text, note)) {
                            // Nothing read: the caller reads the field the usual way.
                            EXPECT_EQ(before, state(f, "")) << where;
                            bool stable = false;
                            EXPECT_EQ(cut, state(f, f.sharedText(local, stable))) << where;
                            notes[slot] = -1;
                            break;
                        }
                        EXPECT_EQ(cut, state(f, text)) << where;
                        // A new read's note is unset; a caller's note stays while the read holds.
                        EXPECT_EQ(notes.count(slot) != 0 ? notes[slot] : -1, *note) << where;
                        *note = int8_t(round + 1);
                        notes[slot] = *note;
                        break;
                    }
                    case kText: {
                        bool stable = false;
                        EXPECT_EQ(cut, state(f, f.sharedText(local, stable))) << where;
                        const int32_t handle = f.VRi_FieldByLocalNum(local);
                        const bool shortField =
                            handle < 0 || shared->layouts.rows()[std::size_t(handle)].length <= FieldText::kSharedText;
                        EXPECT_EQ(shortField, stable) << where;
                        break;
                    }
                    case kHook:
                        EXPECT_EQ(expected, state(f, f.VRi_SharedFieldValue(local))) << where;
                        break;
                    case kNumber: {
                        const int32_t number = fresh != nullptr ? leadingInteger(fresh) : 0;
                        EXPECT_EQ(number, f.sharedNumber(local)) << where;
                        State after = state(f, "");
                        after.text = expected.text;
                        EXPECT_EQ(expected, after) << where;
                        break;
                    }
                    }
                }
            }
        }
    }
}

// valid_date of a field read shared, its answer kept beside the read, as
// the plain test answers: the read as VRi_FieldValueByNumber leaves it and
// VRi_ValidDate on its number, with its flags and today. Record after
// record, each field tested again and again while today changes between
// the tests (todays that move the dates of the records in and out of the
// years accepted), the last date check as well as the result.
TEST_F(SharedReadPaths, ValidDateOfAFieldAnswersAsThePlainTestTodayAfterToday) {
    const int32_t locals[] = {kDate,     kWideDate,       kSlashDate, kCount,   kSmall,    kLongDate,
                              kEndDate,  kMonthFirstDate, kCutDate,   kLooseDate, kNoColumn, kCode, -kDate, 999};
    const int32_t todays[] = {20040101, 19970101, 21600101, 20040101, 20260315, 21530101};
    int32_t today = todays[0];
    int32_t lastDateCheck = -1;
    DateCallState dates(CompiledCallParts{shared->fieldText, today, lastDateCheck});
    for (std::size_t k = 0; k < 28; ++k) {
        put(record(k));
        for (std::size_t round = 0; round < 3 * std::size(todays); ++round) {
            today = todays[(round + k) % std::size(todays)];
            for (int32_t local : locals) {
                const std::string where = "record " + std::to_string(k) + " today " + std::to_string(today) +
                                          " field " + std::to_string(local) + " round " + std::to_string(round);
                FieldText& g = general->fieldText;
                g.clearDatePartFlag();
                const char* text = g.VRi_FieldValueByNumber(local);
                const DateCheck expected =
                    VRi_ValidDate(text != nullptr ? leadingInteger(text) : 0, {g.datePartFlag(), g.lastDateForm(), today});
                shared->fieldText.clearDatePartFlag();
                EXPECT_EQ(expected.result, validDateOfField(shared->fieldText, dates, local)) << where;
                EXPECT_EQ(expected.code, lastDateCheck) << where;
                EXPECT_EQ(g.datePartFlag(), shared->fieldText.datePartFlag()) << where;
                EXPECT_EQ(g.lastDateForm(), shared->fieldText.lastDateForm()) << where;
            }
        }
    }
}

// inlist and match of a field with a prepared list or pattern (answered
// from the field's shared read where it holds and is usual, else through
// the guarded read) as the routines' plain tests answer the text
// VRi_FieldValueByNumber gives, cut to a shared text, leaving behind what
// that read leaves and recording no failure: first reads (after a pending
// date, short or longer text image) and replays, missing fields, dates
// with a part flag, fields longer than a shared read, record after record.
// Lists of every shape; patterns made character sets or digit widths,
// negated, kept as text for the general matcher, and never matching.
TEST_F(SharedReadPaths, ListAndPatternOfAFieldAnswerAsThePlainTests) {
    const int32_t locals[] = {kCode,     kDate,      kWideDate,  kSlashDate, kCount,    kSmall,
                              kLongDate, kLongText,  kEndDate,   kCutDate,   kLooseDate, kLooseCode,
                              -kDate,    999,        kNoColumn,  kMonthFirstDate, kMidText};
    const std::string_view listTexts[] = {
        "AB1,7",                                                   // codes only
        "0-9,19991231-20031231",                                   // ranges only
        "AB1,1999-2003,  ",                                        // codes and ranges
        "Smith,12/31/2003,xxxxxxxxxx,0,1,2,3,4,5,6,7,8,9,10,11,-", // many codes, long ones
    };
    const std::string_view patternTexts[] = {
        "uud",        "dddddddd",  "-dddddddd", "dd/dd/dddd,dddddddd", "x*",
        "u+b*",       "{uu}d",     "d^8^",      std::string_view("dddddddddddddddddddddddddddddddddddddddddddddddddd"
                                                                 "ddddddddddddddddddddddddddddddddddddddddddddddddddd"),
    };
    std::vector<InlistItems> lists;
    for (std::string_view t : listTexts) lists.emplace_back(t);
    std::vector<PreparedPattern> patterns;
    for (std::string_view t : patternTexts) patterns.emplace_back(t);
    for (std::size_t k = 0; k < 28; ++k) {
        put(record(k));
        const int32_t pendings[] = {kWideDate, kCode, kMidText};
        for (int round = 0; round < 2; ++round) {
            for (int32_t local : locals) {
                // A pending image before a short date or binary field's first read
                // (the buffer must take it then), and before a field with no column.
                const bool pendingFirst = local == kDate || local == kWideDate || local == kSlashDate ||
                                          local == kCount || local == kSmall || local == kEndDate ||
                                          local == kMonthFirstDate || local == kNoColumn;
                for (std::size_t t = 0; t < lists.size() + patterns.size(); ++t) {
                    readBefore(pendingFirst && round == 0 && t == 0 ? pendings[k % 3] : 0);
                    // The flag a read leaves, not one an earlier read left (which callers clear).
                    general->fieldText.clearDatePartFlag();
                    shared->fieldText.clearDatePartFlag();
                    const std::string where = "record " + std::to_string(k) + " round " + std::to_string(round) +
                                              " field " + std::to_string(local) + " test " + std::to_string(t);
                    const char* fresh = general->fieldText.VRi_FieldValueByNumber(local);
                    const State expected = state(general->fieldText, fresh);
                    const std::string text =
                        fresh != nullptr ? std::string(fresh).substr(0, std::size_t(FieldText::kSharedText)) : "";
                    FieldText& f = shared->fieldText;
                    int32_t answer = 0;
                    int32_t plain = 0;
                    if (t < lists.size()) {
                        answer = inlistOfField(f, shared->errors, local, lists[t]);
                        plain = inlistOf(text, listTexts[t], InlistOptions{});
                    } else {
                        const std::size_t p = t - lists.size();
                        answer = matchOfField(f, shared->errors, local, patterns[p]);
                        plain = VRi_MatchPattern(patternTexts[p], text);
                    }
                    EXPECT_EQ(plain, answer) << where;
                    State after = state(f, "");
                    after.text = expected.text;
                    EXPECT_EQ(expected, after) << where;
                    EXPECT_EQ(0, shared->errors.last()) << where;
                }
            }
        }
    }
}

namespace {

// Text fields of every short length, the longest read a word at a time, one
// just longer, and fields near the record's end.
class ShortTextReads : public TwoEngineReads {
protected:
    static constexpr int32_t kRecordLength = 204;
    static constexpr int32_t kLongest = 17;
    // Locals 1 to 17 are 1 to 17 bytes long, one after the other; then a
    // field with 13 bytes left to the record's end and one ending it.
    static constexpr int32_t kNearEnd = 18, kAtEnd = 19;
    static constexpr const char* kTypes[] = {"C", "S", "R", "Z", "T"};

    struct Column {
        int32_t start, length;
    };
    static Column column(int32_t local) {
        if (local == kNearEnd) return {193, 8};
        if (local == kAtEnd) return {201, 4};
        return {local * (local - 1) / 2 + 1, local};
    }
    void SetUp() override {
        metabuild::Catalogue c;
        metabuild::LayoutSpec texts{1, "TEXTS", {}};
        for (int32_t local = 1; local <= kAtEnd; ++local) {
            const Column at = column(local);
            texts.fields.push_back({local, kTypes[local % std::size(kTypes)], at.start, at.length, ' ',
                                    "Text" + std::to_string(local), "", ""});
        }
        c.layouts = {texts};
        open(c, "TEXTS", kRecordLength);
    }
    // Record k: each field filled with one of several kinds of bytes (1s
    // after a NUL make the word-wise search flag bytes past it), with no NUL,
    // or a NUL at one of its places, or two.
    static std::string record(int32_t k) {
        static const std::string kFills[] = {"Ab1", "\x01\x01", " ", "\x80\xff", std::string("\x01\x00\x01", 3)};
        const std::string& fill = kFills[std::size_t(k / (kLongest + 1)) % std::size(kFills)];
        const int32_t nul = k % (kLongest + 1) - 1;  // -1: none
        std::string bytes(kRecordLength, '\x01');
        for (int32_t local = 1; local <= kAtEnd; ++local) {
            const Column at = column(local);
            char* field = bytes.data() + (at.start - 1);
            for (int32_t i = 0; i < at.length; ++i) field[i] = fill[std::size_t(i) % fill.size()];
            if (nul >= 0 && nul < at.length) field[nul] = '\0';
            if (k % 3 == 0 && nul >= 0 && nul + 2 < at.length) field[nul + 2] = '\0';
        }
        return bytes;
    }
};

}  // namespace

// A short text field's first read and its replays, with empty's note and as a
// call argument, answer and leave what the general read does, for every short
// length and every place of a NUL (none, one, two), over bytes that make a
// word-wise search flag bytes past a NUL, for fields read a word at a time,
// one byte longer, and near or at the record's end.
TEST_F(ShortTextReads, EveryLengthAndNulPlaceReadsAsTheGeneralRead) {
    const int32_t records = (kLongest + 1) * 5;
    for (int32_t k = 0; k < records; ++k) {
        put(record(k));
        for (int32_t local = 1; local <= kAtEnd; ++local) {
            for (int round = 0; round < 3; ++round) {
                const std::string where =
                    "record " + std::to_string(k) + " field " + std::to_string(local) + " round " + std::to_string(round);
                // The buffer filled well past the field by a longer field's read first.
                general->fieldText.VRi_FieldValueByNumber(kLongest);
                shared->fieldText.VRi_FieldValueByNumber(kLongest);
                const ReadState expected =
                    readState(general->fieldText, general->fieldText.VRi_FieldValueByNumber(local));
                FieldText& f = shared->fieldText;
                // The view itself, its length included, is the general read's text.
                if (round == 2) {
                    bool stable = false;
                    const std::string_view text = f.sharedText(local, stable);
                    EXPECT_EQ(expected.text, std::string(text)) << where;
                    EXPECT_EQ(expected, readState(f, text)) << where;
                    EXPECT_TRUE(stable) << where;
                    continue;
                }
                std::string_view text;
                int8_t* note = nullptr;
                ASSERT_TRUE(f.sharedTextWithNote(local, text, note)) << where;
                EXPECT_EQ(expected.text, std::string(text)) << where;
                EXPECT_EQ(expected, readState(f, text)) << where;
                EXPECT_EQ(round == 0 ? -1 : 5, *note) << where;
                *note = 5;
            }
        }
    }
}
