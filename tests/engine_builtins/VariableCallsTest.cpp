// The variable built-ins, the hook calls and quit, and the output built-ins
// that read and write nothing, through the interpreter.
#include "BuiltinTestSupport.h"

using namespace builtintest;

TEST_F(BuiltinCalls, VariableResults) {
    expectTexts({
        {R"(setvar("abc", "x"); return getvar("abc");)", "x"},
        {R"(return getvar("never");)", ""},
        {R"(setvar("list", "a", 3); setvar("list", "b", 12); return getvar("list", 12);)", "b"},
        {R"(return getvar("list", 4);)", ""},
        {R"(setvar(" Mixed ", "v"); return getvar("MIXED");)", "v"},
        {R"(char a[4]; strcpy(a, "hi"); return nameexpr("a");)", "hi"},
    });
    expectCases({
        {R"(setvar("list", "a", 3); setvar("list", "b", 12); return getvar("list", 0);)", 12},
        {R"(return getvar("list", 0);)", 0},
        {R"(setvar("abc", "x"); setvar("abc", ""); return strlen(getvar("abc"));)", 0},
        {R"(int x; x = 5; return nameexpr("x");)", 5},
        {R"(return nameexpr("nope");)", kFails, 2010},
        {R"(setvar("a" "b");)", kFails, 2091},
        {R"(setvar("a", "b"; 1);)", kFails, 2048},
        {R"(setvar("a", "b", "c");)", kFails, 2016},
        {R"(return getvar "a";)", kFails, 2085},
        {R"(return getvar("a"; 1);)", kFails, 2049},
        {R"(return nameexpr("x" "y");)", kFails, 2085},
        {R"(quit; return 5;)", 5},
        {R"(quit(); return 5;)", kFails, 2079},
    });

    // A name of 100 characters is used with its first 79.
    run(R"(char n[101]; int i; for (i = 0; i < 100; i = i + 1) n[i] = 'N'; setvar(n, "v");)");
    std::string value;
    EXPECT_TRUE(mf->variables.get(std::string(79, 'N'), value));
    EXPECT_EQ("v", value);
    // An indexed variable is set before the closing parenthesis is tested.
    EXPECT_EQ(2085, run(R"(setvar("v", "x", 2 3);)").code);
    EXPECT_TRUE(mf->variables.get("V[2]", value));
}

TEST_F(BuiltinCalls, HookCalls) {
    expectCases({
        {R"(return usr1(5);)", kFails, 2054},
        {R"(return usr3();)", kFails, 2054},
        {R"(return usr10(1, 2, 3, 4, 5);)", kFails, 2054},
        {R"(return usr1(1, 2, 3, 4, 5, 6);)", kFails, 2052},
        {R"(return usr1(1; 2);)", kFails, 2053},
    });

    reopen();
    vetra::UserHooks::Arguments seen{};
    std::string firstText, thirdText;
    mf->hooks.fillEmpty(0, [&](const vetra::UserHooks::Arguments& a) {
        seen = a;
        firstText = mf->interpreter.textOf(a[0]).value_or("<none>");
        thirdText = mf->interpreter.textOf(a[2]).value_or("<none>");
        return int32_t(42);
    });
    put(20, "Smith");
    EXPECT_EQ(42, run(R"(return usr1("ab", 7, #20);)").result);
    EXPECT_EQ("ab", firstText);
    EXPECT_EQ(7, seen[1]);
    EXPECT_EQ("Smith", thirdText);
    EXPECT_EQ(0, seen[3]);
    EXPECT_EQ(0, seen[4]);
    // An empty argument leaves it and the rest 0 and the list unread: the
    // statement then fails on what is left.
    Outcome gap = run(R"(usr1(1, , 2);)");
    EXPECT_EQ(2079, gap.code);
    EXPECT_EQ(1, seen[0]);
    EXPECT_EQ(0, seen[1]);
}

TEST_F(BuiltinCalls, OutputCallsReadAndWriteNothing) {
    expectCases({
        {R"(return putch(65);)", 65},
        {R"(return putch(2 + 3);)", 5},
        {R"(puts("hi"); return 1;)", 1},
        {R"(return puts(#20);)", 0},
        {R"(print("hi"); return 1;)", 1},
        {R"(return show() + show("x") + show(1 + 1) + trace(1) + 7;)", 7},
        {R"(puts "hi";)", kFails, 2030},
        {R"(puts("hi" "x");)", kFails, 2031},
        {R"(return puts("hi") + 1;)", kFails, 2032},
        {R"(print "hi";)", kFails, 2085},
        {R"(print("hi" "x");)", kFails, 2050},
        {R"(return print("hi") + 1;)", kFails, 2051},
        {R"(return show("x" "y");)", kFails, 2085},
        {R"(return trace 1;)", kFails, 2046},
        {R"(return trace(1 2);)", kFails, 2085},
    });
    // getche is written with its closing parenthesis only.
    EXPECT_EQ(0, runEncoded("@DMO);").result);
    EXPECT_EQ(2085, runEncoded("@DMO());").code);
    // What the arguments do still happens.
    run(R"(print(setvar("P", "y"));)");
    std::string value;
    EXPECT_TRUE(mf->variables.get("P", value));
}
