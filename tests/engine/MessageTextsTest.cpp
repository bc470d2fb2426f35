// Message texts built from a table of generated templates and records,
// checked against a plain reading of the message rules: every place-holder
// letter in both cases, references in and out of range, %DC, lone and
// doubled %, texts cut at 511 characters in awkward places, values that are
// blank, padded, cut by a NUL, binary, dates and longer than a shared read
// holds. A table message, the same template given by the caller, and the
// plain reading must agree, and so must what the field reads leave behind.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "store/MetaFile.h"

using namespace vetra;
using enginetest::repeat;
using enginetest::TempDir;

namespace {

constexpr int32_t kFirstNumber = 1000;

// Pieces templates are made of.
const std::vector<std::string>& pieces() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> p = {"", "x", " \"", "\" is not valid: ", "%%", "%", "50% ", "%DC", "%Dc", "%dc",
                                      "%D", "%E", "%e", "%K", "%k", "%E1", "%K7", "%X1", "%Q", "% ", "%1",
                                      std::string(120, '.'), std::string(250, '-')};
        const char letters[] = "CDFLNSVWcdflnsvw";
        const char* references[] = {"", "0", "1", "2", "3", "4", "5", "6", "01", "99", "100", "1000", "123456789012345678901"};
        for (const char* letter = letters; *letter != '\0'; ++letter)
            for (const char* reference : references) p.push_back(std::string("%") + *letter + reference);
        return p;
    }();
    return all;
}

// Templates as failing edits' reports give them (field 1 a short text, 2
// a 79-character one, 3 a date, 4 a 120-character one, 5 and 6 dates
// longer and shorter than their forms), with texts that reach the
// 255-character cut of a report and the 511-character cut.
const std::vector<std::string>& reportTemplates() {
    static const std::vector<std::string> all = {
        "nothing to fill in",
        "%S1 is required",
        "%S1 \"%V1\" is not a valid code",
        "%S2 \"%V2\" does not fit %S1 \"%V1\"",
        "%S3 \"%V3\" is not a valid date: %D1",
        "%S5 \"%V5\" is after %S6 \"%V6\"",
        // The 255 cut falls in the value, just after it or in the text after it.
        std::string(236, '<') + "%V2>",
        "%V1" + std::string(200, '-') + "%V2" + std::string(40, '+'),
        // After a long value the 511 cut takes the end of the rest of the
        // template: names of no field, which show nothing, and "tail".
        repeat("%N1", 28) + "%V2" + repeat("%F50", 34) + "tail",
        "%V2" + repeat("%N1", 28) + repeat("%F50", 34) + "tail",
        // Filled the usual way: the edit's name, a long field.
        "%E: %V1",
        "%S4 \"%V4\" and %S1 \"%V1\"",
    };
    return all;
}

// Templates: random runs of pieces, and runs of long names ending in each
// piece so that the 511-character cut falls inside or just after it.
std::vector<std::string> makeTemplates() {
    std::vector<std::string> out;
    std::mt19937 random(54);
    const auto& p = pieces();
    for (int i = 0; i < 140; ++i) {
        std::string text;
        const int count = 1 + int(random() % 9);
        for (int k = 0; k < count; ++k) text += p[random() % p.size()];
        out.push_back(text);
    }
    // %N1 gives "Name/LongName" (13 characters): 39 of them are 507.
    for (const char* tail : {"%S12", "%S1", "%V1", "%DC", "%%", "%", "%W2", "%N1", "tail", "%V6"})
        for (int lead = 0; lead < 5; ++lead) {
            std::string text(std::size_t(lead), '.');
            for (int k = 0; k < 39; ++k) text += "%N1";
            out.push_back(text + tail + "%S1");
        }
    // A value early, field names after it: the cut falls after the value,
    // at a place that moves with the value's length.
    for (int count : {36, 37, 38, 39})
        for (int lead = 0; lead < 3; ++lead) {
            std::string text = "%V1" + std::string(std::size_t(lead), '.');
            for (int k = 0; k < count; ++k) text += "%N1";
            out.push_back(text + "%S1%V2");
        }
    {
        std::string text = "%E\"%V2\"";
        for (int k = 0; k < 19; ++k) text += "%N1";
        text += "%V1";
        for (int k = 0; k < 19; ++k) text += "%N1";
        out.push_back(text + "%DC%V3%K");
    }
    for (const std::string& text : reportTemplates()) out.push_back(text);
    out.push_back("trailing blanks   ");
    out.push_back(std::string(600, 'L') + "%S1");  // a literal alone passes 511
    out.push_back(std::string(600, 'L'));
    return out;
}

// The message rules read plainly, with each value read as a field read
// gives it.
class PlainReading {
public:
    explicit PlainReading(TMetaFile& mf) : mf_(mf) {}

    std::string text(std::string rest, const MessageRecord& record) {
        while (!rest.empty() && rest.back() == ' ') rest.pop_back();
        std::string out;
        for (;;) {
            const std::size_t at = rest.find('%');
            if (at == std::string::npos || at + 1 >= rest.size()) return out + rest;
            out += rest.substr(0, at);
            const char letter = char(std::toupper(static_cast<unsigned char>(rest[at + 1])));
            std::size_t end = at + 2;
            long reference = 0;
            if (letter == 'D' && end < rest.size() && std::toupper(static_cast<unsigned char>(rest[end])) == 'C') {
                ++end;
                reference = 1;
            } else if (letter != 'E' && letter != 'K') {
                for (; end < rest.size() && std::isdigit(static_cast<unsigned char>(rest[end])); ++end)
                    reference = std::min(1001L, reference * 10 + (rest[end] - '0'));
            }
            out += substitution(letter, reference, record);
            rest = rest.substr(end);
            if (out.size() + rest.size() > 511) {
                if (out.size() >= 511) return out.substr(0, 511);
                rest.resize(511 - out.size());
            }
        }
    }

private:
    std::string substitution(char letter, long reference, const MessageRecord& record) {
        if (letter == 'E') return mf_.run.currentEditName.str();
        if (letter == 'K') return std::to_string(mf_.run.outsideErrorCount);
        if (reference < 1 || reference > 99) return "xxx";
        if (letter == 'D') return dateErrorText(record.dateErrorKind);
        const int32_t local = record.fields[std::size_t(reference - 1)];
        int32_t field = -1;
        if (local != 0) {
            field = mf_.fieldText.VRi_FieldByLocalNum(local);
            if (field == -2) field = mf_.fieldText.VRi_AnyFieldByLocalNum(local);
        }
        if (letter == 'V') return value(field);
        if (field < 0) return "";
        const LayoutField& row = mf_.layouts.rows()[std::size_t(field)];
        const std::string rule = "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _";
        switch (letter) {
        case 'C': return "(" + std::to_string(row.startColumn) + ")";
        case 'F': return row.tName;
        case 'L': return row.lName;
        case 'S': return row.sName;
        case 'N': return row.sName + "/" + row.lName;
        case 'W': return row.length > 18 ? rule : rule.substr(0, std::size_t(2 * std::max(row.length, 0)));
        default: return "";
        }
    }
    std::string value(int32_t field) {
        if (field < 0) return "<BLANK>";
        const LayoutField& row = mf_.layouts.rows()[std::size_t(field)];
        std::string text;
        if (std::toupper(static_cast<unsigned char>(row.typeCode[0])) == 'D') {
            const std::string widths = "1:8 5:8 8:8 3:6 7:6 9:6 6:10 A:4";
            const std::size_t at = widths.find(std::string(1, row.typeCode[1]) + ":");
            if (at == std::string::npos) return "";
            const std::size_t width = std::stoul(widths.substr(at + 2));
            const unsigned char* bytes = mf_.layouts.fieldAddress(field);
            if (bytes != nullptr)
                text.assign(reinterpret_cast<const char*>(bytes), std::min(width, std::size_t(row.length)));
            text.resize(width, ' ');
        } else if (const char* read = mf_.fieldText.VRi_FldAccess(field)) {
            text = read;
        }
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text.empty() ? "<BLANK>" : text;
    }

    TMetaFile& mf_;
};

// What field reads leave behind for the date built-ins and the field text.
struct ReadState {
    std::string fieldText;
    char form;
    int32_t dateBlank, partFlag, status;
    bool operator==(const ReadState& o) const {
        return fieldText == o.fieldText && form == o.form && dateBlank == o.dateBlank && partFlag == o.partFlag &&
               status == o.status;
    }
};

class MessageTexts : public ::testing::Test {
protected:
    void SetUp() override {
        metabuild::Catalogue c = enginetest::testCatalogue();
        metabuild::LayoutSpec wide{5, "WIDE", {}};
        wide.fields = {{401, "S", 1, 120, ' ', "Remarks", "RemarksText", "Rmk"},
                       {402, "S", 121, 79, ' ', "Note79", "", ""},
                       {403, "S", 200, 80, ' ', "Note80", "", ""},
                       // Dates longer and shorter than their forms show.
                       {404, "D1", 280, 12, ' ', "Long8", "", ""},
                       {405, "D6", 292, 4, ' ', "Short10", "", ""}};
        c.layouts.push_back(wide);
        // The same local numbers elsewhere, under other names and lengths.
        metabuild::LayoutSpec moved{6, "MOVED", {}};
        moved.fields = {{401, "S", 5, 6, ' ', "Moved1", "MovedOne", "M1"},
                        {402, "D8", 11, 8, ' ', "Moved2", "", ""},
                        {403, "S", 1, 4, ' ', "Moved3", "", ""}};
        c.layouts.push_back(moved);
        for (std::size_t i = 0; i < templates.size(); ++i)
            if (inTable(i)) c.messages.push_back({kFirstNumber + int32_t(i), templates[i]});
        path = enginetest::writeMetafile(dir, c);
        mf = std::make_unique<TMetaFile>(path.c_str(), nullptr, nullptr, 0);
        int32_t slot = -1;
        const std::pair<const char*, int32_t> layouts[] = {{"NAACCR", 60}, {"DATES", 80}, {"WIDE", 300}};
        for (const auto& [name, length] : layouts) {
            ASSERT_EQ(0, mf->records.VRi_AllocRecord(length, &slot));
            ASSERT_EQ(0, mf->records.VRi_SetRecord(slot, ' '));
            ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(slot, name, 0));
            records.push_back(slot);
        }
    }

    // The message table holds texts of up to 250 characters; longer
    // templates are only given by the caller.
    bool inTable(std::size_t i) const { return templates[i].size() <= 250; }

    ReadState readState() {
        FieldText& f = mf->fieldText;
        return {f.textBuffer(), f.lastDateForm(), f.dateBlank(), f.datePartFlag(), f.fieldStatus()};
    }

    // Builds template i from a record by the caller's text and, when the
    // table holds it, by its number, each after `readFirst` were read as an
    // edit reads them; both must give the plain reading's text and leave
    // what it leaves (the field status from a cleared one).
    // Answers whether the table's message was built.
    bool checkTemplate(std::size_t i, const MessageRecord& record, const std::vector<int32_t>& readFirst,
                       PlainReading& plain) {
        for (int32_t local : readFirst) mf->fieldText.VRi_SharedFieldValue(local);
        mf->fieldText.clearFieldStatus();
        std::string own = templates[i];
        MessageRecord caller = record;
        mf->messageBuilder.VRi_GetMessage(caller, MessageBuilder::kModeCallerText, own, 1000);
        const ReadState afterCaller = readState();
        mf->fieldText.clearFieldStatus();
        const std::string expected = plain.text(templates[i], caller);
        EXPECT_EQ(expected, own);
        EXPECT_TRUE(afterCaller == readState()) << "what the reads left differs";
        if (!inTable(i)) return false;
        for (int32_t local : readFirst) mf->fieldText.VRi_SharedFieldValue(local);
        mf->fieldText.clearFieldStatus();
        MessageRecord table = record;
        table.messageNumber = kFirstNumber + int32_t(i);
        const std::string built = mf->messageBuilder.VRi_GetMessage(table, MessageBuilder::kModeTable, 1000);
        const ReadState afterTable = readState();
        EXPECT_EQ(expected, built);
        mf->fieldText.clearFieldStatus();
        plain.text(templates[i], table);
        EXPECT_TRUE(afterTable == readState()) << "what the reads left differs";
        // The table-mode limit and the short mode cut it again.
        MessageRecord again = table;
        EXPECT_EQ(expected.substr(0, 255), mf->messageBuilder.VRi_GetMessage(again, MessageBuilder::kModeTable, 255));
        EXPECT_EQ(expected.substr(0, 72), mf->messageBuilder.VRi_GetMessage(again, MessageBuilder::kModeShort, 300));
        return true;
    }

    const std::vector<std::string> templates = makeTemplates();
    TempDir dir;
    std::string path;
    std::unique_ptr<TMetaFile> mf;
    std::vector<int32_t> records;  // NAACCR, DATES, WIDE
};

}  // namespace

TEST_F(MessageTexts, EveryTemplateGivesThePlainReadingsTextOnEveryRecord) {
    // Records: the columns and bytes each writes.
    struct Write {
        int record;
        int column;
        std::string bytes;
    };
    const std::string nul("A\0B", 3);
    const std::vector<std::vector<Write>> writes = {
        {},  // every field blank
        {{0, 2, "Ann  "}, {0, 11, "12/31/2003"}, {0, 7, "\x01\x02\x00\x00"}, {2, 1, std::string(119, 'r') + "!"}},
        {{0, 2, " B \r\n"}, {0, 1, "Z"}, {0, 37, "\xff\xff\xff\xff"}, {1, 1, "2003101"}, {1, 9, "1999"}},
        {{0, 2, nul}, {2, 121, std::string(79, 'n')}, {2, 200, std::string(78, 'm') + "  "}, {1, 13, "031204"}},
    };
    // Fields named: common ones, an unknown local number, none, the wide ones.
    const std::vector<std::vector<int32_t>> fieldSets = {
        {20, 40, 30, 80, 10, 999, 0, 401, 402, 403, 101, 106, 110},
        {401, 0, 20, 102, 105, 107, 108, 109, 90, 60, 50, 70, 403},
        {-20, 403, 402, 401, 103, 104, 30, 40, 20, 999999, 80, 10, 0},
    };
    const int32_t dateKinds[] = {0, 64, 3, 2147483647};
    PlainReading plain(*mf);
    mf->run.currentEditName = "An edit";
    mf->run.outsideErrorCount = 12;
    int checked = 0, tableChecked = 0;
    // Each field set goes through the records in turn, as an edit's message
    // does from record to record.
    for (std::size_t f = 0; f < fieldSets.size(); ++f) {
        for (int32_t slot : records) ASSERT_EQ(0, mf->records.VRi_SetRecord(slot, ' '));
        for (std::size_t w = 0; w < writes.size(); ++w) {
            // Written byte for byte (NULs too), as a caller's record may hold
            // them; record w holds the writes up to its own.
            for (const Write& write : writes[w]) {
                unsigned char* bytes = mf->records.bytes(records[std::size_t(write.record)]);
                std::memcpy(bytes + write.column - 1, write.bytes.data(), write.bytes.size());
                mf->records.noteChange();
            }
            mf->run.dateErrorKind = dateKinds[(w + f) % 4];
            MessageRecord record;
            for (std::size_t k = 0; k < fieldSets[f].size(); ++k) record.fields[k] = fieldSets[f][k];
            for (std::size_t i = 0; i < templates.size(); ++i) {
                SCOPED_TRACE("record " + std::to_string(w) + ", fields " + std::to_string(f) + ", template \"" +
                             templates[i] + "\"");
                // Half the time the fields were read by an edit first.
                const bool readFirst = (i + w) % 2 == 0;
                if (checkTemplate(i, record, readFirst ? fieldSets[f] : std::vector<int32_t>(), plain))
                    ++tableChecked;
                ++checked;
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_EQ(int(writes.size() * fieldSets.size() * templates.size()), checked);
    EXPECT_GT(tableChecked, checked / 2);
}

TEST_F(MessageTexts, ATableMessageFollowsTheFieldTableAndWhereRecordsLie) {
    // Each step changes what the same record's fields name or where they
    // lie; every template built before it is built again after it.
    const int32_t wide = records[2];
    unsigned char* bytes = mf->records.bytes(wide);
    std::memcpy(bytes, "Value  one  2003101", 19);
    mf->records.noteChange();
    MessageRecord record;
    const std::vector<int32_t> named = {401, 402, 403, 20, 40};
    for (std::size_t k = 0; k < named.size(); ++k) record.fields[k] = named[k];
    PlainReading plain(*mf);
    mf->run.currentEditName = "Moves";
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as bound", [] {}},
        {"layout freed", [&] { ASSERT_EQ(0, mf->layouts.VRi_FreeRecordLayout("WIDE")); }},
        {"another layout bound", [&] { ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(wide, "MOVED", 0)); }},
        {"record freed", [&] { ASSERT_EQ(0, mf->records.VRi_FreeRecord(wide)); }},
        {"record given again", [&] {
             int32_t slot = -1;
             ASSERT_EQ(0, mf->records.VRi_AllocRecord(300, &slot));
             ASSERT_EQ(0, mf->records.VRi_SetRecord(slot, '7'));
             ASSERT_EQ(0, mf->layouts.VRi_OptInitRecordLayout(slot, "MOVED", 0));
         }},
    };
    int tableChecked = 0;
    for (const auto& [name, change] : steps) {
        change();
        ASSERT_FALSE(HasFatalFailure()) << name;
        for (std::size_t i = 0; i < templates.size(); ++i) {
            SCOPED_TRACE(std::string(name) + ", template \"" + templates[i] + "\"");
            if (checkTemplate(i, record, i % 2 == 0 ? named : std::vector<int32_t>(), plain)) ++tableChecked;
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(tableChecked, int(steps.size() * templates.size() / 2));
}

TEST_F(MessageTexts, AMessageThatEditsNamingOtherFieldsShareKeepsItsText) {
    // Edits that name other fields take turns with each message, and then
    // one of them fails again and again.
    unsigned char* bytes = mf->records.bytes(records[0]);
    std::memcpy(bytes, "XAnn  1234", 10);
    mf->records.noteChange();
    const std::vector<std::vector<int32_t>> turns = {{20, 10}, {10, 20}, {401, 40}, {0, 402}, {101, 30}, {999, 20}};
    std::vector<std::size_t> order;
    for (int round = 0; round < 4; ++round)
        for (std::size_t t = 0; t < turns.size(); ++t) order.push_back(t);
    order.insert(order.end(), 24, 2);
    PlainReading plain(*mf);
    for (std::size_t step = 0; step < order.size(); ++step) {
        MessageRecord record;
        for (std::size_t k = 0; k < turns[order[step]].size(); ++k) record.fields[k] = turns[order[step]][k];
        for (std::size_t i = 0; i < templates.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(step) + ", template \"" + templates[i] + "\"");
            checkTemplate(i, record, step % 2 == 0 ? turns[order[step]] : std::vector<int32_t>(), plain);
            if (HasFailure()) return;
        }
    }
}

TEST_F(MessageTexts, AReportedMessageIsKeptAsTheBuilderWouldGiveItsText) {
    // Reported messages are built where the list keeps them. Every table
    // template and a number the table lacks, over and over, so that the
    // list's room grows while texts are built into it and the list runs
    // past its overflow notice; each text must be what the builder gives
    // alone, the earlier ones left as they were.
    unsigned char* bytes = mf->records.bytes(records[0]);
    std::memcpy(bytes, "XAnn  1234", 10);
    mf->records.noteChange();
    std::vector<std::string> notified;
    mf->messages.setNotify([](void* context, const char* text) {
        static_cast<std::vector<std::string>*>(context)->push_back(text);
    }, nullptr, &notified);
    std::vector<int32_t> numbers;
    for (std::size_t i = 0; i < templates.size(); ++i)
        if (inTable(i)) numbers.push_back(kFirstNumber + int32_t(i));
    numbers.push_back(kFirstNumber - 1);  // not in the table
    const int32_t kinds[] = {messagekind::kError, messagekind::kWarning, messagekind::kText};
    mf->messages.VRi_ClearMessages();
    mf->run.outsideErrorCount = 0;
    mf->run.outsideWarningCount = 0;
    const std::size_t roomBefore = mf->messages.textRoom();
    std::vector<std::string> expected;
    int32_t errors = 0, warnings = 0;
    for (int32_t n = 0; n < MessageList::kPlaces + 10; ++n) {
        MessageRecord record;
        record.fields[0] = n % 3 == 0 ? 401 : 20;
        record.fields[1] = 402;
        const int32_t number = numbers[std::size_t(n) % numbers.size()];
        const int32_t kind = kinds[n % 3];
        MessageRecord alone = record;
        alone.messageNumber = number;
        MessageRecord reported = alone;
        expected.push_back(mf->messageBuilder.VRi_GetMessage(alone, MessageBuilder::kModeTable,
                                                             EditReports::kMessageLimit));
        mf->reports.VRi_AddBuiltMessage(reported, kind, number);
        EXPECT_EQ(alone.messageNumber, reported.messageNumber);
        EXPECT_EQ(alone.dateErrorKind, reported.dateErrorKind);
        if (n < MessageList::kPlaces - 1) {
            errors += kind == messagekind::kError;
            warnings += kind == messagekind::kWarning;
        }
    }
    EXPECT_LT(roomBefore, mf->messages.textRoom()) << "the room never grew under a text being built";
    EXPECT_EQ(MessageList::kPlaces + 10, mf->messages.VRi_MessageCount());
    EXPECT_EQ(errors, mf->run.outsideErrorCount);
    EXPECT_EQ(warnings, mf->run.outsideWarningCount);
    ASSERT_EQ(expected.size(), notified.size());
    for (int32_t n = 0; n < MessageList::kPlaces - 1; ++n) {
        SCOPED_TRACE("message " + std::to_string(n + 1));
        const EngineMessage* kept = mf->messages.message(n + 1);
        ASSERT_NE(nullptr, kept);
        EXPECT_EQ(expected[std::size_t(n)], mf->messages.text(n + 1));
        EXPECT_EQ(expected[std::size_t(n)], notified[std::size_t(n)]);
        EXPECT_EQ(kinds[n % 3], kept->kind);
        EXPECT_EQ(numbers[std::size_t(n) % numbers.size()], kept->value);
    }
    // The notice takes the last place; later texts are only handed on.
    EXPECT_NE(std::string::npos, mf->messages.text(MessageList::kPlaces).find("MAXIMUM OF 399 ERRORS"));
    EXPECT_EQ(nullptr, mf->messages.message(MessageList::kPlaces + 1));
    for (std::size_t n = MessageList::kPlaces; n < expected.size(); ++n) EXPECT_EQ(expected[n], notified[n]);
    mf->messages.setNotify(nullptr, nullptr, nullptr);
}

TEST_F(MessageTexts, AReportedMessageHasTheTextTheUsualBuildGivesItRecordAfterRecord) {
    // A failing edit's report writes a table message straight into the
    // message list's room when its frame holds. Every report template is
    // reported record after record, round after round (the frames made in
    // the first round serve the later ones), with the list read between
    // reports; each kept text must be the text the caller's-template build
    // gives (cut to the report's 255 characters) and the plain reading's,
    // and the field reads must leave what that build leaves. Rounds 1 and 2
    // name another field first or second, as another edit with the same
    // message would: a frame made for the fields named before must not serve.
    struct Values {
        // Fields 20 (5), 402 (79), 40 (a D6 date of 10), 404 (a D1 date of 12), 405 (a D6 date of 4).
        std::string name, note, date, longDate, shortDate;
    };
    const std::vector<Values> values = {
        {"     ", std::string(79, ' '), "          ", "            ", "    "},
        {"Ann  ", "nineteen characters" + std::string(60, ' '), "12/31/2003", "19990102ABCD", "12/3"},
        {" B \r\n", std::string(79, 'n'), "2003      ", "2003        ", "20  "},
        {std::string("A\0B  ", 5), std::string(78, 'm') + "\r", "          ", "1999    XXXX", "    "},
        {"XXXXX", "abc" + std::string(76, ' '), "01/02/1999", "20011231    ", "1\r\n "},
        {"Ann  ", std::string(18, 'e') + std::string(61, ' '), "12/31/2003", "19990102ABCD", "12/3"},
    };
    const int32_t dateKinds[] = {0, 64, 3, 2147483647};
    const int32_t kinds[] = {messagekind::kError, messagekind::kWarning};
    MessageRecord record;
    const int32_t named[] = {20, 402, 40, 401, 404, 405};
    for (std::size_t k = 0; k < std::size(named); ++k) record.fields[k] = named[k];
    MessageRecord otherSecond = record;
    otherSecond.fields[1] = 20;
    MessageRecord otherFirst = record;
    otherFirst.fields[0] = 402;
    const MessageRecord* namedBy[] = {&record, &otherSecond, &otherFirst, &record};
    std::vector<int32_t> numbers;
    for (const std::string& text : reportTemplates())
        for (std::size_t i = 0; i < templates.size(); ++i)
            if (templates[i] == text) numbers.push_back(kFirstNumber + int32_t(i));
    ASSERT_EQ(reportTemplates().size(), numbers.size());
    PlainReading plain(*mf);
    mf->run.currentEditName = "Reported";
    std::vector<std::string> notified;
    mf->messages.setNotify([](void* context, const char* text) {
        static_cast<std::vector<std::string>*>(context)->push_back(text);
    }, nullptr, &notified);
    std::memcpy(mf->records.bytes(records[2]), std::string(120, 'r').c_str(), 120);
    int reported = 0;
    for (int round = 0; round < 4; ++round) {
        if (round == 3) {
            // Field 402 no longer lies in a record.
            ASSERT_EQ(0, mf->layouts.VRi_FreeRecordLayout("WIDE"));
        }
        for (std::size_t r = 0; r < values.size(); ++r) {
            unsigned char* naaccr = mf->records.bytes(records[0]);
            std::memcpy(naaccr + 1, values[r].name.data(), 5);
            std::memcpy(naaccr + 10, values[r].date.data(), 10);
            unsigned char* wide = mf->records.bytes(records[2]);
            std::memcpy(wide + 120, values[r].note.data(), 79);
            std::memcpy(wide + 279, values[r].longDate.data(), 12);
            std::memcpy(wide + 291, values[r].shortDate.data(), 4);
            mf->records.noteChange();
            mf->run.dateErrorKind = dateKinds[r % 4];
            mf->messages.VRi_ClearMessages();
            mf->run.outsideErrorCount = 0;
            mf->run.outsideWarningCount = 0;
            std::vector<std::string> kept;
            for (std::size_t t = 0; t < numbers.size(); ++t) {
                const std::string& text = reportTemplates()[t];
                SCOPED_TRACE("round " + std::to_string(round) + ", record " + std::to_string(r) + ", template \"" +
                             text + "\"");
                // Half the time an edit read the fields first.
                if ((t + r) % 2 == 0)
                    for (int32_t local : named) mf->fieldText.VRi_SharedFieldValue(local);
                mf->fieldText.clearFieldStatus();
                MessageRecord report = *namedBy[round];
                report.messageNumber = numbers[t];
                mf->reports.VRi_AddBuiltMessage(report, kinds[t % 2], numbers[t]);
                const ReadState afterReport = readState();
                ++reported;
                // The usual build of the same template, from a cleared status.
                mf->fieldText.clearFieldStatus();
                MessageRecord usual = *namedBy[round];
                std::string usualText = text;
                mf->messageBuilder.VRi_GetMessage(usual, MessageBuilder::kModeCallerText, usualText,
                                                  EditReports::kMessageLimit);
                EXPECT_TRUE(afterReport == readState()) << "what the reads left differs";
                EXPECT_EQ(numbers[t], report.messageNumber);
                EXPECT_EQ(usual.dateErrorKind, report.dateErrorKind);
                EXPECT_EQ(plain.text(text, report).substr(0, EditReports::kMessageLimit), usualText);
                kept.push_back(usualText);
                // The list read through its export: every text so far, kind and count.
                int32_t count = 0;
                ASSERT_EQ(0, mf->messages.VRi_GetMessageCount(&count));
                ASSERT_EQ(int32_t(kept.size()), count);
                for (int32_t i = 1; i <= count; ++i) {
                    char kind[2] = {};
                    char read[600] = {};
                    ASSERT_EQ(0, mf->messages.VRi_GetMessageText(kind, i, read, sizeof read));
                    EXPECT_EQ(kept[std::size_t(i - 1)].substr(0, kept[std::size_t(i - 1)].find('\0')), read)
                        << "message " << i;
                    EXPECT_EQ(std::string(1, MessageList::kindLetter(kinds[(i - 1) % 2])), kind);
                    int32_t value = 0;
                    mf->messages.VRi_MessageEdit(i, &value);
                    EXPECT_EQ(numbers[std::size_t(i - 1)], value);
                }
                EXPECT_EQ(kept.back(), mf->messages.text(count));
                ASSERT_FALSE(notified.empty());
                EXPECT_EQ(usualText.substr(0, usualText.find('\0')), notified.back()) << "the text handed on";
                notified.clear();
                if (HasFailure()) return;
            }
            EXPECT_EQ(int32_t((numbers.size() + 1) / 2), mf->run.outsideErrorCount);
            EXPECT_EQ(int32_t(numbers.size() / 2), mf->run.outsideWarningCount);
        }
    }
    EXPECT_EQ(int(4 * values.size() * numbers.size()), reported);
    mf->messages.setNotify(nullptr, nullptr, nullptr);
}
