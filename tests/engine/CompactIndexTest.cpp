// Index searches and table lookups over metafiles built with indexes of one
// and of many leaves, against the hand-worked index fixture, and over a
// damaged leaf.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CompactIndex.h"
#include "store/RecentAnswers.h"
#include "store/SeekAnswers.h"
#include "Description.h"
#include "EngineTestSupport.h"
#include "MetafileWriter.h"
#include "store/MetaFile.h"

using namespace vetra;
using enginetest::Bytes;
using enginetest::TempDir;

namespace {

// Row r (from 1) holds kCodes[r - 1]; sorted: A100 A200 B100 B200 B210 C100 C100 D500 E000 E900.
const char* const kCodes[] = {"C100", "A200", "E900", "B100", "C100",
                              "A100", "D500", "B210", "E000", "B200"};

metabuild::Catalogue lookupCatalogue(uint32_t keysPerLeaf) {
    metabuild::Catalogue c = enginetest::testCatalogue();
    metabuild::DbfTable codes("CODES.DBF", {{"CODE", 'C', 4}, {"LABEL", 'C', 8}});
    for (int r = 0; r < 10; ++r) codes.addRow({kCodes[r], std::string("row") + std::to_string(r + 1)});
    codes.addIndexTag("CODE", "CODE");
    metabuild::IndexOptions options;
    options.maxKeysPerLeaf = keysPerLeaf;
    codes.setIndexOptions(options);
    c.tables.push_back(codes);
    metabuild::DbfTable plain("PLAIN.DBF", {{"ID", 'C', 2}, {"NUM", 'C', 4}, {"NAME", 'C', 6}});
    plain.addRow({"a", "  1", "one"});
    plain.addRow({"b", "  12", "twelve"});
    plain.addRow({"c", "12", "x"});
    plain.addRow({"d", "4", "four"});
    c.tables.push_back(plain);
    c.rawTables.push_back(metabuild::makeTextTable("CODES.ASC", {"001 First", "  002 Second", "A,B c"}));
    c.rawTables.push_back(metabuild::makeBinaryTable("BITS.BIN", 1, 8, {1, 0, 0, 0, 0, 0, 0, 1}));
    c.rawTables.push_back(metabuild::makeBinaryTable("SBYTE.BIN", -8, 1, {-1, 5}));
    c.rawTables.push_back(metabuild::makeBinaryTable("SWORD.BIN", -16, 1, {-1}));
    std::vector<int64_t> grid;
    for (int v = 1; v <= 30; ++v) grid.push_back(v * 10);
    c.rawTables.push_back(metabuild::makeBinaryTable("GRID.BIN", 16, 10, grid));
    return c;
}

class Lookups : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override { open(enginetest::writeMetafile(dir, lookupCatalogue(GetParam()))); }
    void open(const std::string& path) {
        mf = std::make_unique<TMetaFile>(path.c_str(), nullptr, nullptr, 0);
        ASSERT_TRUE(mf->container.find("CODES.DBF", codes));
    }
    std::string code(int32_t record) {
        if (record < 1) return std::to_string(record);
        return kCodes[record - 1];
    }
    std::string seek(const std::string& tag, const std::string& key, int32_t mode) {
        return code(mf->index.VRi_indexseek(codes.indexImageOffset, codes.indexImageSize, tag, key,
                                            mode, 10));
    }
    std::vector<std::string> skip(int32_t direction, int32_t count, int32_t expectedStatus,
                                  bool check = false) {
        std::vector<int32_t> records(std::size_t(count), 99);
        int32_t taken = -1;
        EXPECT_EQ(expectedStatus, mf->index.VRi_indexskip(direction, records.data(), count, &taken, check));
        std::vector<std::string> out;
        for (int32_t i = 0; i < count; ++i) {
            if (i >= taken) {
                EXPECT_EQ(-1, records[std::size_t(i)]);
            } else {
                out.push_back(code(records[std::size_t(i)]));
            }
        }
        return out;
    }
    using Codes = std::vector<std::string>;

    TempDir dir;
    std::unique_ptr<TMetaFile> mf;
    MetaDirectoryEntry codes;
};

}  // namespace

TEST_P(Lookups, SeeksInEveryMode) {
    struct Case {
        const char* key;
        int32_t mode;
        const char* found;
    };
    const Case cases[] = {
        {"A100", 0, "A100"}, {"E900", 0, "E900"}, {"B150", 0, "-1"},  {"C100", 0, "C100"},
        {"A1", 0, "-1"},     {"B2", 1, "B200"},   {"", 1, "A100"},    {"Z", 1, "-1"},
        {"B150", 3, "B100"}, {"A000", 3, "-2"},   {"F000", 3, "E900"}, {"D500", 3, "D500"},
        {"C500", 3, "C100"}, {"A100", 3, "A100"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, seek("CODE", c.key, c.mode)) << c.key << " mode " << c.mode;
    EXPECT_EQ("-2", seek("NOPE", "A100", 0));
    EXPECT_EQ(1, mf->index.VRi_indexseek(codes.indexImageOffset, codes.indexImageSize, "", "", 0, 0));
}

TEST_P(Lookups, DuplicatesComeInRowOrder) {
    EXPECT_EQ(1, mf->index.VRi_indexseek(codes.indexImageOffset, codes.indexImageSize, "CODE", "C100", 0, 10));
    int32_t next = 0, taken = 0;
    EXPECT_EQ(0, mf->index.VRi_indexskip(1, &next, 1, &taken, true));
    EXPECT_EQ(5, next);
}

TEST_P(Lookups, SkipsAcrossLeavesAndChangesDirection) {
    EXPECT_EQ("B100", seek("CODE", "B100", 0));
    EXPECT_EQ((Codes{"B200", "B210", "C100"}), skip(1, 3, 0));
    EXPECT_EQ((Codes{"B210"}), skip(-1, 1, 0));
    EXPECT_EQ((Codes{"A200", "B100", "B200"}), skip(-1, 3, 0));
    EXPECT_EQ((Codes{"B100", "B200"}), skip(1, 2, 0));  // next to A200, the last one read

    EXPECT_EQ("E000", seek("CODE", "E000", 0));
    EXPECT_EQ((Codes{"E900"}), skip(1, 3, -3));
    EXPECT_EQ((Codes{"E900"}), skip(-1, 1, 0));

    EXPECT_EQ("A100", seek("CODE", "A100", 0));
    EXPECT_EQ((Codes{}), skip(-1, 2, -2));
    EXPECT_EQ((Codes{"A100"}), skip(1, 1, 0));
}

TEST_P(Lookups, CheckedSkipsStopAtTheFirstKeyOutsideThePrefix) {
    EXPECT_EQ("B100", seek("CODE", "B", 1));
    EXPECT_EQ((Codes{"B200", "B210"}), skip(1, 5, -3, true));
    EXPECT_EQ((Codes{}), skip(1, 1, -3, true));
}

TEST_P(Lookups, SkipWithoutASearchAnswersMinus4) {
    int32_t records[2] = {7, 7};
    int32_t taken = 5;
    EXPECT_EQ(-4, mf->index.VRi_indexskip(1, records, 2, &taken, false));
    EXPECT_EQ(-1, records[0]);
    EXPECT_EQ(0, taken);
    seek("CODE", "A100", 0);
    mf->memory.VRi_FreeLevel(2);  // the next edit's start drops the search
    EXPECT_EQ(-4, mf->index.VRi_indexskip(1, records, 1, &taken, false));
}

// The metafile ends a search whenever a level from 1 to 5 is freed, and is
// told of a freed level only while a search may be open: whatever begun,
// stepped or ended the last search, freeing those levels leaves none
// positioned, and freeing another level leaves the search as it was.
TEST_P(Lookups, FreeingASearchLevelEndsWhateverSearchIsLeft) {
    struct Case {
        const char* what;
        std::function<void()> steps;
        bool positioned;  // after the steps
    };
    int32_t record = 0, taken = 0;
    const Case cases[] = {
        {"a key found", [&] { seek("CODE", "A100", 0); }, true},
        {"a key not found", [&] { seek("CODE", "B150", 0); }, true},
        {"at or below, stepped back", [&] { seek("CODE", "B150", 3); }, true},
        {"no such tag", [&] { seek("NOPE", "A100", 0); }, false},
        {"the tags counted", [&] { mf->index.VRi_indexseek(codes.indexImageOffset, codes.indexImageSize, "", "", 0, 0); },
         false},
        {"stepped across leaves to the end",
         [&] {
             seek("CODE", "E000", 0);
             mf->index.VRi_indexskip(1, &record, 1, &taken, false);
             mf->index.VRi_indexskip(1, &record, 1, &taken, false);
         },
         true},
        {"ended", [&] { seek("CODE", "A100", 0); mf->index.VRi_indexcleanup(); }, false},
        {"begun again after one ended",
         [&] {
             seek("CODE", "A100", 0);
             mf->index.VRi_indexcleanup();
             seek("CODE", "C100", 0);
         },
         true},
        {"ended by a table lookup",
         [&] {
             seek("CODE", "A100", 0);
             mf->lookups.VRi_StrLookUp("B100", "CODES.DBF.CODE", 1, 0, nullptr, 0);
         },
         false},
    };
    for (const Case& c : cases) {
        for (uint32_t level : {1u, 2u, 5u, 6u, 100u}) {
            mf->index.VRi_indexcleanup();
            c.steps();
            const bool mayBeOpen = *mf->index.searchMayBeOpen();
            mf->memory.VRi_FreeLevel(level);
            const bool positioned = mf->index.VRi_indexskip(1, &record, 1, &taken, false) != CompactIndex::kNoSearch;
            EXPECT_EQ(level <= 5 ? false : c.positioned, positioned) << c.what << ", level " << level;
            if (positioned) {
                EXPECT_TRUE(mayBeOpen) << c.what << ", level " << level;
            }
        }
    }
}

TEST_P(Lookups, TableLookupsThroughIndexesColumnsAndDelimiters) {
    LookupBuiltins& b = mf->lookupBuiltins;
    struct Case {
        const char* key;
        const char* table;
        int32_t n, m, mode, found;
    };
    const Case cases[] = {
        {"D500", "codes.dbf.code", 1, 0, 0, 1}, {"D501", "CODES.DBF.CODE", 1, 0, 0, 0},
        {"D500", "MISSING.DBF.CODE", 1, 0, 0, 0}, {"D501", "CODES.DBF.CODE", 1, 0, 3, 1},
        {"A000", "CODES.DBF.CODE", 1, 0, 3, 0}, {"12", "PLAIN.DBF", 3, 2, 0, 1},
        {"twelve", "PLAIN.DBF.NAME", 1, 0, 0, 1}, {"002", "CODES.ASC", 1, 0, 0, 1},
        {"Second", "CODES.ASC", 1, 0, 0, 0},     {"A", "CODES.ASC", 1, -44, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, b.lookup(c.key, c.table, c.n, c.m, c.mode)) << c.key << " in " << c.table;
    std::string record;
    ASSERT_EQ(1, mf->lookups.VRi_StrLookUp("12", "PLAIN.DBF", 3, 2, &record, 0));
    EXPECT_EQ("c 12  x", record);
    EXPECT_EQ(1, b.ilookup("E900", "CODES.DBF.CODE"));
    EXPECT_EQ(0, b.ilookup("E900", "CODES.DBF"));
    int64_t position = mf->lookups.VRi_IdxLookUp("E900", "CODES.DBF.CODE", 0);
    char bytes[4];
    ASSERT_TRUE(mf->container.readAt(position, bytes, 4));
    EXPECT_EQ("E900", std::string(bytes, 4));
    EXPECT_EQ(-1, mf->lookups.VRi_RecordPosByKey("Z999", "CODES.DBF.CODE"));
    EXPECT_EQ(0, mf->lookups.VRi_RecordPosByKey("Z999", "PLAIN.DBF.ID"));
}

TEST_P(Lookups, TheEnginesOwnTablesAreFoundByTheirTags) {
    std::string record;
    char key[16];
    std::snprintf(key, sizeof key, "%4ld", 101L);
    ASSERT_EQ(1, mf->lookups.VRi_StrLookUp(key, "_RE_ERMS.DBF.NUM", 1, 0, &record, 0));
    EXPECT_EQ(" 101Message one", record);
    std::snprintf(key, sizeof key, "%8ld", 40L);
    ASSERT_EQ(1, mf->lookups.VRi_StrLookUp(key, "_RE_DDIC.DBF.CLOCAL_NUM", 1, 8, &record, 0));
    EXPECT_EQ("DxDate", record.substr(0, 6));
}

TEST_P(Lookups, ReadWalksTheUsedTable) {
    LookupBuiltins& b = mf->lookupBuiltins;
    EXPECT_EQ(0, b.read());
    EXPECT_EQ(0, b.use("plain.dbf"));
    EXPECT_EQ(1, b.read());
    EXPECT_EQ(1, b.read(3));
    EXPECT_EQ(1, b.lookup("D500", "CODES.DBF.CODE", 1, 0, 0));
    EXPECT_EQ(1, b.read());
    EXPECT_EQ(4, b.usedTable()->recordsRead);
    EXPECT_EQ(0, b.read());
    EXPECT_EQ(1, b.read(2));
    EXPECT_EQ(1, b.read(99));  // no such record: the position stays, and record 3 is read
    EXPECT_EQ(3, b.usedTable()->recordsRead);
    b.endInterpretation();
    EXPECT_EQ(0, b.read());
}

TEST_P(Lookups, BinaryTablesGiveTheirElements) {
    LookupBuiltins& b = mf->lookupBuiltins;
    EXPECT_EQ(1, b.binlookup("BITS.BIN", 1, 0));
    EXPECT_EQ(0, b.binlookup("bits.bin", 2, 0));
    EXPECT_EQ(1, b.binlookup("BITS.BIN", 8, 0));
    EXPECT_EQ(-1, b.binlookup("SBYTE.BIN", 1, 0));
    EXPECT_EQ(5, b.binlookup("SBYTE.BIN", 2, 0));
    EXPECT_EQ(-1, b.binlookup("SWORD.BIN", 1, 0));
    EXPECT_EQ(130, b.binlookup("GRID.BIN", 2, 3));
    EXPECT_THROW(b.binlookup("GRID.BIN", 31, 0), EngineFailure);
    EXPECT_EQ(490, mf->errors.last());
    EXPECT_THROW(b.binlookup("BITS.BIN", 0, 0), EngineFailure);
    EXPECT_THROW(b.binlookup("NOPE.BIN", 1, 0), EngineFailure);
}

TEST_P(Lookups, TableNamesOf40CharactersAreRefused) {
    EXPECT_THROW(mf->lookupBuiltins.lookup("x", std::string(40, 'T'), 1, 0, 0), EngineFailure);
    EXPECT_EQ(2071, mf->errors.last());
}

INSTANTIATE_TEST_SUITE_P(LeavesOf, Lookups, ::testing::Values(0u, 1u, 2u, 3u));

TEST(CompactIndexFile, TheBuilderWritesTheHandWorkedIndex) {
    Bytes expected = enginetest::parseHexFixture(
        enginetest::readText(enginetest::fixturePath("indexes/one-tag.hex")));
    ASSERT_EQ(3072u, expected.size());
    metabuild::IndexTag tag{"CODE", 3, {{"A01", 1}, {"B20", 2}, {"B2 ", 3}}};
    Bytes built = metabuild::buildCompoundIndex({tag});
    ASSERT_EQ(expected.size(), built.size());
    for (std::size_t i = 0; i < built.size(); ++i)
        ASSERT_EQ(int(expected[i]), int(built[i])) << "first difference at offset " << i;
}

TEST(CompactIndexFile, ADamagedLeafIsRefused) {
    TempDir dir;
    Bytes bytes = metabuild::buildMetafile(lookupCatalogue(3));
    std::string path = dir.file("damaged.rmf");
    enginetest::writeBytes(path, bytes);
    MetaDirectoryEntry codes;
    {
        TMetaFile probe(path.c_str(), nullptr, nullptr, 0);
        ASSERT_TRUE(probe.container.find("CODES.DBF", codes));
    }
    // Tag header at 1536, the interior root at 2560, the first leaf at 3072.
    bytes[std::size_t(codes.indexImageOffset) + 3072 + 23] = 0;  // no bytes per entry
    enginetest::writeBytes(path, bytes);
    TMetaFile mf(path.c_str(), nullptr, nullptr, 0);
    EXPECT_THROW(mf.lookups.VRi_StrLookUp("A100", "CODES.DBF.CODE", 1, 0, nullptr, 0), EngineFailure);
    EXPECT_EQ(472, mf.errors.last());

    // A search left positioned by a failed step (into the damaged leaf) or
    // a failed seek still ends when the next edit frees its level.
    int32_t records[2] = {0, 0}, taken = 0;
    const auto seek = [&](const char* key) {
        return mf.index.VRi_indexseek(codes.indexImageOffset, codes.indexImageSize, "CODE", key, 0, 10);
    };
    EXPECT_EQ(10, seek("B200"));  // the second leaf
    EXPECT_THROW(mf.index.VRi_indexskip(-1, records, 2, &taken, false), EngineFailure);
    EXPECT_EQ(478, mf.errors.last());
    EXPECT_EQ(0, mf.index.VRi_indexskip(1, records, 1, &taken, false));  // still positioned
    mf.memory.VRi_FreeLevel(2);
    EXPECT_EQ(CompactIndex::kNoSearch, mf.index.VRi_indexskip(1, records, 1, &taken, false));
    EXPECT_THROW(seek("A100"), EngineFailure);
    mf.memory.VRi_FreeLevel(2);
    EXPECT_EQ(CompactIndex::kNoSearch, mf.index.VRi_indexskip(1, records, 1, &taken, false));
}

TEST(CompactIndexFile, RecordNumbersBeyondTheTableAreRefused) {
    TempDir dir;
    Bytes bytes = metabuild::buildMetafile(lookupCatalogue(0));
    std::string path = dir.file("short.rmf");
    enginetest::writeBytes(path, bytes);
    MetaDirectoryEntry codes;
    {
        TMetaFile probe(path.c_str(), nullptr, nullptr, 0);
        ASSERT_TRUE(probe.container.find("CODES.DBF", codes));
    }
    bytes[std::size_t(codes.imageOffset) + 4] = 5;  // the table now claims 5 rows, the index 10
    enginetest::writeBytes(path, bytes);
    TMetaFile mf(path.c_str(), nullptr, nullptr, 0);
    EXPECT_THROW(mf.lookups.VRi_StrLookUp("E900", "CODES.DBF.CODE", 1, 0, nullptr, 0), EngineFailure);
    EXPECT_EQ(472, mf.errors.last());
}

TEST(CompactIndexFile, DescriptionsDescribeIndexedTextAndBinaryTables) {
    const char* description = R"(
table SITES.DBF
  column CODE C 4
  column NAME C 12
  row C000 "Lip"
  row C180 "Colon"
  row C019 "Tongue"
  index CODE CODE
  keys-per-leaf 2
table WORDS.ASC
  line "alpha one"
  line "beta two"
table FLAGS.BIN
  width -16
  per-row 2
  values 7 -3 9 11
)";
    metabuild::Catalogue catalogue = metabuild::parseDescription(description);
    metabuild::Catalogue full = enginetest::testCatalogue();
    full.tables = catalogue.tables;
    full.rawTables = catalogue.rawTables;
    TempDir dir;
    std::string path = enginetest::writeMetafile(dir, full);
    TMetaFile mf(path.c_str(), nullptr, nullptr, 0);
    std::string record;
    ASSERT_EQ(1, mf.lookups.VRi_StrLookUp("C180", "SITES.DBF.CODE", 1, 0, &record, 0));
    EXPECT_EQ("C180Colon", record);
    EXPECT_EQ(1, mf.lookupBuiltins.lookup("beta", "WORDS.ASC", 1, 0, 0));
    EXPECT_EQ(-3, mf.lookupBuiltins.binlookup("FLAGS.BIN", 1, 2));
    EXPECT_EQ(11, mf.lookupBuiltins.binlookup("FLAGS.BIN", 2, 2));
}

// The kept seek answers: each target, mode and key its own answer, keys
// that are prefixes of others or empty apart, and a full table starting
// again rather than growing.
TEST(SeekAnswersTable, KeepsEachAnswerApartAndStartsAgainWhenFull) {
    SeekAnswers answers(64);
    const char* keys[] = {"", "1", "11", "12", "C180", "C18", "C180 ", "C1801", "a key of some length",
                          "ABCDEFGHIJKLMNOPQ"};
    std::map<std::string, int32_t> expected;
    int32_t record = 1;
    for (int32_t target = 0; target < 3; ++target)
        for (int32_t mode : {0, 3})
            for (const char* key : keys) {
                answers.add(target, mode, key, record);
                expected[std::to_string(target) + "/" + std::to_string(mode) + "/" + key] = record++;
            }
    ASSERT_EQ(expected.size(), answers.size());
    for (int32_t target = 0; target < 4; ++target)
        for (int32_t mode : {0, 1, 3})
            for (const char* key : {"", "1", "11", "111", "12", "21", "C180", "C18", "C180 ", "c180", "C1801", "C1810",
                                    "a key of some length", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHXJKLMNOPQ", "ABCDEFGH"}) {
                const auto want = expected.find(std::to_string(target) + "/" + std::to_string(mode) + "/" + key);
                const int32_t* got = answers.find(target, mode, key);
                if (want == expected.end()) {
                    EXPECT_EQ(nullptr, got) << target << " " << mode << " [" << key << "]";
                } else {
                    ASSERT_NE(nullptr, got) << target << " " << mode << " [" << key << "]";
                    EXPECT_EQ(want->second, *got) << target << " " << mode << " [" << key << "]";
                }
            }
    // Up to the bound all stay; past it all go and the new one stays.
    for (int32_t i = 0; answers.size() < 64; ++i) answers.add(9, 0, "k" + std::to_string(i), i);
    ASSERT_NE(nullptr, answers.find(0, 0, "C180"));
    answers.add(9, 0, "last", 7);
    EXPECT_EQ(1u, answers.size());
    EXPECT_EQ(nullptr, answers.find(0, 0, "C180"));
    EXPECT_EQ(nullptr, answers.find(9, 0, "k0"));
    ASSERT_NE(nullptr, answers.find(9, 0, "last"));
    EXPECT_EQ(7, *answers.find(9, 0, "last"));
}

// Row images kept with the answers: each answer its own, none past the
// images' room, a replaced answer without its old one, and all gone with the
// answers when these start again.
TEST(SeekAnswersTable, KeepsRowImagesWithinTheirRoomAndDropsThemWithTheAnswers) {
    SeekAnswers answers(8, 10);
    SeekAnswers::Answer* a = answers.add(0, 0, "A", 1);
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(answers.imageOf(*a).empty());
    EXPECT_TRUE(answers.keepImage(*a, std::string("ab\0\0", 4)));
    SeekAnswers::Answer* b = answers.add(1, 0, "A", 2);
    EXPECT_TRUE(answers.keepImage(*b, "cdef"));
    EXPECT_FALSE(answers.keepImage(*answers.add(0, 3, "A", 3), "ghi"));  // 4 + 4 + 3 > 10
    EXPECT_FALSE(answers.keepImage(*answers.add(0, 0, "B", 4), ""));
    const struct {
        int32_t target, mode;
        const char* key;
        int32_t record;
        std::string image;
    } kept[] = {{0, 0, "A", 1, std::string("ab\0\0", 4)}, {1, 0, "A", 2, "cdef"}, {0, 3, "A", 3, ""}, {0, 0, "B", 4, ""}};
    for (const auto& k : kept) {
        const SeekAnswers::Answer* got = answers.findAnswer(k.target, k.mode, k.key);
        ASSERT_NE(nullptr, got) << k.target << " " << k.mode << " " << k.key;
        EXPECT_EQ(k.record, got->record) << k.key;
        EXPECT_EQ(k.image, answers.imageOf(*got)) << k.target << " " << k.mode << " " << k.key;
    }
    // The same seek answered again keeps no image of the old answer.
    EXPECT_TRUE(answers.imageOf(*answers.add(1, 0, "A", 5)).empty());
    EXPECT_EQ(5, *answers.find(1, 0, "A"));
    // Full: adding one more drops every answer and its image; room comes back.
    for (int i = 0; answers.size() < 8; ++i) answers.add(5, 0, "k" + std::to_string(i), i);
    SeekAnswers::Answer* last = answers.add(5, 0, "last", 9);
    EXPECT_EQ(1u, answers.size());
    EXPECT_EQ(0u, answers.imageBytes());
    EXPECT_EQ(nullptr, answers.findAnswer(0, 0, "A"));
    EXPECT_TRUE(answers.keepImage(*last, "0123456789"));
    EXPECT_EQ("0123456789", answers.imageOf(*answers.findAnswer(5, 0, "last")));
}

namespace {
// Keys of every length up to 16 bytes, and each with one byte changed (to
// a letter, to a zero byte) at each place.
std::vector<std::string> shortKeys() {
    std::vector<std::string> keys;
    const std::string base = "ABCDEFGHIJKLMNOP";
    for (std::size_t n = 0; n <= ShortKey::kMax; ++n) {
        keys.push_back(base.substr(0, n));
        for (std::size_t at = 0; at < n; ++at) {
            std::string changed = base.substr(0, n);
            changed[at] = 'x';
            keys.push_back(changed);
            changed[at] = char(0);
            keys.push_back(changed);
        }
    }
    return keys;
}
}  // namespace

// A short key's words: two keys of up to 16 bytes have the same words and
// length exactly when they are the same key, whichever byte differs (the
// loads overlap differently at each length). Recent answers find a key
// kept only by that key (keys sharing a slot among them).
TEST(RecentAnswersTable, ShortKeysAreTheSameExactlyWhenTheirBytesAre) {
    const std::vector<std::string> keys = shortKeys();
    const char image[] = "row image";
    for (const std::string& a : keys)
        for (const std::string& b : keys) {
            const ShortKey x(a), y(b);
            const bool same = x.low == y.low && x.high == y.high && x.length == y.length;
            ASSERT_EQ(a == b, same) << "[" << a << "] [" << b << "]";
            RecentAnswers recent;
            recent.keep(x, 0, 5, 7, image);
            ASSERT_EQ(a == b, recent.find(y, 0, 5) != nullptr) << "[" << a << "] [" << b << "]";
        }
}

// Recent answers give back only what was kept for that key and mode, at
// the stamp it was kept at; another key of its slot takes the slot.
TEST(RecentAnswersTable, GivesAnAnswerOnlyForItsKeyModeAndStamp) {
    RecentAnswers recent;
    const char image[] = "row image";
    const std::vector<std::string> keys = shortKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        recent.keep(ShortKey(keys[i]), 0, 5, int32_t(i) + 1, image);
        const RecentAnswers::Entry* kept = recent.find(ShortKey(keys[i]), 0, 5);
        ASSERT_NE(nullptr, kept) << keys[i];
        EXPECT_EQ(int32_t(i) + 1, kept->record);
        EXPECT_EQ(image, kept->image);
        EXPECT_EQ(nullptr, recent.find(ShortKey(keys[i]), 3, 5)) << keys[i];
        EXPECT_EQ(nullptr, recent.find(ShortKey(keys[i]), 0, 6)) << keys[i];
    }
    // Every key asked finds its own answer or none, never another key's.
    std::size_t found = 0;
    for (const std::string& asked : keys) {
        if (const RecentAnswers::Entry* entry = recent.find(ShortKey(asked), 0, 5)) {
            EXPECT_EQ(asked, keys[std::size_t(entry->record - 1)]);
            ++found;
        }
    }
    EXPECT_GT(found, 0u);
    // An empty table gives nothing, at any stamp.
    for (uint64_t stamp : {0, 1, 5}) EXPECT_EQ(nullptr, RecentAnswers().find(ShortKey(""), 0, stamp));
}

// The stamp moves with each answer or image kept and each clear.
TEST(SeekAnswersTable, StampMovesWithEveryChange) {
    SeekAnswers answers(2, 100);
    uint64_t last = answers.stamp();
    auto moved = [&] {
        const bool m = answers.stamp() != last;
        last = answers.stamp();
        return m;
    };
    answers.find(0, 0, "a");
    EXPECT_FALSE(moved());
    SeekAnswers::Answer* a = answers.add(0, 0, "a", 1);
    EXPECT_TRUE(moved());
    answers.keepImage(*a, "image");
    EXPECT_TRUE(moved());
    answers.add(0, 0, "a", 2);  // replaced
    EXPECT_TRUE(moved());
    answers.add(0, 0, "b", 3);
    answers.add(0, 0, "c", 4);  // past the bound: all start again
    EXPECT_TRUE(moved());
    answers.clear();
    EXPECT_TRUE(moved());
}

// A kept answer's row image goes back into the value buffers byte for byte:
// every size the copy treats apart (up to and past 64), and several fields
// of mixed sizes, with the bytes around each block left alone.
TEST(KeptValueImages, PutBackByteForByteAtEverySize) {
    const std::vector<std::vector<uint32_t>> layouts = [] {
        std::vector<std::vector<uint32_t>> all;
        for (uint32_t n = 0; n <= 80; ++n) all.push_back({n});
        all.push_back({3, 41, 1, 17, 33, 64, 65, 16, 8, 4, 2});
        // Two fields (a code and its label, most tables) are put without a loop.
        for (uint32_t a : {0u, 1u, 2u, 3u, 4u, 8u, 16u, 17u, 33u, 64u, 65u})
            for (uint32_t b : {0u, 1u, 3u, 5u, 9u, 17u, 41u, 64u, 70u}) all.push_back({a, b});
        return all;
    }();
    for (const std::vector<uint32_t>& sizes : layouts) {
        constexpr std::size_t kGuard = 16;
        constexpr unsigned char kUntouched = 0xEE;
        KeptBuffers kept;
        kept.sizes = sizes;
        std::vector<std::vector<unsigned char>> arenas;
        for (uint32_t n : sizes) {
            arenas.emplace_back(n + 2 * kGuard, kUntouched);
            kept.imageSize += n;
        }
        for (auto& arena : arenas) kept.blocks.push_back(arena.data() + kGuard);
        std::string image;
        for (std::size_t i = 0; i < kept.imageSize; ++i) image += char('A' + i % 53);

        EXPECT_FALSE(MetaTables::putValues(kept, image + "x"));
        for (const auto& arena : arenas)
            for (unsigned char byte : arena) ASSERT_EQ(byte, kUntouched) << "an image of another size was put";

        ASSERT_TRUE(MetaTables::putValues(kept, image));
        std::size_t from = 0;
        for (std::size_t f = 0; f < sizes.size(); ++f) {
            const std::vector<unsigned char>& arena = arenas[f];
            for (std::size_t i = 0; i < arena.size(); ++i) {
                const bool inside = i >= kGuard && i < kGuard + sizes[f];
                const unsigned char expected = inside ? static_cast<unsigned char>(image[from + i - kGuard]) : kUntouched;
                ASSERT_EQ(arena[i], expected) << "field " << f << " of size " << sizes[f] << ", byte " << i;
            }
            from += sizes[f];
        }

        // Emptied again (a lookup that finds no record): each block all zeros, nothing around it touched.
        MetaTables::clearValues(kept);
        for (std::size_t f = 0; f < sizes.size(); ++f) {
            const std::vector<unsigned char>& arena = arenas[f];
            for (std::size_t i = 0; i < arena.size(); ++i) {
                const bool inside = i >= kGuard && i < kGuard + sizes[f];
                ASSERT_EQ(arena[i], inside ? 0 : kUntouched) << "cleared field " << f << " of size " << sizes[f] << ", byte " << i;
            }
        }
    }
}
