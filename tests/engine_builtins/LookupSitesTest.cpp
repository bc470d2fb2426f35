// lookup, rlookup and ilookup through the compiled logic (each call's table
// found once and kept) and read token by token (found by name): the same
// answers, value buffers and failure codes, run after run, after the table
// is opened again by use, after the engine's kept state is dropped, and
// after the metafile itself is opened again with other contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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

constexpr int32_t kFails = INT32_MIN;

std::string catalogue(const char* firstLabel) {
    return std::string(R"DESC(
layout 1 MAIN
  field 10 C 1 2 Code
table KINDS.DBF
  column CODE C 2
  column LABEL C 8
  row 01 )DESC") + firstLabel + R"DESC(
  row 02 Second
  row 10 Tenth
  index CODE CODE
table NAMES.DBF
  column NAME C 20
  column NOTE C 3
  row A n1
  row AB n2
  row ABC n3
  row ABCD n4
  row ABCDEFG n7
  row ABCDEFGH n8
  row ABCDEFGHI n9
  row ABCDEFGHIJKLMNOP n16
  row ABCDEFGHIJKLMNOPQ n17
  index NAME NAME
table PLAIN.DBF
  column ID C 3
  column NAME C 6
  row a1 one
  row b2 two
table WORDS.ASC
  line "A1 alpha"
  line "  B2 beta"
  line "C3;gamma"
)DESC";
}

struct Case {
    const char* source;
    int32_t result;
    int32_t code;
};

const Case kCases[] = {
    // Found and not found through the index, with the record's fields.
    {"return lookup(\"02\", \"KINDS.DBF.CODE\");", 1, 0},
    {"return lookup(\"03\", \"KINDS.DBF.CODE\");", 0, 0},
    {"return lookup(\"02  \", \"kinds.dbf.code\");", 1, 0},
    {"lookup(\"10\", \"KINDS.DBF.CODE\"); return LABEL[0];", 'T', 0},
    {"lookup(\"02\", \"KINDS.DBF.CODE\"); lookup(\"99\", \"KINDS.DBF.CODE\"); return LABEL[0];", 0, 0},
    {"return lookup(\"01\", \"KINDS.DBF.CODE\") + lookup(\"02\", \"KINDS.DBF.CODE\") * 2 + "
     "lookup(\"03\", \"KINDS.DBF.CODE\") * 4;", 3, 0},
    {"char LABEL[3]; lookup(\"01\", \"KINDS.DBF.CODE\"); return LABEL[1];", 'i', 0},
    // A record found again fills its values whole: what the logic wrote
    // into them, and what a longer value left past a shorter one's end, is
    // gone (the first run of a case reads the record, the next ones reuse
    // what it gave).
    {"lookup(\"02\", \"KINDS.DBF.CODE\"); LABEL[0] = 'q'; LABEL[7] = 'z'; CODE[2] = 'y'; "
     "lookup(\"02\", \"KINDS.DBF.CODE\"); return LABEL[0] * 65536 + LABEL[7] * 256 + CODE[2];", 'S' * 65536, 0},
    {"lookup(\"02\", \"KINDS.DBF.CODE\"); lookup(\"10\", \"KINDS.DBF.CODE\"); return LABEL[5] * 256 + LABEL[4];", 'h', 0},
    {"lookup(\"10\", \"KINDS.DBF.CODE\"); LABEL[1] = 'x'; return rlookup(\"10\", \"KINDS.DBF.CODE\") * 256 + LABEL[1];",
     256 + 'e', 0},
    // A field's variable declared again by the logic, or dropped with a
    // function's variables, is the table's field again after the next lookup.
    {"lookup(\"10\", \"KINDS.DBF.CODE\"); char LABEL[3]; lookup(\"01\", \"KINDS.DBF.CODE\"); return LABEL[0];", 'F', 0},
    {"int i; int n; n = 0; for (i = 0; i < 3; i = i + 1) { lookup(\"10\", \"KINDS.DBF.CODE\"); "
     "n = n * 256 + LABEL[1]; char LABEL[2]; } return n;", 'e' * 65793, 0},
    {"return f() * 1000 + lookup(\"02\", \"KINDS.DBF.CODE\") * 100 + LABEL[0]; "
     "function f() { return lookup(\"10\", \"KINDS.DBF.CODE\"); }", 1183, 0},
    // Keys and columns given by expressions.
    {"return lookup(left(\"10xx\", 2), \"KINDS.DBF.CODE\") + rlookup(substr(\"x02\", 2), \"KINDS.DBF.CODE\", 1, 0) * 2;", 3, 0},
    {"lookup(\"one\", \"PLAIN.DBF\", 1 + 3, strlen(\"abc\")); return ID[0];", 'a', 0},
    {"return lookup(\"01\", \"KINDS.DBF.CODE\", 1 / 0);", kFails, 454},
    // Blanks, carriage returns and line feeds at the key's end are cut; no other character is
    // (a key of the 20-byte tag: the seek compares the whole of it).
    {"char K[6]; strcpy(K, \"AB\"); K[2] = 32; K[3] = 13; K[4] = 10; K[5] = 0; return lookup(K, \"NAMES.DBF.NAME\");", 1, 0},
    {"char K[4]; strcpy(K, \"AB\"); K[2] = 9; K[3] = 0; return lookup(K, \"NAMES.DBF.NAME\");", 0, 0},
    {"char K[4]; strcpy(K, \"AB\"); K[2] = 31; K[3] = 0; return lookup(K, \"NAMES.DBF.NAME\");", 0, 0},
    {"char K[5]; strcpy(K, \"AB\"); K[2] = 12; K[3] = 32; K[4] = 0; return lookup(K, \"NAMES.DBF.NAME\");", 0, 0},
    {"char K[4]; strcpy(K, \"AB\"); K[2] = -96; K[3] = 0; return lookup(K, \"NAMES.DBF.NAME\");", 0, 0},
    // The key is read before n and m: what they do to its variable comes too late.
    {"char K[3]; strcpy(K, \"03\"); return lookup(K, \"KINDS.DBF.CODE\", f(), 0) * 100 + K[1]; "
     "function f() { strcpy(K, \"02\"); return 1; }", '2', 0},
    {"char K[3]; strcpy(K, \"02\"); return lookup(K, \"KINDS.DBF.CODE\", f()) * 100 + K[1]; "
     "function f() { strcpy(K, \"03\"); return 1; }", 100 + '3', 0},
    {"return lookup(\"01\", \"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ\", 1 / 0);", kFails, 454},
    {"return rlookup(\"01\", \"KINDS.DBF.CODE\");", 1, 0},
    // Read in order: a field the tag names, columns, a text table.
    {"return lookup(\"b2\", \"PLAIN.DBF.ID\");", 1, 0},
    // Tables of one logic each keep their own site, a name given twice one.
    {"return lookup(\"b2\", \"PLAIN.DBF.ID\") * 100 + lookup(\"02\", \"KINDS.DBF.CODE\") * 10 + "
     "ilookup(\"10\", \"KINDS.DBF.CODE\") + rlookup(\"a1\", \"PLAIN.DBF.ID\") * 1000;", 1111, 0},
    {"lookup(\"zz\", \"PLAIN.DBF.ID\"); return ID[0];", 'b', 0},
    {"lookup(\"a1\", \"PLAIN.DBF\", 1, 3); return NAME[1];", 'n', 0},
    {"return lookup(\"B2\", \"WORDS.ASC\");", 1, 0},
    {"return lookup(\"C3\", \"WORDS.ASC\", 1, -59);", 1, 0},
    {"lookup(\"A1\", \"WORDS.ASC\"); return _WORDS[3];", 'a', 0},
    // The index alone.
    {"return ilookup(\"10\", \"KINDS.DBF.CODE\");", 1, 0},
    {"return ilookup(\"11\", \"KINDS.DBF.CODE\");", 0, 0},
    {"return ilookup(\"10\", \"KINDS.DBF\");", 0, 0},
    {"return ilookup(\"a1\", \"PLAIN.DBF.ID\");", 0, 0},
    // No such table, and a name too long to be one.
    {"return lookup(\"01\", \"NOPE.DBF.CODE\");", 0, 0},
    {"return lookup(\"01\", \"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHI\");", 0, 0},
    {"return lookup(\"01\", \"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ\");", kFails, 2071},
    {"return ilookup(\"01\", \"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ\");", kFails, 2071},
    // The same table opened by use: each keeps its own place.
    {"use(\"KINDS.DBF\"); read(); lookup(\"10\", \"KINDS.DBF.CODE\"); read(); read(); "
     "return read() * 10 + lookup(\"01\", \"KINDS.DBF.CODE\");", 1, 0},
    {"lookup(\"10\", \"KINDS.DBF.CODE\"); use(\"KINDS.DBF\"); read(); return CODE[1];", '1', 0},
    {"use(\"KINDS.DBF\"); read(); read(); lookup(\"10\", \"KINDS.DBF.CODE\"); return CODE[1];", '0', 0},
};

class LookupSites : public ::testing::Test {
protected:
    void SetUp() override {
        first_ = enginetest::writeMetafile(dir_, metabuild::parseDescription(catalogue("First")), "first.rmf");
        other_ = enginetest::writeMetafile(dir_, metabuild::parseDescription(catalogue("Other")), "other.rmf");
    }

    static std::unique_ptr<TMetaFile> open(const std::string& path) {
        return std::make_unique<TMetaFile>(path.c_str(), nullptr, nullptr, 0);
    }

    static std::string encoded(const char* source) {
        return metabuild::compileEdit(source, nullptr).logic + std::string(1, '\0');
    }

    // `failedIn`, when given, gets the name the failure carries out.
    static Case run(TMetaFile& mf, const DecodedLogic& logic, std::string* failedIn = nullptr) {
        try {
            return {nullptr, mf.interpreter.VRi_interpret(logic), 0};
        } catch (const EngineFailure& failure) {
            if (failedIn != nullptr) *failedIn = failure.what();
            return {nullptr, kFails, mf.errors.last()};
        }
    }

    void expectCase(TMetaFile& mf, const DecodedLogic& logic, const Case& c, const std::string& note) {
        const Case got = run(mf, logic);
        EXPECT_EQ(c.result, got.result) << c.source << " " << note;
        EXPECT_EQ(c.code, got.code) << c.source << " " << note;
    }

    enginetest::TempDir dir_;
    std::string first_, other_;
};

TEST_F(LookupSites, BothPathsRunAfterRunAndAfterTheKeptStateGoes) {
    for (const bool compiled : {true, false}) {
        auto mf = open(first_);
        const std::string how = compiled ? "compiled" : "read token by token";
        // Each case's logic is loaded once: its call sites keep what they
        // found from round to round.
        std::vector<std::unique_ptr<DecodedLogic>> logics;
        for (const Case& c : kCases) logics.push_back(std::make_unique<DecodedLogic>(encoded(c.source), compiled));
        for (int round = 0; round < 3; ++round) {
            for (std::size_t i = 0; i < std::size(kCases); ++i) {
                expectCase(*mf, *logics[i], kCases[i], how + " round " + std::to_string(round));
                expectCase(*mf, *logics[i], kCases[i], how + " run again");
            }
            // What the lookups keep is dropped under them: the value buffers
            // (freed as at closing), then every resolved name (more names
            // than are kept).
            if (round == 0) mf->memory.VRi_FreeLevel(100);
            if (round == 1)
                for (int i = 0; i <= int(TableLookups::kMaxTargets); ++i)
                    mf->lookups.VRi_StrLookUp("01", "T" + std::to_string(i) + ".DBF", 1, 0, nullptr, 0);
        }
    }
}

TEST_F(LookupSites, LogicKeptAcrossAMetafileOpenedAgainReadsTheNewTables) {
    const DecodedLogic logic(encoded("lookup(\"01\", \"KINDS.DBF.CODE\"); return LABEL[0];"), true);
    auto mf = open(first_);
    EXPECT_EQ('F', run(*mf, logic).result);
    mf.reset();
    mf = open(other_);
    EXPECT_EQ('O', run(*mf, logic).result);
    auto again = open(first_);
    EXPECT_EQ('F', run(*again, logic).result);
    EXPECT_EQ('O', run(*mf, logic).result);
}

// Lookups in a loop reuse the same value buffers: the engine's memory does
// not grow with the number of calls.
TEST_F(LookupSites, ALoopOfLookupsKeepsItsBuffers) {
    auto mf = open(first_);
    EXPECT_EQ(1, run(*mf, DecodedLogic(encoded("return lookup(\"10\", \"KINDS.DBF.CODE\");"), true)).result);
    const uint32_t capacity = mf->memory.capacity();
    const DecodedLogic logic(encoded("int i; int n; i = 0; n = 0; while (i < 3000) { "
                                     "n = n + lookup(\"10\", \"KINDS.DBF.CODE\"); i = i + 1; } return n;"),
                             true);
    EXPECT_EQ(3000, run(*mf, logic).result);
    EXPECT_EQ(capacity, mf->memory.capacity());
}

}  // namespace

// A lookup asked for the record's text gets it each time, also once the
// record's values were kept by a lookup without it, in each table-open mode.
TEST_F(LookupSites, TheRecordsTextComesEveryTime) {
    auto mf = open(first_);
    struct Ask {
        const char* key;
        int32_t openMode;
        bool withText;
        int32_t result;
        const char* text;
    };
    const Ask asks[] = {
        {"10", 2, false, 1, ""}, {"10", 2, true, 1, "10Tenth"}, {"10", 2, true, 1, "10Tenth"},
        {"10", 0, true, 1, "10Tenth"}, {"10", 2, false, 1, ""}, {"02", 2, false, 1, ""},
        {"02", 0, false, 1, ""}, {"02", 2, true, 1, "02Second"}, {"77", 2, true, 0, "unchanged"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Ask& a : asks) {
            std::string text = "unchanged";
            const int32_t got = mf->lookups.VRi_StrLookUp(a.key, "KINDS.DBF.CODE", 1, 0, a.withText ? &text : nullptr,
                                                          0, a.openMode);
            EXPECT_EQ(a.result, got) << a.key << " mode " << a.openMode << " round " << round;
            if (a.withText) {
                EXPECT_EQ(a.text, text) << a.key << " mode " << a.openMode << " round " << round;
            }
        }
    }
}

namespace {

// The handle of a table field's kept value buffer: of the lookups' level and
// of a size no other field of the fixture has (a length and its end).
uint32_t keptBufferOfSize(const TMetaFile& mf, uint32_t size) {
    for (uint32_t h = 1; h <= mf.memory.highestInUse(); ++h)
        if (mf.memory.levelOf(h) == 200 && mf.memory.blockSize(h) == size) return h;
    return 0;
}

}  // namespace

// Whatever happens to the kept value buffers between two lookups (a block
// reallocated, freed, made of another kind, the level freed, other kept
// blocks coming and going, the table looked up in another mode), the next
// lookup gives the table's fields the record's values in buffers of their
// own, as new buffers would.
TEST_F(LookupSites, KeptBuffersChangedBetweenLookupsAreFoundOut) {
    constexpr uint32_t kLabel = 9;  // LABEL C 8 and its end
    struct Change {
        const char* what;
        void (*apply)(TMetaFile&);
    };
    const Change changes[] = {
        {"nothing", [](TMetaFile&) {}},
        {"LABEL's block reallocated larger",
         [](TMetaFile& mf) { mf.memory.VRi_ReAllocMem(keptBufferOfSize(mf, kLabel), 200, 40, 0, 4096); }},
        {"LABEL's block reallocated smaller",
         [](TMetaFile& mf) { mf.memory.VRi_ReAllocMem(keptBufferOfSize(mf, kLabel), 200, 40, 0, 2); }},
        {"LABEL's block made another kind",
         [](TMetaFile& mf) { mf.memory.VRi_ReAllocMem(keptBufferOfSize(mf, kLabel), 200, 41, 0, kLabel); }},
        {"LABEL's block freed", [](TMetaFile& mf) { mf.memory.VRi_FreeMem(keptBufferOfSize(mf, kLabel)); }},
        {"the kept level freed", [](TMetaFile& mf) { mf.memory.VRi_FreeLevel(200); }},
        {"another kept block made and freed",
         [](TMetaFile& mf) { mf.memory.VRi_FreeMem(mf.memory.VRi_AllocMem(100, 7, 0, 16)); }},
        {"the table looked up in another mode",
         [](TMetaFile& mf) { mf.lookups.VRi_StrLookUp("10", "KINDS.DBF.CODE", 1, 0, nullptr, 0, 2); }},
    };
    const Case tenth{"lookup(\"10\", \"KINDS.DBF.CODE\"); return LABEL[1] * 256 + CODE[0];", 'e' * 256 + '1', 0};
    const Case second{"lookup(\"02\", \"KINDS.DBF.CODE\"); return LABEL[0] * 65536 + LABEL[5] * 256 + CODE[1];",
                      'S' * 65536 + 'd' * 256 + '2', 0};
    for (const bool compiled : {true, false}) {
        auto mf = open(first_);
        const DecodedLogic tenthLogic(encoded(tenth.source), compiled);
        const DecodedLogic secondLogic(encoded(second.source), compiled);
        for (const Change& change : changes) {
            const std::string note = std::string(compiled ? "compiled, " : "token by token, ") + change.what;
            expectCase(*mf, tenthLogic, tenth, note + " (before)");
            ASSERT_NE(0u, keptBufferOfSize(*mf, kLabel)) << note;
            change.apply(*mf);
            expectCase(*mf, secondLogic, second, note);
            expectCase(*mf, secondLogic, second, note + " (again)");
            expectCase(*mf, tenthLogic, tenth, note + " (after)");
        }
    }
}

namespace {

// A lookup's variables as the run left them: names, sizes, types, and the
// text each table field's buffer holds.
std::string variablesOf(TMetaFile& mf) {
    std::string text;
    const LocalTable& locals = mf.interpreter.locals();
    for (std::size_t i = 0; i < locals.count(); ++i) {
        const VariableEntry& v = locals.at(i);
        text += v.name + "/" + std::to_string(v.size) + "/" + std::to_string(v.type);
        const MemoryTable::Span span = mf.memory.resolve(uint32_t(v.value));
        if (v.type == vartype::kCharArray && span.data != nullptr)
            text += "=" + std::string(reinterpret_cast<const char*>(span.data), std::min<std::size_t>(span.size, 16));
        text += " ";
    }
    return text;
}

}  // namespace

// A key whose seek was answered before is answered in place, without a
// seek or a record read: each case, run after run and with the buffers
// moved under the lookups, gives what the whole way gives (the engine with
// kept lookups off): results, codes, and the variables left, with their texts.
TEST_F(LookupSites, KeptAnswersGiveWhatTheWholeWayGives) {
    const char* const logics[] = {
        "return lookup(\"02\", \"KINDS.DBF.CODE\");",                    // found
        "return lookup(\"07\", \"KINDS.DBF.CODE\");",                    // not found
        "lookup(\"02\", \"KINDS.DBF.CODE\"); return lookup(\"02 \", \"KINDS.DBF.CODE\") * 256 + LABEL[1];",
        "lookup(\"10\", \"KINDS.DBF.CODE\"); lookup(\"01\", \"KINDS.DBF.CODE\"); return LABEL[2];",
        "lookup(\"10\", \"KINDS.DBF.CODE\"); lookup(\"07\", \"KINDS.DBF.CODE\"); return LABEL[0] + CODE[1];",
        "lookup(\"07\", \"KINDS.DBF.CODE\"); lookup(\"10\", \"KINDS.DBF.CODE\"); return LABEL[0] + CODE[1];",
        "lookup(\"02\", \"KINDS.DBF.CODE\"); LABEL[1] = 'Q'; return lookup(\"02\", \"KINDS.DBF.CODE\") + LABEL[1];",
        "char LABEL[3]; lookup(\"10\", \"KINDS.DBF.CODE\"); return LABEL[0];",
        "lookup(\"10\", \"KINDS.DBF.CODE\"); char CODE[5]; lookup(\"02\", \"KINDS.DBF.CODE\"); return CODE[1];",
        "return f() + LABEL[3]; function f() { return lookup(\"10\", \"KINDS.DBF.CODE\"); }",
        "return rlookup(\"10\", \"KINDS.DBF.CODE\") + ilookup(\"02\", \"KINDS.DBF.CODE\") * 2 + LABEL[0];",
        "return LABEL[0];",  // the last edit's variables are gone
        "return lookup(\"02\", \"KINDS.DBF.CODE\", 1 / 0);",
        // A key that is not a literal, with n (and m) after it: the key is
        // the call's own copy while they are evaluated.
        "char K[3]; strcpy(K, \"02\"); return lookup(K, \"KINDS.DBF.CODE\", 1) * 256 + LABEL[0];",
        "char K[3]; strcpy(K, \"10\"); return lookup(K, \"KINDS.DBF.CODE\", 1, 2) * 256 + LABEL[1];",
        "char K[3]; strcpy(K, \"02\"); return lookup(K, \"KINDS.DBF.CODE\", 1, 1 / 0);",
        // Keys of each length around the ones kept as words (up to 16
        // bytes), found, and missed by one byte at the start, the middle or
        // the end: each only ever finds its own record.
        "return lookup(\"A\", \"NAMES.DBF.NAME\") + lookup(\"AB\", \"NAMES.DBF.NAME\") * 2 + "
        "lookup(\"ABC\", \"NAMES.DBF.NAME\") * 4 + lookup(\"ABCD\", \"NAMES.DBF.NAME\") * 8 + "
        "lookup(\"ABCDEFG\", \"NAMES.DBF.NAME\") * 16 + lookup(\"ABCDEFGH\", \"NAMES.DBF.NAME\") * 32 + "
        "lookup(\"ABCDEFGHI\", \"NAMES.DBF.NAME\") * 64 + lookup(\"ABCDEFGHIJKLMNOP\", \"NAMES.DBF.NAME\") * 128 + "
        "lookup(\"ABCDEFGHIJKLMNOPQ\", \"NAMES.DBF.NAME\") * 256 + NOTE[1] * 1000;",
        "return lookup(\"AXC\", \"NAMES.DBF.NAME\") + lookup(\"XB\", \"NAMES.DBF.NAME\") * 2 + "
        "lookup(\"ABXD\", \"NAMES.DBF.NAME\") * 4 + lookup(\"ABCXEFG\", \"NAMES.DBF.NAME\") * 8 + "
        "lookup(\"ABCDEFGX\", \"NAMES.DBF.NAME\") * 16 + lookup(\"ABCDXFGHI\", \"NAMES.DBF.NAME\") * 32 + "
        "lookup(\"ABCDEFGHIJKXMNOP\", \"NAMES.DBF.NAME\") * 64 + lookup(\"ABCDEFGHIJKLMNOX\", \"NAMES.DBF.NAME\") * 128 + "
        "lookup(\"ABCDEFGHIJKLMNOPX\", \"NAMES.DBF.NAME\") * 256 + lookup(\"  \", \"NAMES.DBF.NAME\") * 512 + "
        "NOTE[0] + NAME[0] * 1000;",
        "lookup(\"ABCDEFGHI\", \"NAMES.DBF.NAME\"); lookup(\"ABCDEFGHIX\", \"NAMES.DBF.NAME\"); "
        "return lookup(\"ABCDEFGHI  \", \"NAMES.DBF.NAME\") * 256 + NOTE[1] + NAME[8] * 1000;",
        "lookup(\"ABCDEFGHIJKLMNOPQ\", \"NAMES.DBF.NAME\"); lookup(\"ABCDEFGHIJKLMNOP\", \"NAMES.DBF.NAME\"); "
        "return NOTE[2] + NAME[16] * 256 + lookup(\"ABCDEFGHIJKLMNOPQ\", \"NAMES.DBF.NAME\") * 65536 + NOTE[2] * 1000;",
        // A key asked for the first time between two of the same key.
        "char K[3]; int i; int n; n = 0; strcpy(K, \"AA\"); for (i = 0; i < 3; i = i + 1) { K[1] = 'A' + i; "
        "n = n * 4 + lookup(\"AB\", \"NAMES.DBF.NAME\") * 2 + lookup(K, \"NAMES.DBF.NAME\"); } return n * 256 + NOTE[1];",
    };
    struct Move {
        const char* what;
        void (*apply)(TMetaFile&);
    };
    const Move moves[] = {
        {"nothing", [](TMetaFile&) {}},
        {"LABEL's block reallocated",
         [](TMetaFile& mf) { mf.memory.VRi_ReAllocMem(keptBufferOfSize(mf, 9), 200, 40, 0, 4096); }},
        {"the kept level freed", [](TMetaFile& mf) { mf.memory.VRi_FreeLevel(200); }},
        {"the table looked up in another mode",
         [](TMetaFile& mf) { mf.lookups.VRi_StrLookUp("07", "KINDS.DBF.CODE", 1, 0, nullptr, 0, 2); }},
    };
    for (const bool compiled : {true, false}) {
        auto kept = open(first_);
        auto whole = open(first_);
        whole->lookups.setKeptLookUps(false);
        std::vector<std::unique_ptr<DecodedLogic>> loaded;
        for (const char* source : logics) loaded.push_back(std::make_unique<DecodedLogic>(encoded(source), compiled));
        for (const Move& move : moves) {
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i = 0; i < loaded.size(); ++i) {
                    const std::string note = std::string(logics[i]) + (compiled ? " compiled, " : " token path, ") +
                                             move.what + " round " + std::to_string(round);
                    std::string wantFailure, gotFailure;
                    const Case want = run(*whole, *loaded[i], &wantFailure);
                    const std::string wantVariables = variablesOf(*whole);
                    const Case got = run(*kept, *loaded[i], &gotFailure);
                    EXPECT_EQ(want.result, got.result) << note;
                    EXPECT_EQ(want.code, got.code) << note;
                    EXPECT_EQ(wantFailure, gotFailure) << note;
                    EXPECT_EQ(wantVariables, variablesOf(*kept)) << note;
                }
            }
            move.apply(*kept);
            move.apply(*whole);
        }
        // The kept way did answer: a found key and a missing one (in a mode
        // that declares nothing), and never with kept lookups off.
        const int32_t target = kept->lookups.target("KINDS.DBF.CODE");
        EXPECT_EQ(1, kept->lookups.keptLookUp(target, "02", 0, 2));
        EXPECT_EQ(0, kept->lookups.keptLookUp(target, "07", 0, 2));
        EXPECT_EQ(-1, whole->lookups.keptLookUp(whole->lookups.target("KINDS.DBF.CODE"), "02", 0, 2));
        // The same for keys held as words and a longer one, again and again.
        const int32_t names = kept->lookups.target("NAMES.DBF.NAME");
        kept->lookups.VRi_StrLookUp("A", "NAMES.DBF.NAME", 1, 0, nullptr, 0, 2);  // its buffers in this mode
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(1, kept->lookups.keptLookUp(names, "ABCDEFGHIJKLMNOP", 0, 2));
            EXPECT_EQ(1, kept->lookups.keptLookUp(names, "ABCDEFGHIJKLMNOPQ", 0, 2));
            EXPECT_EQ(0, kept->lookups.keptLookUp(names, "ABCDEFGHIJKLMNOX", 0, 2));
            EXPECT_EQ(-1, kept->lookups.keptLookUp(names, "never asked", 0, 2));
        }
    }
}
