// The data card through the library's export: golden cases written onto
// cards as the program writes them, version-1 codes, flags and messages.
#include "GoldenCases.h"
#include "csdllvb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Member { int offset, length; };
// Inputs in golden-case order where the card has them.
constexpr Member Histology{0, 4}, PrimarySite{4, 5}, Behavior{9, 1}, Grade{10, 1}, Age{11, 3},
    Size{14, 3}, Extension{17, 3}, SizeExtEval{20, 1}, Nodes{21, 2}, NodesEval{23, 1}, NodesPos{24, 2},
    NodesExam{26, 2}, Mets{28, 2}, MetsEval{30, 1};
constexpr Member Ssf[7] = {{0, 0}, {31, 3}, {34, 3}, {37, 3}, {40, 3}, {43, 3}, {46, 3}};
constexpr Member ErrorFlags{200, 4}, MessageText{204, 2000};

struct Card {
    unsigned char bytes[CSDLLVB_CARD_SIZE] = {};
    // As the program fills a member: left-aligned, blank-filled, cut.
    void put(Member m, const std::string& v)
    {
        std::memset(bytes + m.offset, ' ', size_t(m.length));
        std::memcpy(bytes + m.offset, v.data(), std::min(v.size(), size_t(m.length)));
    }
    std::string get(int offset, int length) const
    {
        const char* p = reinterpret_cast<const char*>(bytes + offset);
        return std::string(p, strnlen(p, size_t(length)));
    }
    int32_t flags() const
    {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[ErrorFlags.offset + i];
        return int32_t(v);
    }
    std::string message() const { return get(MessageText.offset, MessageText.length); }
};

// A version-2 nodes code as the version-1 field holds it ("" when it has no
// two-character form).
std::string twoCharacterNodes(const std::string& v2)
{
    if (v2 == "888") return "88";
    if (v2 == "999") return "99";
    if (v2.size() == 3 && v2[2] == '0') return v2.substr(0, 2);
    return {};
}

// Expected outputs (golden cells) and the card members that carry them.
struct Output { int cell; int offset, length; };
const Output AjccAndSummaryOutputs[] = {
    {42, 49, 12}, {43, 61, 4}, {44, 65, 12}, {45, 77, 4}, {46, 81, 12}, {47, 93, 4}, {48, 97, 12},
    {56, 109, 8}, {57, 117, 8}, {58, 125, 8}, {59, 133, 8}, {60, 141, 8}, {61, 149, 8}, {62, 157, 8},
    {63, 165, 8}, {64, 173, 3}, {65, 176, 3}, {66, 179, 3}, {67, 182, 3}, {68, 185, 3}, {69, 188, 3},
    {70, 191, 3}, {78, 194, 3}, {79, 197, 3}};

class GoldenCards : public ::testing::TestWithParam<const char*> {};

// Cases the card can carry unchanged: a valid year (the card has none),
// unknown LVI, factors 7 to 25 not applicable, nodes with a version-1 form.
TEST_P(GoldenCards, ReproduceTheAjcc6AndSummaryStageOutputs)
{
    auto cases = ReadGoldenCases(std::string(TAVRIN_TEST_DATA_DIR) + "/staging/" + GetParam());
    ASSERT_FALSE(cases.empty());
    int carried = 0, wrong = 0;
    for (const GoldenCase& c : cases) {
        const auto& v = c.cells;
        ASSERT_EQ(v.size(), 80u) << "line " << c.line;
        bool factorsNa = true;
        for (int i = 23; i <= 41; ++i) factorsNa = factorsNa && v[size_t(i)] == "988";
        std::string nodes = twoCharacterNodes(v[11]);
        if (v[3] != "020550" || v[2] < "2004" || v[2] > "2018" || v[7] != "9" || !factorsNa || nodes.empty())
            continue;
        ++carried;
        Card card;
        card.put(PrimarySite, v[0]);
        card.put(Histology, v[1]);
        card.put(Behavior, v[4]);
        card.put(Grade, v[5]);
        card.put(Age, v[6]);
        card.put(Size, v[8]);
        card.put(Extension, v[9]);
        card.put(SizeExtEval, v[10]);
        card.put(Nodes, nodes);
        card.put(NodesEval, v[12]);
        card.put(NodesPos, v[13]);
        card.put(NodesExam, v[14]);
        card.put(Mets, v[15]);
        card.put(MetsEval, v[16]);
        for (int i = 1; i <= 6; ++i) card.put(Ssf[i], v[size_t(16 + i)]);
        CStage_VB_calculate(card.bytes);
        for (const Output& o : AjccAndSummaryOutputs) {
            std::string got = card.get(o.offset, o.length);
            if (got != v[size_t(o.cell)] && ++wrong <= 10)
                ADD_FAILURE() << GetParam() << " line " << c.line << " cell " << o.cell << ": expected '"
                              << v[size_t(o.cell)] << "' got '" << got << "'";
        }
    }
    EXPECT_GT(carried, 5000);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(BothFiles, GoldenCards,
                         ::testing::Values("AJCC_6.V020550.10000.txt.gz", "AJCC_7.V020550.10000.txt.gz"));

Card BreastCard(const std::string& extension, const std::string& nodes)
{
    Card card;
    card.put(PrimarySite, "C504");
    card.put(Histology, "8500");
    card.put(Behavior, "3");
    card.put(Grade, "2");
    card.put(Age, "055");
    card.put(Size, "015");
    card.put(Extension, extension);
    card.put(SizeExtEval, "3");
    card.put(Nodes, nodes);
    card.put(NodesEval, "3");
    card.put(NodesPos, "00");
    card.put(NodesExam, "05");
    card.put(Mets, "00");
    card.put(MetsEval, "0");
    for (int i = 1; i <= 6; ++i) card.put(Ssf[i], "988");
    card.put(Ssf[3], "000");
    card.put(Ssf[4], "000");
    card.put(Ssf[5], "000");
    return card;
}

// Version-1 extension and nodes codes read as their version-2 forms.
TEST(Card, TwoCharacterCodesReadAsVersionTwo)
{
    struct Row { const char* extension; const char* t; const char* stage; const char* ss77; };
    const Row rows[] = {
        {"10", "T1c", "I", "L"},    // 10 -> 100: confined to breast, size 15 mm
        {"100", "T1c", "I", "L"},   // already version 2
        {"99", "TX", "UNK", "U"},   // 99 -> 999 unknown
        {"20", "T1c", "I", "RE"},   // 20 -> 200: skin dimpling, T by size
    };
    for (const Row& r : rows) {
        Card card = BreastCard(r.extension, "00");
        CStage_VB_calculate(card.bytes);
        EXPECT_EQ(card.get(49, 12), r.t) << r.extension << " " << card.message();
        EXPECT_EQ(card.get(65, 12), "N0") << r.extension;
        EXPECT_EQ(card.get(97, 12), r.stage) << r.extension;
        EXPECT_EQ(card.get(133, 8), r.ss77) << r.extension;
    }
}

TEST(Card, ErrorsSetTheFlagsOfTheirGroupsAndAMessage)
{
    // Extension 96 (960) is no code of the breast extension table.
    Card bad = BreastCard("96", "00");
    CStage_VB_calculate(bad.bytes);
    EXPECT_NE(bad.flags() & 0x0002, 0) << bad.flags();   // T lookup
    EXPECT_NE(bad.flags() & 0x0100, 0) << bad.flags();   // SS1977 extension
    EXPECT_NE(bad.flags() & 0x1000, 0) << bad.flags();   // SS2000 extension
    EXPECT_FALSE(bad.message().empty());

    Card good = BreastCard("10", "00");
    CStage_VB_calculate(good.bytes);
    EXPECT_LE(good.flags(), 1) << good.message();
}

TEST(Card, NoSchemaFlagsEveryGroupAndNamesTheCodes)
{
    Card card = BreastCard("10", "00");
    card.put(PrimarySite, "C999");
    // Outputs a previous call left must not survive.
    std::memset(card.bytes + 49, 'X', 150);
    CStage_VB_calculate(card.bytes);
    EXPECT_EQ(card.flags() & 0xFF8E, 0xFF8E);
    EXPECT_NE(card.message().find("C999"), std::string::npos) << card.message();
    // Every output blank as the golden cases have it: displays one blank,
    // stored codes blank-filled to their width.
    struct Blank { int offset; const char* text; };
    const Blank stored[] = {{173, "  "}, {176, " "}, {179, "  "}, {182, " "}, {185, "  "},
                            {188, " "},  {191, "  "}, {194, " "}, {197, " "}};
    for (const Output& o : AjccAndSummaryOutputs) {
        std::string expected = " ";
        for (const Blank& b : stored)
            if (b.offset == o.offset) expected = b.text;
        EXPECT_EQ(card.get(o.offset, o.length), expected) << "member at " << o.offset;
    }
}

// Valid codes only choose a schema: the card of an invalid site or
// histology is staged as a case without schema, and the message says which
// code is not valid.
TEST(Card, AnInvalidSiteOrHistologyHasNoSchema)
{
    struct Row { const char* site; const char* histology; const char* why; };
    const Row rows[] = {
        {"C007", "9590", "primary site is not a valid code"},
        {"C739", "8029", "histology is not a valid code"},
        {"C000", "8724", "histology is not a valid code"},
    };
    for (const Row& r : rows) {
        Card card = BreastCard("10", "00");
        card.put(PrimarySite, r.site);
        card.put(Histology, r.histology);
        CStage_VB_calculate(card.bytes);
        EXPECT_EQ(card.flags() & 0xFF8E, 0xFF8E) << r.site << "/" << r.histology;
        EXPECT_NE(card.message().find(r.why), std::string::npos) << card.message();
        EXPECT_EQ(card.get(49, 12), " ") << r.site << "/" << r.histology;   // T display
        EXPECT_EQ(card.get(194, 3), " ") << r.site << "/" << r.histology;   // stored SS1977
    }
}

TEST(Card, TheMessageEndsWithinItsMember)
{
    // A case with many faults: every member of the card holds rubbish.
    Card card;
    std::memset(card.bytes, '7', sizeof card.bytes);
    card.put(PrimarySite, "C504");
    card.put(Histology, "8500");
    CStage_VB_calculate(card.bytes);
    EXPECT_LT(card.message().size(), size_t(MessageText.length));
    EXPECT_EQ(card.bytes[CSDLLVB_CARD_SIZE - 1], 0);
}

}  // namespace
