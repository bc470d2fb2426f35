// The logic compiler against token bytes worked out by hand.
#include <gtest/gtest.h>

#include "EditCompiler.h"

using metabuild::compileEdit;

namespace {
// Answers -1, "no such field", for every name, so a source compiled with it may give fields only
// by number, as in #-12; a named one is refused.
int32_t noFields(char, const std::string&) { return -1; }
}

TEST(EditCompiler, WritesTheHandWorkedTokenBytes) {
    struct Case {
        const char* source;
        const char* bytes;
    };
    // Names, numbers and quoted text carry a two-digit length, so 14 becomes U0214. In the if,
    // else, while and for rows, the four digits after F, A, B or C count the bytes of the
    // statement that follows: DR; gives 0003 and N01i=N01i+U011; gives 0015, its trailing newline
    // left out.
    const Case cases[] = {
        {"return fail;", "@DQ;"},
        {"int x; x = 2 + 3 * 4; if (x == 14) return pass; else return fail;",
         "@IN01x;N01x=U012+U013*U014;F0003(N01xEU0214)DR;A0003DQ;"},
        {"return twice(3) == 6; function twice(int n) { return n * 2; }",
         "A00023DmA(U013)EU016;nA(IN01n){DN01n*U012;}"},
        {"int i;\nwhile (i < 3) i = i + 1;\nreturn i;",
         "@IN01i;\nB0015(N01i<U013)N01i=N01i+U011;\nDN01i;"},
        {"do i = 1; while (i != 2);", "@L0000N01i=U011;B0000(N01iJU012);"},
        {"for (i = 0; i <= 9; i = i + 1) { s = s mod 2; }",
         "@C0017(N01i=U010;N01iKU019;N01i=N01i+U011){N01s=N01s%U012;}"},
        {"x = 'a' || !#-12 && \"q\" >= dt_today;", "@N01x='a|!#-12&\"01qGO;"},
        {"return lookup(\"C1\", \"T.DBF\");", "@DMX(\"02C1,\"05T.DBF);"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.bytes, compileEdit(c.source, noFields).logic) << c.source;
}

TEST(EditCompiler, NamesTheFieldsAnEditUses) {
    auto fields = [](char kind, const std::string& name) -> int32_t {
        if (kind == 'S' && name == "DxDate") return 390;
        if (kind == 'L' && name == "Date of Diagnosis") return 390;
        return -1;
    };
    metabuild::CompiledEdit c = compileEdit("x = #S\"DxDate\"; y = #L\"Date of Diagnosis\"; z = #-7;", fields);
    EXPECT_EQ("@N01x=#390;N01y=#390;N01z=#-7;", c.logic);
    // Field 390 is named twice but listed once, and #-7 adds a plain 7 although the logic keeps
    // the sign.
    EXPECT_EQ((std::vector<int32_t>{390, 7}), c.fields);
}

TEST(EditCompiler, RefusesWhatTheEncodingCannotHold) {
    const char* refused[] = {
        "x = #S\"Nowhere\";",
        "abcdefghijklmnopqrstu = 1;",  // a name of 21 characters
        "for (; i < 2; i = i + 1) ;",
        "else x = 1;",
        "x = \"unclosed;",
        "return 1",
    };
    // The source is printed on a mismatch, since the loop goes on and several rows may fail.
    for (const char* source : refused) EXPECT_THROW(compileEdit(source, noFields), metabuild::CompileError) << source;
}
