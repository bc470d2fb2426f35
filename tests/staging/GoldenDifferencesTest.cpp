// Golden cases of the full public sets that show one rule each, copied from
// the difference files (tests/data/staging/*.differences.txt.gz): every one
// of their 38 outputs must come out as the reference wrote it.
#include "GoldenRun.h"

#include "CsDataLocation.h"

#include <gtest/gtest.h>

using namespace csstaging;

namespace {

// The archive is loaded once, by the first test that asks, and shared by later callers through the
// static pointer. A failed load is reported in that first test only and the null is kept, so
// callers must assert the pointer before they use it.
std::shared_ptr<const Algorithm> Published()
{
    static std::shared_ptr<const Algorithm> alg = [] {
        std::string error;
        auto a = Algorithm::load(std::string(TAVRIN_APP_DIR) + "/" + AlgorithmFileName, &error);
        EXPECT_TRUE(a) << error;
        return a;
    }();
    return alg;
}

// The rule is only printed when its line fails; the line is a whole case, the 42 inputs first and
// the outputs straight after them.
struct Row { const char* rule; const char* line; };

// Blanks in these lines are data. An empty cell and a cell of one blank are two different outputs:
// "TX,,N1" has an empty T descriptor, while "N0, ,M1" has a blank N descriptor. Stored codes keep
// their width too, so a blank AJCC-6 code is two blanks and a blank AJCC-7 code three. Trimming or
// realigning a line changes what it expects.
const Row Rows[] = {
    {"an ERROR cell in the stage table leaves the AJCC-7 stage blank (AJCC-6 file line 665)",
     "C481,8936,2013,020550,3,9,083,9,000,100,3,800,1,10,10,00,3,988,988,988,988,100,030,020,020,010,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988, , ,N1,c,M0,p, , , ,N1,c,M0,p, ,L,RN,NONE,RN,L,RN,NONE,RN,  , ,10,c,00,p,  ,   , ,100,c,000,p,   ,3,3"},
    {"a year before 2010 clears the AJCC-7 outputs to blanks of their widths (AJCC-6 line 1)",
     "C540,8000,2004,000937,3,9,060,8,010,100,3,100,3,10,15,40,1,120,000,000,000,000,000,001,000,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,T1NOS,p,N1,p,M1,c,IVB, , , , , , , ,L,RN,D,D,L,RN,D,D,19,p,10,p,10,c,73,   , ,   , ,   , ,   ,7,7"},
    {"an extension without T leaves T, stage and summary T blank (AJCC-6 line 2802)",
     "C690,9510,2013,020550,3,9,055,9,044,110,0,100,2,00,05,00,1,000,988,010,010,012,000,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988, , ,N1,p,M0,c, ,NA,,NA,,NA,,NA, ,RN,NONE, , ,RN,NONE, ,  , ,10,p,00,c,  ,888,N,888,N,888,N,888, , "},
    {"no T for a blank extension: T outputs blank, stored codes blank-filled (AJCC-6 line 2658)",
     "C619,8000,2013,020550,3,9,081,9,021,000,0,800,3,00,10,00,0,000,010,020,120,988,988,021,000,013,000,998,025,025,020,020,988,988,988,988,988,988,988,988,988,988, , ,N1,p,M0,c, , , ,N1,p,M0,c, , ,RN,NONE, , ,RN,NONE, ,  , ,10,p,00,c,  ,   , ,100,p,000,c,   , , "},
    {"an ERROR cell keeps the descriptor's error mark: stored descriptors blank, not N (AJCC-6 line 2994)",
     "C690,9510,2013,020550,3,9,055,9,044,120,1,200,4,00,05,00,0,950,988,010,010,012,000,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,T1a,c,N0, ,M1, ,NA,NA,,NA,,NA,,NA,L,D,NONE,D,L,D,NONE,D,12,c,00, ,10, ,88,888,N,888,N,888,N,888,7,7"},
    {"a table's blank VALUE empties a descriptor display (AJCC-6 line 2656)",
     "C619,8000,2013,020550,3,9,081,9,021,000, ,800,3,00,10,00,0,000,010,000,120,988,988,021,000,013,000,998,025,025,020,020,988,988,988,988,988,988,988,988,988,988,TX,,N1,p,M0,c,IV,TX,,N1,p,M0,c, ,IS,RN,NONE, ,IS,RN,NONE, ,99,N,10,p,00,c,70,999,N,100,p,000,c,   , , "},
    {"histology 8029 is no valid code: no schema, every output blank (AJCC-7 line 339)",
     "C739,8029,2013,020550,3,1,067,9,000,000,8,120,5,20,25,12,0,001,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988, , , , , , , , , , , , , , , , , , , , , , ,  , ,  , ,  , ,  ,   , ,   , ,   , ,   , , "},
    {"an extension without T on both editions: T, stages and summary T blank (AJCC-7 line 147)",
     "C692,9510,2013,020550,3,9,055,9,044,110,0,100,2,00,05,30,1,000,988,010,010,012,000,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988,988, , ,N1,p,M1,c, , , ,N1,p,M1a,c, , ,RN,D, , ,RN,D, ,  , ,10,p,10,c,  ,   , ,100,p,110,c,   , , "},
};

TEST(GoldenDifferences, EachRuleAsTheReferenceWroteIt)
{
    auto alg = Published();
    ASSERT_TRUE(alg);
    // One run serves all the rows, so a row must come out the same whatever was staged before it.
    GoldenRun run(alg);
    for (const Row& r : Rows) {
        // The comparison returns one text per mismatch, and an empty list means the line agrees.
        // The texts are joined under the rule, and EXPECT lets the remaining rows run after a
        // failure.
        std::vector<std::string> wrong = run.compareLine(r.line);
        std::string all;
        for (const std::string& w : wrong) all += "\n  " + w;
        EXPECT_TRUE(wrong.empty()) << r.rule << all;
    }
}

// The blank forms the cases use: stored codes blank-filled to their width,
// display texts one blank.
TEST(GoldenDifferences, BlankFormsFollowTheStoredCodesWidths)
{
    auto alg = Published();
    ASSERT_TRUE(alg);
    // The blank is what an output without a value reads as; emptyAllowed says that an empty text
    // may also stand, as it may for the descriptor displays but not for the stored descriptor.
    struct Form { const char* key; const char* blank; bool emptyAllowed; };
    const Form forms[] = {
        {"stor_ajcc6_t", "  ", false},  {"stor_ajcc6_stage", "  ", false}, {"stor_ajcc7_n", "   ", false},
        {"stor_ajcc7_stage", "   ", false}, {"stor_ajcc6_tdescriptor", " ", false}, {"stor_ss2000", " ", false},
        {"ajcc7_t", " ", false},        {"ss77", " ", false},              {"ajcc6_ndescriptor", " ", true},
        {"ajcc7_mdescriptor", " ", true},
    };
    for (const Form& f : forms) {
        KeyId k = alg->key(f.key);
        // An unknown key must stop the test here, because the lines below look up the blank form
        // by that key.
        ASSERT_NE(k, NoKey) << f.key;
        EXPECT_EQ(alg->blankForm(k).blank, f.blank) << f.key;
        EXPECT_EQ(alg->blankForm(k).emptyAllowed, f.emptyAllowed) << f.key;
    }
}

}  // namespace
