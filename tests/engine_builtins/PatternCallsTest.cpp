// Every rule of the pattern language through match (text, pattern): classes,
// ranges, escapes, repetitions, groups, alternatives, counts and negation,
// greedy and without giving characters back.
#include "BuiltinTestSupport.h"

using namespace builtintest;

// Passes each text and pattern to match inside a small snippet and compares the returned 1 or 0.
// Several rows come in pairs that differ in one detail, so a broken rule shows up as one of the
// two.
TEST_F(BuiltinCalls, PatternRulesThroughMatch) {
    struct Row {
        const char* text;
        const char* pattern;
        int32_t matches;
    };
    // Repetition never gives characters back: for "12" with d*d, d* takes both digits and the last
    // d finds none, so the result is 0. Trailing blanks may be left over, as in "123  " with ddd.
    // A malformed pattern such as {d matches nothing, so its negation -{d returns 1.
    const Row rows[] = {
        {"123", "ddd", 1},       {"123  ", "ddd", 1},     {"12", "ddd", 0},
        {"12A", "ddd", 0},       {"123", "dddb", 1},      {"123 ", "ddbb", 0},
        {"", "", 1},             {"   ", "", 1},          {"a", "", 0},
        {"   ", "b", 1},         {"   ", "d", 0},          {"Zz", "aa", 1},
        {"aB", "lu", 1},         {"Ab", "lu", 0},         {"a7", "xx", 1},
        {"_", "x", 0},           {"a ~", "???", 1},       {"a ~", "@?@", 1},
        {"a ~", "@@@", 0},       {"A", "a", 1},           {"A", "A", 1},
        {"a", "A", 0},           {"12A", "-ddd", 1},      {"", "-ddd", 1},
        {"123", "-ddd", 0},      {"", "[ddd]", 1},        {"", "-[ddd]", 1},
        {"A1", "ud+", 1},        {"A123", "ud+", 1},      {"A", "ud+", 0},
        {"A12B", "ud+x", 1},     {"1", "d*d", 0},         {"12", "d*d", 0},
        {"abc", "?*", 1},        {"A", "Ad*", 1},         {"25", "0:3d", 1},
        {"45", "0:3d", 0},       {"d7", "!dd", 1},        {"CD", "AB,CD", 1},
        {"B", "A, B", 1},        {"A", "A ,B", 0},        {"A1B2", "{ud}*", 1},
        {"", "{ud}*", 1},        {"", "{ud}+", 0},        {"A1B2", "{ud}+", 1},
        {"A1", "{ud}", 1},       {"1A", "d[u]d", 0},      {"1A2", "d[u]d", 1},
        {"12", "d[u]d", 1},      {"12", "d^W3^", 1},      {"123", "d^W3^", 1},
        {"1234", "d^W3^", 0},    {"45", "d^W2.4R10.50^", 1}, {"450", "d^W2.4R10.50^", 0},
        {"5", "d^W2.4R10.50^", 0}, {"25", "d^W1.2M5^", 1}, {"26", "d^W1.2M5^", 0},
        {"25", "d^M5^", 1},      {"26", "d^M5^", 1},      {"12", "d^W2-4^", 1},
        {"1234", "d^W2-4^", 0},  {"1", "{d", 0},          {"1", "-{d", 1},
        {"1", "d}", 0},          {"1", "d!", 0},          {"AB", "{A,B}{A,B}", 1},
    };
    for (const Row& r : rows) {
        // Text and pattern go into quoted literals unescaped, so a row must not contain a double
        // quote.
        const std::string source =
            std::string("return match(\"") + r.text + "\", \"" + r.pattern + "\");";
        EXPECT_EQ(r.matches, run(source).result) << "text [" << r.text << "] pattern [" << r.pattern << "]";
    }
}
