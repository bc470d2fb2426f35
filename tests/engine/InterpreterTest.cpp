// The token reader and the interpreter: tables of snippets, each run on a
// fresh metafile object, with the result or the code it must fail with.
#include <gtest/gtest.h>

#include <memory>

#include "EditCompiler.h"
#include "EngineTestSupport.h"
#include "store/MetaFile.h"

using namespace vetra;
using enginetest::TempDir;

namespace {

// The result a snippet carries when it must fail. The row "2147483647 + 1" returns this same value
// by wrapping, so its code is compared too: 0 there means that it ran to a result.
constexpr int32_t kFails = INT32_MIN;

// Adds two tables to the shared catalogue. PLAIN.DBF has two rows and no index, for use() and
// read(); CODES.DBF has one row and an index tag, so that a lookup finds D500 and misses D501.
metabuild::Catalogue interpreterCatalogue() {
    metabuild::Catalogue c = enginetest::testCatalogue();
    metabuild::DbfTable plain("PLAIN.DBF", {{"ID", 'C', 2}, {"NUM", 'C', 4}});
    plain.addRow({"a", "1"});
    plain.addRow({"b", "22"});
    c.tables.push_back(plain);
    metabuild::DbfTable codes("CODES.DBF", {{"CODE", 'C', 4}});
    codes.addRow({"D500"});
    codes.addIndexTag("CODE", "CODE");
    c.tables.push_back(codes);
    return c;
}

class Interpreting : public ::testing::Test {
protected:
    void SetUp() override { path = enginetest::writeMetafile(dir, interpreterCatalogue()); }

    std::unique_ptr<TMetaFile> open() { return std::make_unique<TMetaFile>(path.c_str(), nullptr, nullptr, 0); }

    // The result of running encoded logic, or the recorded code as kFails + code.
    struct Outcome {
        int32_t result = 0;
        int32_t code = 0;
    };
    // Runs on the given metafile, or on a fresh one when none is given. The fresh one is owned
    // outside the try block so that its recorded error can still be read in the handler. Passing a
    // metafile lets variables, open tables and errors carry over from run to run.
    Outcome runEncoded(const std::string& logic, TMetaFile* given = nullptr) {
        std::unique_ptr<TMetaFile> own;
        TMetaFile* mf = given;
        if (mf == nullptr) {
            own = open();
            mf = own.get();
        }
        try {
            // The explicit NUL becomes part of the string and ends the logic; the snippets
            // themselves don't carry one.
            return {mf->interpreter.VRi_interpret(logic + std::string(1, '\0')), 0};
        } catch (const EngineFailure&) {
            // The code comes from the metafile's error record, not from the exception. An
            // exception of another type passes through and fails the test.
            return {kFails, mf->errors.last()};
        }
    }
    // Compiles the source and runs only its encoded logic. Compiling happens outside the try block
    // of runEncoded, so a code in the outcome comes from running, not from compiling.
    Outcome run(const std::string& source, TMetaFile* given = nullptr) {
        return runEncoded(metabuild::compileEdit(source, nullptr).logic, given);
    }

    TempDir dir;
    std::string path;
};

struct Snippet {
    const char* source;
    int32_t result;  // kFails when it fails
    int32_t code;    // the code it fails with
};

}  // namespace

// The arithmetic rows fix rules that differ from C. && and || share one level and go left to
// right, so 1 || 1 && 0 is (1 || 1) && 0, which is 0. Sums wrap at 32 bits: 65536 * 65536 is 0,
// and adding 5 gives 5. A char element keeps the low byte as a signed value, so 200 reads back as
// 200 - 256 = -56 and 321 as 321 - 256 = 65. Declaring x a second time sets it back to 0.
TEST_F(Interpreting, StatementsAndExpressions) {
    // Functions have rules of their own. Declaring x inside f works on the caller's x, which ends
    // as 5, while a parameter named n leaves the caller's n at 1. A return under an if does not
    // end a function, so h gives 9, though at the main level it ends the run with 7. Calls may
    // nest 16 deep: f(1) reaches f(16), and the call of f(17) fails with 2009.
    const Snippet snippets[] = {
        {"", 1, 0},
        {"int x; x = 3;", 1, 0},
        {"return fail;", 0, 0},
        {"return;", 0, 0},
        {"int x; x = 2 + 3 * 4; return x;", 14, 0},
        {"return (2 + 3) * 4;", 20, 0},
        {"int a; int b; int c; a = 1; b = 2; c = 0; return a < b && c;", 0, 0},
        {"return 1 && 0 || 1;", 1, 0},
        {"return 1 || 1 && 0;", 0, 0},
        {"return -7 / 2;", -3, 0},
        {"return -7 % 2;", -1, 0},
        {"return 7 mod -2;", 1, 0},
        {"return !5;", 0, 0},
        {"return !0;", 1, 0},
        {"return 2147483647 + 1;", INT32_MIN, 0},
        {"return 65536 * 65536 + 5;", 5, 0},
        {"int a; a = 1; return a == 1 == 1;", 1, 0},  // one comparison; return reads no ";"
        {"int x; x = 1 < 2 < 3;", kFails, 2079},
        {"int x; int y; x = y = 3; return x + y;", 6, 0},
        {"char a[4]; a[0] = 200; return a[0];", -56, 0},
        {"char a[4]; a[1] = 321; return a[1];", 65, 0},
        {"char a[4], b; return b;", 0, 0},
        {"int x; x = 4; int x; return x;", 0, 0},
        {"return 'A';", 65, 0},
        {"return dt_unknown;", 2147483647, 0},
        {"return dt_max + dt_exact + pass;", 6, 0},
        {"int x; x = 5; if (x == 5) return pass; else return fail;", 1, 0},
        {"int x; x = 4; if (x == 5) return pass; else return fail;", 0, 0},
        {"if (1) { if (1) { return 7; } } return pass;", 7, 0},
        {"int i; i = 0; while (i < 5) i = i + 1; return i;", 5, 0},
        {"int i; int s; i = 0; s = 0; while (i < 4) { s = s + i; i = i + 1; } return s;", 6, 0},
        {"int i; i = 9; while (i < 5) i = 100; return i;", 9, 0},
        {"int i; i = 9; do i = i + 1; while (i < 5); return i;", 10, 0},
        {"int i; i = 0; do { i = i + 2; } while (i < 7); return i;", 8, 0},
        {"int i; int s; s = 0; for (i = 0; i < 5; i = i + 1) s = s + i; return s;", 10, 0},
        {"int i; int n; n = 0; for (i = 7; i < 5; i = i + 1) n = n + 1; return i * 10 + n;", 70, 0},
        {"int i; i = 0; while (i < 500) { i = i + 1; } return i;", 500, 0},
        {"return twice(3) == 6; function twice(int n) { return n * 2; }", 1, 0},
        {"int x; x = 1; f(); return x; function f() { int x; x = 5; return 0; }", 5, 0},
        {"int n; n = 1; g(7); return n; function g(int n) { n = 3; return 0; }", 1, 0},
        {"return h(); function h() { if (1) return 5; return 9; }", 9, 0},
        {"return f(1); function f(int n) { int r; r = n; if (n < 16) r = f(n + 1); return r; }", 16, 0},
        {"return f(1); function f(int n) { int r; r = n; if (n < 17) r = f(n + 1); return r; }", kFails, 2009},
        {"return f(); function f(int a) { return a; }", kFails, 2078},
        {"return f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17); function f(int a) { return a; }", kFails, 2078},
        {"return y;", kFails, 2010},
        {"int x; return x(1);", kFails, 2014},
        {"return \"abc\";", kFails, 2016},
        {"return 1 / 0;", kFails, 454},
        {"return 1 mod 0;", kFails, 454},
        {"char a[2]; a[5] = 1;", kFails, 454},
        {"char a[2]; return a[-1];", kFails, 454},
        {"int x 5;", kFails, 2002},
        {"char a[70000];", kFails, 2001},
        {"return strlen(\"abc\");", 3, 0},
        {"return lookup(\"D500\", \"CODES.DBF.CODE\") + lookup(\"D501\", \"CODES.DBF.CODE\");", 1, 0},
        {"use(\"PLAIN.DBF\"); read(); read(); return NUM[1];", '2', 0},
        {"return lookup(\"D500\", CODES.DBF);", kFails, 2020},
    };
    for (const Snippet& s : snippets) {
        // With no metafile given, each snippet gets a new one, so a recorded error or a variable
        // can't leak into the next row.
        Outcome outcome = run(s.source);
        EXPECT_EQ(s.result, outcome.result) << s.source;
        if (s.result == kFails) { EXPECT_EQ(s.code, outcome.code) << s.source; }
    }
}

// The logic here is written by hand in encoded form, to reach states that compiled source may not
// produce. The first byte counts the functions from '@' for none, so 'A' is one and '[' is 27. In
// the 'A' rows the digits 00018 give the position, counted from 0, of the "(" that opens the
// parameter list.
TEST_F(Interpreting, EncodedLogicThatBreaksTheRules) {
    // F and four digits give the number of bytes to skip when the condition is 0. In the row
    // F0004(U010), the four bytes D, quote, 0 and 6 are skipped, so reading resumes inside the
    // literal at DU017; and returns 7. With U011 nothing is skipped and the return meets the
    // string itself, which fails with 2016.
    const Snippet snippets[] = {
        {"@ ", kFails, 2017},                       // a blank where a token is expected
        {"@5", kFails, 2017},
        {"@D\"99abc", kFails, 2017},                // a literal running past the end
        {"@IN20abcdefghijklmnopqrst;", kFails, 2017},  // a name of 20 characters
        {"[", kFails, 2017},                        // 27 functions
        {"@DmA();", kFails, 2005},
        {"@F0003U011DR;", kFails, 2085},
        {"@DU011+(U012;", kFails, 2013},
        {"@IN01i;L0000N01i=U011;DR;", kFails, 2011},
        {"@IN01i;C0003(N01i=U010)DR;", kFails, 2012},
        {"@F9999(U011)DR;", 1, 0},                    // a skip past the end is never taken here
        {"@F9999(U010)DR;", kFails, 2017},            // but refused when it is
        {"@\nDU017;", 7, 0},
        {"A00018DmA(U011);nA(N01x){}", kFails, 2006},   // a parameter without its type
        {"A00018DmA(U011);nA(IN01x;{}", kFails, 2007},  // a parameter list without ")"
        {"@HN01a[U012;", kFails, 2092},                 // an index without "]"
        {"@DU017;5", 7, 0},                             // bytes never reached never fail
        {"@F0004(U010)D\"06DU017;;", 7, 0},             // a skip into a literal reads what it lands on
        {"@F0004(U011)D\"06DU017;;", kFails, 2016},     // the literal itself when the skip is not taken
    };
    for (const Snippet& s : snippets) {
        Outcome outcome = runEncoded(s.source);
        EXPECT_EQ(s.result, outcome.result) << s.source;
        if (s.result == kFails) { EXPECT_EQ(s.code, outcome.code) << s.source; }
    }
}

TEST_F(Interpreting, TwentySixUserFunctions) {
    std::string source = "return f25() * 100 + f0();";
    for (int k = 0; k < 26; ++k)
        source += " function f" + std::to_string(k) + "() { return " + std::to_string(k) + "; }";
    // Calls the last and the first of 26 functions, the most that the table accepts: 25 * 100 + 0
    // is 2500. One more is refused, as the "[" row above shows.
    EXPECT_EQ(2500, run(source).result);
}

// Deep nesting must end in the recorded code 456 rather than a crash. Statements and parentheses
// are tried separately, with 70 ifs and 250 brackets, since each can nest without the other.
TEST_F(Interpreting, NestingIsBoundedInsteadOfExhaustingTheStack) {
    std::string ifs, parens;
    for (int i = 0; i < 70; ++i) ifs += "if (1) ";
    for (int i = 0; i < 250; ++i) parens += "(";
    parens += "1";
    for (int i = 0; i < 250; ++i) parens += ")";
    EXPECT_EQ(456, run(ifs + "return 1;").code);
    EXPECT_EQ(456, run("return " + parens + ";").code);
}

TEST_F(Interpreting, TodayAndTheRunsMemory) {
    auto mf = open();
    EXPECT_EQ(mf->today(), run("int t; t = dt_today; return t;", mf.get()).result);
    run("char a[10]; return 1;", mf.get());
    // Ending by return keeps the run's state, so the open mode is still 1.
    EXPECT_EQ(1, mf->tableOpenMode);  // a main-level return leaves the run as it is
    run("int x;", mf.get());
    // This run reaches its end without a return, which resets the open mode and brings the memory
    // back to its first block level.
    EXPECT_EQ(0, mf->tableOpenMode);
    EXPECT_EQ(Interpreter::kFirstBlockLevel, mf->interpreter.memoryLevel());
}

// A table opened again, in the same run or a later one, starts from its
// first record with value buffers of its own, whatever the last opening read.
TEST_F(Interpreting, ATableOpenedAgainStartsAfresh) {
    auto mf = open();
    // In the second row two reads reach "22", but the second use() goes back to the start, so one
    // read gives "1" again. The last row misses D501, and CODE[0] must be 0 rather than the D left
    // by the lookups before it.
    const Snippet snippets[] = {
        {"use(\"PLAIN.DBF\"); read(); read(); return NUM[1];", '2', 0},
        {"use(\"PLAIN.DBF\"); read(); read(); use(\"PLAIN.DBF\"); read(); return NUM[0];", '1', 0},
        {"use(\"PLAIN.DBF\"); read(2); return ID[0];", 'b', 0},
        {"use(\"PLAIN.DBF\"); read(); return ID[0];", 'a', 0},
        {"lookup(\"D500\", \"CODES.DBF.CODE\"); lookup(\"D500\", \"CODES.DBF.CODE\"); return CODE[3];", '0', 0},
        {"lookup(\"D501\", \"CODES.DBF.CODE\"); return CODE[0];", 0, 0},
    };
    // Three rounds on one metafile let each snippet also run after all the others, including the
    // first one after the last.
    for (int round = 0; round < 3; ++round)
        for (const Snippet& s : snippets) {
            Outcome outcome = run(s.source, mf.get());
            EXPECT_EQ(s.result, outcome.result) << s.source << " round " << round;
            EXPECT_EQ(s.code, outcome.code) << s.source << " round " << round;
        }
}

TEST(TokenReading, TokensOfTheEncoding) {
    EngineErrors errors;
    // Only 12 and -12 name a field here. Other numbers give a null pointer, which the reader must
    // turn into empty text, as the "#13" case checks.
    TokenReader reader(errors, [](int32_t local) -> const char* {
        return local == 12 || local == -12 ? "field twelve" : nullptr;
    });
    struct Case {
        std::string bytes;
        int8_t type;
        char code;
        std::string text;
    };
    // A number or string carries a two-digit length: U0212 is the two digits "12". A line break
    // before a token is skipped, but one inside a string counts towards its length, so "03 covers
    // a, the break and b. The text of a function token is its letter's distance from 'A', 23 for
    // X.
    const Case cases[] = {
        {"\nU0212", kNumber, 0, "12"},
        {"\"00", kString, 11, ""},
        {"\"03a\nb", kString, 11, "a\nb"},
        {"';", kCharConst, ';', ";"},
        {"E", kOperator, 'E', "E"},
        {"G", kOperator, 'G', "G"},
        {"J", kOperator, 'J', "J"},
        {"K", kOperator, 'K', "K"},
        {"&", kOperator, '&', "&"},
        {"|", kOperator, '|', "|"},
        {"%", kOperator, '%', "%"},
        {"#-12", kFieldRef, '#', "field twelve"},
        {"#13", kFieldRef, '#', ""},
        {"Q", kConstant, '0', "Q"},
        {"MX", kFunction, 'M', std::string(1, char(23))},
        {"F0012", kBranch, 'F', "F"},
        {"n", kDelimiter, '~', ""},
    };
    for (const Case& c : cases) {
        std::string logic = c.bytes + std::string(1, '\0');
        reader.start(&logic, 0);
        EXPECT_EQ(c.type, reader.VRi_GetToken()) << c.bytes;
        EXPECT_EQ(c.code, reader.code()) << c.bytes;
        EXPECT_EQ(c.text, reader.text()) << c.bytes;
        // The view and the copied text must agree for each kind of token, empty ones included.
        EXPECT_EQ(c.text, std::string(reader.textView())) << c.bytes;
    }
    std::string field = std::string("#-12") + '\0';
    reader.start(&field, 0);
    reader.VRi_GetToken();
    EXPECT_EQ(-12, reader.fieldNumber());
    // Either the end is already known after the last token, or one more read gives a delimiter.
    // The || makes that extra read only when it is needed.
    EXPECT_TRUE(reader.isEnd() || reader.VRi_GetToken() == kDelimiter);
    EXPECT_TRUE(reader.isEnd());
    reader.VRi_GetToken();
    EXPECT_TRUE(reader.isEnd());  // further reads stay at the end
    std::string branch = std::string("F0012") + '\0';
    reader.start(&branch, 0);
    reader.VRi_GetToken();
    // The token's text is just "F"; the digits 0012 are only available through the skip count.
    EXPECT_EQ(12, reader.skipCount());
}
