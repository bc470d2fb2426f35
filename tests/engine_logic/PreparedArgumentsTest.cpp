// Literal patterns are prepared once when logic loads. The prepared form
// must answer exactly as the routine that reads the text on every call: both
// are run over odd hand-picked arguments and over many generated ones.

#include "logic/PatternMatch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using vetra::PreparedPattern;

// Pieces patterns are built of: classes, literals, escapes, ranges,
// repetitions, alternatives, groups and counts.
const std::vector<std::string> kPatternPieces = {
    "a", "b", "d", "l", "u", "x", "?", "@", "A", "1", "-", " ", ":", "!d", "!,", "!!", "!b",
    "A:F", "0:5", "!a:!z", "5:0", "*", "+", ",", ", ", "d*", "u+", "[", "]", "{", "}",
    "[d]", "{ud}", "{d}*", "^W2^", "d^W.3^",
};

// Patterns worth a row of their own: prelude rules, escapes at odd places,
// elements that look like modifiers, and the length limit.
const std::vector<std::string> kOddPatterns = {
    "", "b", " ", "bbb ", "-", "--d", "-b", "d b", "[dd]", "{dd}", "-[dd]", "[{d}]", "{[d]}",
    "[d][d]", "{d}{d}", "d,b", "b ,d", "d, ,b", "d!,x", "!!,x", "d!", "-d!", "!", "a:!",
    "A:!", "a:", ":a", "**", "*d", "+", "d+,", ",", ",,", "ddd", "ddddd,ddddddddd", "d*b*d",
    "?*", "@+", "x+b*", "A:Z*", "!A:!Z+", "u+d*,l+", "d:9", std::string(99, '?'),
    std::string(100, '?'), "-" + std::string(99, 'd'),
};

const std::vector<std::string> kOddTexts = {
    "", " ", "   ", "1", "12", "123", "1 ", " 1", "12345", "123456789", "A", "a", "AB", "z9",
    "-", ",", "!", "\t", "1\t2", "~", "\x7f", "\xe9", "A1B2", std::string(99, 'A'),
    std::string(100, 'A'), std::string(99, '1') + " ",
};

std::string randomPattern(std::mt19937& random)
{
    std::string p;
    if (random() % 6 == 0)
        p += '-';
    const std::size_t pieces = random() % 7;
    for (std::size_t i = 0; i < pieces; ++i)
        p += kPatternPieces[random() % kPatternPieces.size()];
    switch (random() % 8) {
    case 0: p = "{" + p + "}"; break;
    case 1: p = "[" + p + "]"; break;
    case 2: p += " b"; break;
    default: break;
    }
    return p;
}

std::string randomText(std::mt19937& random, const std::string& alphabet, std::size_t longest)
{
    std::string t(random() % (longest + 1), ' ');
    for (char& c : t)
        c = alphabet[random() % alphabet.size()];
    return t;
}

TEST(PreparedArguments, PatternsAnswerAsTheirText)
{
    std::mt19937 random(53);
    std::vector<std::string> patterns = kOddPatterns;
    for (int i = 0; i < 4000; ++i)
        patterns.push_back(randomPattern(random));
    int compared = 0, prepared = 0, matchedPrepared = 0;
    for (const std::string& pattern : patterns) {
        const PreparedPattern once(pattern);
        prepared += once.prepared() ? 1 : 0;
        std::vector<std::string> texts = kOddTexts;
        for (int i = 0; i < 30; ++i)
            texts.push_back(randomText(random, "1234 AZaz-,!\t", 7));
        for (const std::string& text : texts) {
            const int32_t expected = vetra::VRi_MatchPattern(pattern, text);
            ASSERT_EQ(once.match(text), expected) << "pattern [" << pattern << "] text [" << text << "]";
            ++compared;
            matchedPrepared += once.prepared() && expected == 1 ? 1 : 0;
        }
    }
    // The generated cases reach the prepared form and both of its answers.
    EXPECT_GT(prepared, int(patterns.size()) / 3);
    EXPECT_GT(matchedPrepared, compared / 50);
    EXPECT_LT(matchedPrepared, compared / 2);
}

TEST(PreparedArguments, CommonPatternsArePrepared)
{
    for (const char* pattern : {"dd", "ddd", "ddddd,ddddddddd", "[dd]", "-{u}", "A:Zd*", "!!b"})
        EXPECT_TRUE(PreparedPattern(pattern).prepared()) << pattern;
    // Groups inside, counts and an escape at the end keep the general matcher.
    for (const char* pattern : {"d[d]", "{d}*", "d^W2^", "d!", "d,[d"})
        EXPECT_FALSE(PreparedPattern(pattern).prepared()) << pattern;
}

} // namespace
