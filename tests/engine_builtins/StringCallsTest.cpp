// The string built-ins through the interpreter: their results, their
// argument errors with the built-in's own codes, blank, over-long and
// out-of-range inputs, and destinations that must not be written past.
#include "BuiltinTestSupport.h"

using namespace builtintest;

TEST_F(BuiltinCalls, StringNumbers) {
    expectCases(
        {
            {R"(return strlen("");)", 0},
            {R"(return strlen("abc");)", 3},
            {R"(return strlen(#20);)", 5},                  // the field's text
            {R"(return strlen(#999);)", 0},                 // no field has it
            {R"(return val(" -12ab");)", -12},
            {R"(return val("x1");)", 0},
            {R"(return val("                   5");)", 0},  // only 19 characters are read
            {R"(return val("99999999999");)", 2147483647},
            {R"(return val(#30);)", -7},                    // an I field's text
            {R"(char a[5]; a[0] = '4'; a[1] = '2'; return val(a);)", 42},
            {R"(int n; n = 5; return val(n);)", kFails, 505},
            {R"(return val(17);)", 0},                      // a value that is no text reads as empty
            {R"(return strcmp("ABC", "ABD");)", -1},
            {R"(return strcmp("ABC", "ABD", 2);)", 0},
            {R"(return strcmp("b", "B");)", 1},
            {R"(return strcmp("A", "B", 0);)", 0},
            {R"(return at("B", "ABAB");)", 2},
            {R"(return at("AB", "XABCAB", 2);)", 3},
            {R"(return at("AB", "XABAB", 2);)", 0},
            {R"(return at("Z", "ABC");)", 0},
            {R"(return at("", "ABC");)", 1},
            {R"(return inlist("3", "1-5");)", 1},
            {R"(return inlist("03", "1-5") + inlist("3A", "1-5");)", 2},
            {R"(return inlist("A", "1-5") + inlist("-3", "1-5");)", 0},  // non-numeric values
            {R"(return inlist("1000", "7-") + inlist("0", "-9");)", 2},
            {R"~(return inlist("(-1)", "A,(-1)");)~", 1},
            {R"(return inlist(" B ", "A, B ,C");)", 1},
            {R"(return inlist("", "A,,B");)", 0},
            {R"(return inlist("", " ,A");)", 1},
            {R"(return inlist("   ", "1,2", "d");)", 0},
            {R"(return inlist("   ", "1,2", "[d]");)", 1},
            {R"(return inlist("X12", "10-15", "udd", 2);)", 1},
            {R"(return inlist("ABC", "BC", "@@@", 2, 5);)", 1},
            {R"(return inlist("ABCD", "BC", "@@@@", 2, 2);)", 1},
            {R"(return inlist(#20, "Smith,Jones");)", 1},
            {R"(return justified("   ", 0) + justified("   ", 1) + justified("   ", 7);)", 3},
            {R"(return justified("AB ", 1) * 10 + justified("AB ", 0);)", 10},
            {R"(return justified(" AB", 0) * 10 + justified(" AB", 1);)", 10},
            {R"(return justified("AB", 5);)", 0},
            {R"(return justified(#20, 0);)", 1},
            {R"(return justified(#70, 0) * 10 + justified(#70, 1);)", 1},  // text shorter than the field
        },
        [this] {
            put(20, "Smith");
            put(30, binary(-7));
            put(70, std::string("AB\0\0\0", 5));
        });
}

TEST_F(BuiltinCalls, StringResults) {
    expectTexts({
        {R"(return left("ABCDE", 2);)", "AB"},
        {R"(return left("AB", 5);)", "AB"},
        {R"(return left("AB", 0);)", ""},
        {R"(return right("ABCDE", 2);)", "DE"},
        {R"(return right("AB", 9);)", "AB"},
        {R"(return substr("ABCDEF", 2, 3);)", "BCD"},
        {R"(return substr("ABCDEF", 5);)", "EF"},
        {R"(return substr("ABC", 4);)", ""},
        {R"(return substr("ABC", 9);)", ""},
        {R"(return trim("  A  ", 0);)", "  A"},
        {R"(return trim("  A  ", 1);)", "A  "},
        {R"(return trim("  A  ", 2);)", "A"},
        {R"(return trim("  A  ", 3);)", "  A  "},
        {R"(return upper("a1b-z");)", "A1B-Z"},
        {R"(return lower("AB7");)", "ab7"},
        {R"(return upper(lower(left("XYZ", 2)));)", "XY"},
        {R"(char a[10]; strcpy(a, "ABC", -5); return a;)", "ABC  "},
        {R"(char a[10]; strcpy(a, "ABCDEFG", -5); return a;)", "ABCDE"},
        {R"(char a[4]; strcpy(a, "ABC"); return a;)", "ABC"},
        {R"(char a[4]; strcpy(a, "ABCDEF", 3); return a;)", "ABC"},  // a count within the size passes
        {R"(char a[10]; strcpy(a, "X"); strcat(a, "DE", -4); return a;)", "XDE  "},
        {R"(char a[10]; strcpy(a, "AB"); return strcat(a, "C");)", "ABC"},
        {R"(char a[4]; strcpy(a, "AB"); strcat(a, "C"); return a;)", "ABC"},
        {R"(char a[10]; strcpy(a, "AB"); strcat(a, "CD", 0); return a;)", "AB"},
        {R"(char a[20]; fmtstr(a, "%05d", 42); return a;)", "00042"},
        {R"(char a[20]; fmtstr(a, "n=%d!", -3); return a;)", "n=-3!"},
        {R"(char a[4]; fmtstr(a, "%d", 123); return a;)", "123"},
        // Conversions that take no integer are never formatted.
        {R"(char a[20]; fmtstr(a, "%s%n%d", 7); return a;)", "%s%n7"},
        // A count larger than the array while the source is shorter stops at the array's end.
        {R"(char a[4]; char b[4]; strcpy(b, "xyz"); strcpy(a, "AB", 10); return b;)", "xyz"},
        {R"(char a[4]; char b[4]; strcpy(b, "xyz"); strcpy(a, "ABC"); strcat(a, "", 9); return b;)", "xyz"},
        // A field reference as destination: the field text changes, not the record.
        {R"(return strcpy(#20, "Zed");)", "Zed"},
    });
    put(20, "Smith");
    EXPECT_EQ("Zed", text(R"(return strcpy(#20, "Zed");)"));
    EXPECT_EQ("Smith", stored(20));
}

TEST_F(BuiltinCalls, StringArgumentErrors) {
    expectCases({
        {R"(return strlen "abc";)", kFails, 2033},
        {R"(return strlen("abc" "d");)", kFails, 2085},
        {R"(return val "1";)", kFails, 2043},
        {R"(return strcmp("a" "b");)", kFails, 2091},
        {R"(return strcmp("a", "b"; 1);)", kFails, 2055},
        {R"(return at("a", "b"; 1);)", kFails, 2056},
        {R"(strcpy("x", "y");)", kFails, 2057},
        {R"(strcat("x", "y");)", kFails, 2060},
        {R"(fmtstr("x", "%d", 1);)", kFails, 2063},
        {R"(char a[9]; strcpy(a, "y"; 1);)", kFails, 2058},
        {R"(char a[9]; strcat(a, "y"; 1);)", kFails, 2061},
        {R"(char a[9]; strcpy(a, "y", 1 2);)", kFails, 2085},
        {R"(char a[4]; strcpy(a, "ABCD");)", kFails, 2059},
        {R"(char a[4]; strcpy(a, "ABCDEF", 5);)", kFails, 2059},
        {R"(char a[4]; strcpy(a, "AB"); strcat(a, "CD");)", kFails, 2062},
        {R"(char a[4]; fmtstr(a, "%d", 1234);)", kFails, 2064},
        {R"(int n; return strcpy(n, "A");)", kFails, 2059},  // an int variable has no size
        {R"(return strcpy(5, "A");)", kFails, 2057},         // a value that refers to nothing
        {R"(return match("a", "b" "c");)", kFails, 2085},
        {R"(return inlist("a", "b"; 1);)", kFails, 2047},
        {R"(return inlist("a", "b", "a", 1, 2, 3);)", kFails, 2047},
        {R"(return left("AB", -1);)", kFails, 3001},
        {R"(return right("AB", -2);)", kFails, 3001},
        {R"(return substr("ABC", 1, -2);)", kFails, 3001},
        {R"(return substr("ABC", 1; 2);)", kFails, 2069},
        {R"(return trim("a" 1);)", kFails, 2091},
        {R"(return upper("a" "b");)", kFails, 2085},
        {R"(return justified(#20 0);)", kFails, 2091},
        {R"(return strlen(#1 + 1);)", kFails, 2085},  // a field reference is no expression
    });
    // getnum reads only its closing parenthesis.
    EXPECT_EQ(0, runEncoded("@DMQ);").result);
    Outcome open = runEncoded("@DMQ());");
    EXPECT_EQ(kFails, open.result);
    EXPECT_EQ(2085, open.code);
}

TEST_F(BuiltinCalls, StringResultsStayInsideTheEngine) {
    // Texts longer than the working copies are cut, never written past them.
    EXPECT_EQ(80, run("char a[200]; strcpy(a, \"" + std::string(79, 'x') + "\"); strcat(a, \"y\"); "
                      "return strlen(left(a, 100));").result);
    EXPECT_EQ(0, run("char a[120]; int i; for (i = 0; i < 110; i = i + 1) a[i] = 'x'; "
                     "return match(a, \"x*\");").result);
    EXPECT_EQ(1, run("char a[120]; int i; for (i = 0; i < 99; i = i + 1) a[i] = 'x'; "
                     "return match(a, \"x*\");").result);
    // An array filled to its last byte has no terminator: reading stops at its end.
    EXPECT_EQ(4, run("char a[4]; strcpy(a, \"ABCD\", 4); return strlen(a);").result);
}

TEST_F(BuiltinCalls, TextArgumentsOfNestedCallsStayApart) {
    // The built-ins read their text arguments into working texts kept from
    // call to call: a call inside another's argument must not change the
    // texts the outer call read already. Texts longer than 15 characters.
    const std::string alphabet = "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"";
    expectCases({
        {"return inlist(left(" + alphabet + ", 20), left(" + alphabet +
             ", inlist(\"QRSTUVWXYZ0123456\", \"0,QRSTUVWXYZ0123456\") * 20));", 1},
        {"char a[40]; strcpy(a, left(" + alphabet + ", 18 + inlist(" + alphabet + ", \"A,B\"))); "
             "return inlist(a, \"X,ABCDEFGHIJKLMNOPQR\") * 10 + strlen(a);", 28},
        {"char a[40]; strcpy(a, " + alphabet + "); strcat(a, left(" + alphabet + ", 3)); "
             "return strlen(a) * 10 + inlist(a, \"ABCDEFGHIJKLMNOPQRSTUVWXYZABC\");", 291},
        // The same lookup twice, then one that misses and one that hits again.
        {R"(return lookup(#20, "CODES.DBF.CODE") * 1000 + lookup(#20, "CODES.DBF.CODE") * 100 +
                   lookup("ZZZZ", "CODES.DBF.CODE") * 10 + lookup("D500", "CODES.DBF.CODE");)", 1101},
    }, [this] { put(20, "D500"); });
    // Run after run on one engine: each reads its own texts.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(1, run("return inlist(left(" + alphabet + ", 17), \"ABCDEFGHIJKLMNOPQ\");").result);
        EXPECT_EQ(0, run("return inlist(left(" + alphabet + ", 16), \"ABCDEFGHIJKLMNOPQ\");").result);
    }
}

TEST_F(BuiltinCalls, LookupKeysAreTrimmed) {
    expectCases(
        {
            {R"(return lookup(#20, "CODES.DBF.CODE");)", 1},     // "D500 " from the field
            {R"(return lookup("D500   ", "CODES.DBF.CODE");)", 1},
            {R"(return ilookup(#20, "CODES.DBF.CODE");)", 1},
            {R"(return lookup(trim(" D500", 1), "CODES.DBF.CODE");)", 1},
            {R"(return lookup(" D500", "CODES.DBF.CODE");)", 0},  // leading blanks count
        },
        [this] { put(20, "D500"); });
}
