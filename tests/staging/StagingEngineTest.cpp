// The staging engine on small algorithms written for each rule: cell
// patterns, defaults, jumps, error marks, and damaged data.
#include "CsAlgorithm.h"
#include "CsStager.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace csstaging;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// One schema "s" (number 7) for site C000-C009 with inputs site, hist, a
// (default "5"), b, and one mapping that runs table "t" giving "out".
Files SmallAlgorithm(const std::string& tableRows, const std::string& extraTables = "")
{
    Files f;
    f.emplace_back("tables/sel.json", R"({"id":"sel","definition":[{"key":"site","type":"INPUT"},{"key":"hist","type":"INPUT"},)"
                                      R"({"key":"result","type":"ENDPOINT"}],"rows":[["C000-C009","8000-8999","MATCH"]]})");
    f.emplace_back("tables/t.json", R"({"id":"t","title":"Test table","definition":[{"key":"a","type":"INPUT"},{"key":"b","type":"INPUT"},)"
                                    R"({"key":"out","name":"Out","type":"ENDPOINT"}],"rows":)" + tableRows + "}");
    if (!extraTables.empty()) f.emplace_back("tables/x.json", extraTables);
    f.emplace_back("schemas/s.json", R"({"id":"s","schema_num":7,"version":"1","schema_selection_table":"sel",)"
                                     R"("inputs":[{"key":"site"},{"key":"hist"},{"key":"a","default":"5"},{"key":"b"}],)"
                                     R"("outputs":[{"key":"out"}],"mappings":[{"id":"m","initial_context":[{"key":"out"}],)"
                                     R"("tables":[{"id":"t"}]}]})");
    return f;
}

std::shared_ptr<const Algorithm> Build(const Files& files)
{
    std::string error;
    auto a = Algorithm::fromFiles(files, &error);
    EXPECT_TRUE(a) << error;
    return a;
}

struct Case { const char* a; const char* b; const char* out; };

void ExpectCases(const std::shared_ptr<const Algorithm>& alg, const std::vector<Case>& cases)
{
    Stager st(alg);
    st.setCurrentYear(2026);
    for (const Case& c : cases) {
        st.clearInputs();
        st.setInput("site", "C001");
        st.setInput("hist", "8000");
        if (c.a) st.setInput("a", c.a);
        st.setInput("b", c.b);
        ASSERT_EQ(st.stage(), StageResult::Staged);
        EXPECT_EQ(st.output("out"), c.out) << "a=" << (c.a ? c.a : "(none)") << " b=" << c.b;
    }
}

TEST(Patterns, ValuesRangesListsBlanksAndContext)
{
    auto alg = Build(SmallAlgorithm(R"j([
        ["001-005", "*", "VALUE:range"],
        ["N0(i-)", "*", "VALUE:hyphen kept"],
        ["x, y,z", "*", "VALUE:list"],
        ["", "1", "VALUE:blank"],
        ["2004-{{ctx_year_current}}", "*", "VALUE:year"],
        ["*", "", "VALUE:any with blank b"],
        ["*", "*", "VALUE:T4 "]])j"));
    ExpectCases(alg, {
        {"003", "1", "range"},
        {"005", "1", "range"},
        {"0003", "", "any with blank b"},   // a range holds codes of its width only
        {"3", "", "any with blank b"},
        {"N0(i-)", "1", "hyphen kept"},
        {"y", "1", "list"},
        {"z", "1", "list"},
        {"  ", "1", "blank"},               // blanks are a blank value
        {"2026", "1", "year"},
        {"2027", "1", "T4"},                // blanks around a value are dropped
        {nullptr, "", "any with blank b"},  // a, not given, takes its default 5
    });
}

TEST(Endpoints, ErrorsAndMissingRowsLeaveABlankMark)
{
    auto alg = Build(SmallAlgorithm(R"([
        ["1", "*", "ERROR:one is wrong"],
        ["2", "*", "VALUE:"],
        ["3", "*", "JUMP:x"]])",
        R"({"id":"x","definition":[{"key":"b","type":"INPUT"},{"key":"out","type":"ENDPOINT"}],)"
        R"("rows":[["7","VALUE:seven"]]})"));
    ExpectCases(alg, {
        {"1", "", " "},       // ERROR: marked blank
        {"2", "", " "},       // an empty value where nothing failed: an empty display reads as a blank
        {"4", "", " "},       // no row: marked blank
        {"3", "7", "seven"},  // JUMP continues in x
        {"3", "8", " "},      // no row in x
    });
    Stager st(alg);
    st.setInput("site", "C001");
    st.setInput("hist", "8000");
    st.setInput("a", "1");
    st.stage();
    ASSERT_EQ(st.errors().size(), 1u);
    EXPECT_EQ(st.errors()[0].kind, StagingError::ErrorEndpoint);
    EXPECT_EQ(st.errors()[0].message, "one is wrong");
}

TEST(Endpoints, AJumpCycleEndsWithAnError)
{
    auto alg = Build(SmallAlgorithm(R"([["*", "*", "JUMP:x"]])",
                                    R"({"id":"x","definition":[{"key":"b","type":"INPUT"},{"key":"out","type":"ENDPOINT"}],)"
                                    R"("rows":[["*","JUMP:x"]]})"));
    Stager st(alg);
    st.setInput("site", "C001");
    st.setInput("hist", "8000");
    EXPECT_EQ(st.stage(), StageResult::Staged);
    ASSERT_FALSE(st.errors().empty());
    EXPECT_EQ(st.errors().back().kind, StagingError::TooDeep);
}

TEST(SchemaSelection, NoneMissingAndMany)
{
    Files files = SmallAlgorithm(R"([["*", "*", "VALUE:x"]])");
    auto alg = Build(files);
    Stager st(alg);
    struct Row { const char* site; const char* hist; StageResult result; };
    const Row rows[] = {{"C001", "8000", StageResult::Staged}, {"C010", "8000", StageResult::NoSchema},
                        {"", "8000", StageResult::MissingSiteOrHistology},
                        {"C001", " ", StageResult::MissingSiteOrHistology}};
    for (const Row& r : rows) {
        st.clearInputs();
        st.setInput("site", r.site);
        st.setInput("hist", r.hist);
        EXPECT_EQ(st.stage(), r.result) << r.site << "/" << r.hist;
    }
    // A second schema over the same sites makes the choice ambiguous.
    files.emplace_back("schemas/s2.json", R"({"id":"s2","schema_num":8,"schema_selection_table":"sel","inputs":[],)"
                                          R"("outputs":[],"mappings":[]})");
    auto two = Build(files);
    Stager st2(two);
    st2.setInput("site", "C001");
    st2.setInput("hist", "8000");
    EXPECT_EQ(st2.stage(), StageResult::MultipleSchemas);
}

// Damaged data is refused with the file and the fault named.
TEST(DamagedData, IsRefusedWithItsFileNamed)
{
    struct Row { const char* name; std::function<void(Files&)> damage; const char* inError; };
    const Row rows[] = {
        {"bad JSON", [](Files& f) { f[1].second = "{\"id\":"; }, "tables/t.json"},
        {"unknown jump", [](Files& f) { f[1].second.replace(f[1].second.find("VALUE:x"), 7, "JUMP:nowhere"); }, "nowhere"},
        {"short row", [](Files& f) { f[1].second.replace(f[1].second.find("\"VALUE:x\""), 9, ""); }, "tables/t.json"},
        {"unknown endpoint", [](Files& f) { f[1].second.replace(f[1].second.find("VALUE:x"), 7, "GOTO:x"); }, "GOTO"},
        {"unknown table", [](Files& f) { f[2].second.replace(f[2].second.find("\"sel\""), 5, "\"gone\""); }, "schemas/s.json"},
        {"no schema number", [](Files& f) { f[2].second.replace(f[2].second.find("\"schema_num\":7,"), 15, ""); }, "schemas/s.json"},
        {"no schema", [](Files& f) { f.pop_back(); }, "no schema"},
    };
    for (const Row& r : rows) {
        Files files = SmallAlgorithm(R"([["*", "*", "VALUE:x"]])");
        r.damage(files);
        std::string error;
        EXPECT_EQ(Algorithm::fromFiles(files, &error), nullptr) << r.name;
        EXPECT_NE(error.find(r.inError), std::string::npos) << r.name << ": " << error;
    }
}

TEST(DamagedData, AnArchiveThatIsNoZipIsRefused)
{
    std::string path = ::testing::TempDir() + "/not-a-zip.zip";
    std::ofstream(path) << "not a zip";
    std::string error;
    EXPECT_EQ(Algorithm::load(path, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(Algorithm::load(::testing::TempDir() + "/missing.zip", &error), nullptr);
}

// The published algorithm: the discriminator (SSF25) picks among the
// schemas of one site and histology; a code no schema takes picks none.
TEST(SchemaSelection, TheDiscriminatorPicksAmongSchemas)
{
    std::string error;
    auto alg = Algorithm::load(std::string(TAVRIN_APP_DIR) + "/cs-02.05.50.zip", &error);
    ASSERT_TRUE(alg) << error;
    Stager st(alg);
    struct Row { const char* site; const char* hist; const char* ssf25; int number; };
    const Row rows[] = {
        {"C161", "8140", "020", 43}, {"C161", "8140", "030", 44}, {"C160", "8140", "988", 43},
        {"C111", "8000", "020", 36}, {"C111", "8000", "010", 34}, {"C695", "8000", "025", 139},
        {"C161", "8140", "988", -1}, {"C161", "8140", "", -1},   // no schema takes it
        {"C504", "8500", "988", 106}, {"C504", "8500", "", 106},  // no discriminator asked
    };
    for (const Row& r : rows) {
        int s = st.selectSchema(r.site, r.hist, r.ssf25);
        EXPECT_EQ(s < 0 ? s : alg->schemas()[size_t(s)].number, r.number) << r.site << " " << r.ssf25;
    }
}

// Only valid codes choose a schema: a site or histology that the tables
// validating them refuse selects none, whatever the selection tables take
// (cases of the schema-identification set).
TEST(SchemaSelection, OnlyValidSiteAndHistologyCodesChooseASchema)
{
    std::string error;
    auto alg = Algorithm::load(std::string(TAVRIN_APP_DIR) + "/cs-02.05.50.zip", &error);
    ASSERT_TRUE(alg) << error;
    Stager st(alg);
    struct Row { const char* site; const char* hist; const char* ssf25; const char* schema; };
    const Row rows[] = {
        {"C007", "9590", "988", ""},                    // C007 is no site code
        {"C044", "9659", "988", ""},
        {"C000", "8724", "988", ""},                    // 8724 is no histology code
        {"C739", "8029", "988", ""},
        {"C111", "8398", "100", ""},                    // invalid histology, with a discriminator
        {"C014", "9613", "988", ""},                    // neither is valid
        {"C000", "8720", "988", "melanoma_lip_upper"},  // valid pairs choose as before
        {"C111", "8472", "020", "pharyngeal_tonsil"},
        {"C161", "8726", "020", "esophagus_gejunction"},
    };
    for (const Row& r : rows) {
        int s = st.selectSchema(r.site, r.hist, r.ssf25);
        EXPECT_EQ(s >= 0 ? std::string(alg->schemas()[size_t(s)].id) : std::string(), r.schema)
            << r.site << "/" << r.hist << "/" << r.ssf25;
        st.clearInputs();
        st.setInput("site", r.site);
        st.setInput("hist", r.hist);
        st.setInput("ssf25", r.ssf25);
        if (*r.schema == 0) {
            EXPECT_EQ(st.stage(), StageResult::NoSchema) << r.site << "/" << r.hist;
            EXPECT_EQ(st.output("stor_ajcc7_t"), "   ") << r.site << "/" << r.hist;   // every output blank
            EXPECT_EQ(st.output("ajcc6_t"), " ") << r.site << "/" << r.hist;
        }
    }
}

// A code with a blank or another non-digit inside lies between the ends of
// a digit range as text, but is no code of it.
TEST(Inputs, DigitRangesRefuseCodesWithOtherCharacters)
{
    std::string error;
    auto alg = Algorithm::load(std::string(TAVRIN_APP_DIR) + "/cs-02.05.50.zip", &error);
    ASSERT_TRUE(alg) << error;
    Stager st(alg);
    struct Row { int schema; const char* input; const char* value; bool accepted; };
    const Row rows[] = {
        {106, "size", "1 2", false}, {106, "size", "1/2", false}, {106, "size", "012", true},
        {106, "ssf23", "1 2", false}, {91, "size", "1 2", false},  {91, "size", "120", true},
        {121, "ssf1", "1 2", false}, {121, "ssf12", "1 2", false}, {121, "ssf13", "1 2", false},
        {121, "ssf1", " 12", false},  // a leading blank makes a code of two digits
    };
    for (const Row& r : rows) {
        int s = alg->schemaByNumber(r.schema);
        ASSERT_GE(s, 0) << r.schema;
        EXPECT_EQ(st.accepts(s, alg->key(r.input), r.value), r.accepted)
            << r.schema << " " << r.input << " '" << r.value << "'";
    }
}

// A clearing mapping (no tables, keys without values) leaves blanks; a
// stored output is blank-filled to the width of its codes, a descriptor
// display may stay empty.
TEST(Endpoints, ClearingMappingsAndBlankForms)
{
    Files f;
    f.emplace_back("tables/sel.json", R"({"id":"sel","definition":[{"key":"site","type":"INPUT"},{"key":"hist","type":"INPUT"},)"
                                      R"({"key":"result","type":"ENDPOINT"}],"rows":[["C000-C009","8000-8999","MATCH"]]})");
    f.emplace_back("tables/t.json", R"({"id":"t","definition":[{"key":"a","type":"INPUT"},{"key":"code","type":"ENDPOINT"},)"
                                    R"({"key":"show","type":"ENDPOINT"},{"key":"tdescriptor","type":"ENDPOINT"}],"rows":[)"
                                    R"(["1","VALUE:100","VALUE:T1","VALUE:c"],["2","VALUE:","VALUE:","VALUE:"],)"
                                    R"(["3","VALUE:   ","VALUE: ","VALUE: "]]})");
    f.emplace_back("tables/keep.json", R"({"id":"keep","definition":[{"key":"b","type":"INPUT"}],"rows":[["1"]]})");
    f.emplace_back("schemas/s.json", R"({"id":"s","schema_num":7,"version":"1","schema_selection_table":"sel",)"
                                     R"("inputs":[{"key":"site"},{"key":"hist"},{"key":"a"},{"key":"b"}],)"
                                     R"("outputs":[{"key":"code","naaccr_item":9},{"key":"show"},{"key":"tdescriptor"}],)"
                                     R"("mappings":[{"id":"m","tables":[{"id":"t"}]},)"
                                     R"({"id":"clear","exclusion_tables":[{"id":"keep"}],)"
                                     R"("initial_context":[{"key":"code"},{"key":"show"},{"key":"tdescriptor"}]}]})");
    auto alg = Build(f);
    Stager st(alg);
    struct Row { const char* a; const char* b; const char* code; const char* show; const char* descriptor; };
    const Row rows[] = {
        {"1", "1", "100", "T1", "c"},
        {"2", "1", "   ", " ", ""},    // emptied by the table: the descriptor stays empty
        {"3", "1", "   ", " ", ""},    // a blank VALUE is an empty one
        {"9", "1", "   ", " ", " "},   // no row: blank
        {"1", "0", "   ", " ", " "},   // cleared by the mapping: blank
    };
    for (const Row& r : rows) {
        st.clearInputs();
        st.setInput("site", "C001");
        st.setInput("hist", "8000");
        st.setInput("a", r.a);
        st.setInput("b", r.b);
        ASSERT_EQ(st.stage(), StageResult::Staged);
        EXPECT_EQ(st.output("code"), r.code) << "a=" << r.a << " b=" << r.b;
        EXPECT_EQ(st.output("show"), r.show) << "a=" << r.a << " b=" << r.b;
        EXPECT_EQ(st.output("tdescriptor"), r.descriptor) << "a=" << r.a << " b=" << r.b;
    }
}

}  // namespace
