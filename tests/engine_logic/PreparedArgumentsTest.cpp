// Literal patterns and inlist lists are prepared once when logic loads. The
// prepared forms must answer exactly as the routines that read the text on
// every call: both are run over odd hand-picked arguments and over many
// generated ones.

#include "logic/PatternMatch.h"
#include "logic/ShortText.h"
#include "logic/StringBuiltins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using vetra::InlistItems;
using vetra::InlistOptions;
using vetra::PreparedPattern;

// Fragments patterns are built of: classes, literals, escapes, ranges,
// repetitions, alternatives, groups and counts.
const std::vector<std::string> kPatternFragments = {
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

// These texts are tried on each pattern, fixed or generated. The last three sit at the length
// limit: 99 characters, 100 characters, and 99 digits plus a blank, where the answer depends on
// whether the trailing blank is dropped before the length is checked. Both matchers have to agree
// on that order.
const std::vector<std::string> kOddTexts = {
    "", " ", "   ", "1", "12", "123", "1 ", " 1", "12345", "123456789", "A", "a", "AB", "z9",
    "-", ",", "!", "\t", "1\t2", "~", "\x7f", "\xe9", "A1B2", std::string(99, 'A'),
    std::string(100, 'A'), std::string(99, '1') + " ",
};

// Joins fragments without regard to syntax, so unclosed brackets and modifiers with nothing before
// them turn up too. That is wanted: the prepared form has to give the same answer for malformed
// patterns as for good ones.
std::string randomPattern(std::mt19937& random)
{
    std::string p;
    if (random() % 6 == 0)
        p += '-';
    // Gives 0 to 6 fragments. With none, the result can be empty, a lone minus, or an empty group
    // such as "{}".
    const std::size_t fragments = random() % 7;
    for (std::size_t i = 0; i < fragments; ++i)
        p += kPatternFragments[random() % kPatternFragments.size()];
    // Three of the eight draws change the pattern and the other five leave it alone. The wrapping
    // comes after the minus was added, so a negated pattern becomes "{-d}", with the minus inside
    // the group.
    switch (random() % 8) {
    case 0: p = "{" + p + "}"; break;
    case 1: p = "[" + p + "]"; break;
    case 2: p += " b"; break;
    default: break;
    }
    return p;
}

// The alphabet must not be empty, because its size is the divisor that picks each character.
std::string randomText(std::mt19937& random, const std::string& alphabet, std::size_t longest)
{
    // The + 1 makes the longest length reachable: with 7 the remainder of 8 gives 0 to 7
    // characters. The blanks only set the size and are overwritten below.
    std::string t(random() % (longest + 1), ' ');
    for (char& c : t)
        c = alphabet[random() % alphabet.size()];
    return t;
}

TEST(PreparedArguments, PatternsAnswerAsTheirText)
{
    // The seed is fixed and the draws use plain remainders instead of a library distribution,
    // whose results may differ between standard libraries. A failing pattern therefore comes back
    // on the next run.
    std::mt19937 random(53);
    std::vector<std::string> patterns = kOddPatterns;
    for (int i = 0; i < 4000; ++i)
        patterns.push_back(randomPattern(random));
    // The first counter counts pairs of pattern and text, the second counts patterns, and the
    // third counts pairs where a prepared pattern matched. They are checked at the end so that the
    // test cannot pass on cases that never reach the prepared form.
    int compared = 0, prepared = 0, matchedPrepared = 0;
    for (const std::string& pattern : patterns) {
        // Built once and then used for the whole run of texts, as a loaded rule would be. A match
        // that left something behind in the object would show up in a later text.
        const PreparedPattern once(pattern);
        prepared += once.prepared() ? 1 : 0;
        std::vector<std::string> texts = kOddTexts;
        for (int i = 0; i < 30; ++i)
            texts.push_back(randomText(random, "1234 AZaz-,!\t", 7));
        for (const std::string& text : texts) {
            const int32_t expected = vetra::VRi_MatchPattern(pattern, text);
            // ASSERT ends the test at the first difference; one wrong rule could otherwise print
            // thousands of lines.
            ASSERT_EQ(once.match(text), expected) << "pattern [" << pattern << "] text [" << text << "]";
            ++compared;
            // The && binds before the ?:, so this adds 1 only when the pattern is prepared and the
            // text matched.
            matchedPrepared += once.prepared() && expected == 1 ? 1 : 0;
        }
    }
    // The generated cases reach the prepared form and both of its answers.
    EXPECT_GT(prepared, int(patterns.size()) / 3);
    // Compared includes the pairs of unprepared patterns, so these are shares of the whole run.
    // For 200000 pairs the prepared matches must lie above 4000 and below 100000, which leaves
    // room for both answers.
    EXPECT_GT(matchedPrepared, compared / 50);
    EXPECT_LT(matchedPrepared, compared / 2);
}

// Comparing answers cannot show which way was taken, since the general matcher would give the same
// ones. Here the choice itself is pinned down: brackets around the whole pattern are still
// prepared, while a group inside a sequence or an unclosed bracket after a comma is not.
TEST(PreparedArguments, CommonPatternsArePrepared)
{
    for (const char* pattern : {"dd", "ddd", "ddddd,ddddddddd", "[dd]", "-{u}", "A:Zd*", "!!b"})
        EXPECT_TRUE(PreparedPattern(pattern).prepared()) << pattern;
    // Groups inside, counts and an escape at the end keep the general matcher.
    for (const char* pattern : {"d[d]", "{d}*", "d^W2^", "d!", "d,[d"})
        EXPECT_FALSE(PreparedPattern(pattern).prepared()) << pattern;
}

// Fragments lists are built of: codes short and long, blanks, items with a dash
// that are no range, ranges open, reversed, negative and beyond 32 bits.
const std::vector<std::string> kListItems = {
    "1", "01", "001", "A", "B2", " C ", "", " ", "ABCDEFG", "ABCDEFGH", "ABCDEFGHIJ",
    "(-1)", "5-)", "(-", "-)", "10-20", "15-30", "21-25", "0-9", "7-", "-5", "20-10", "5-0",
    "3-3", "1-2147483647", "2147483647-", "99999999999-5", "-", "a-b", "9800-9929", "60-63",
    "00-88", " 40 - 49 ", "+5-+8", "0000000000000000000012-14",
};

// Many values stand on or just beside the bounds in kListItems: 20, 21 and 26 around "21-25", 88
// and 89 at the end of "00-88", 2147483647 and 2147483648 at the 32-bit limit. When a range is
// added there, its neighbours belong here.
const std::vector<std::string> kListValues = {
    "", " ", "1", "01", " 1 ", "001", "15", "015", "15A", "-3", "+3", "+6", "20", "21", "26",
    "2147483647", "2147483648", "99999999999999999999", "A", " C", "B2", "ABCDEFG",
    "ABCDEFG ", "ABCDEFGH", " ABCDEFGHIJ ", "\t5", "5\t", "0000000000000000000015",
    "000000000000000000012", "5-)", "(-1)", "(-", "a-b", "9850", "9930", "62", "88", "89",
    "40", "45 ", "7", "6", "0", "00", "1e5",
    std::string(75, 'Q') + "    Z",  // the item of 75 Q once cut to 79 characters
};

std::string randomList(std::mt19937& random)
{
    std::string list;
    const std::size_t items = random() % 14;  // past the lengths searched rather than scanned
    for (std::size_t i = 0; i < items; ++i) {
        // One separator in four has a blank after the comma, so items also arrive with a leading
        // blank that is not part of the fragment.
        if (i > 0)
            list += random() % 4 == 0 ? ", " : ",";
        list += kListItems[random() % kListItems.size()];
    }
    // The prefix takes 76 characters and leaves three before the cut at 79. A following "10-20" is
    // cut to "10-", so a closed range turns into an open one, and both forms must cut at the same
    // place to agree.
    if (random() % 10 == 0)
        list = std::string(75, 'Q') + "," + list;  // items cut at 79 characters
    return list;
}

TEST(PreparedArguments, ListsAnswerAsTheirText)
{
    std::mt19937 random(11);
    // Starting from the fragments themselves tests each one alone as a list of a single item.
    std::vector<std::string> lists = kListItems;
    for (int i = 0; i < 3000; ++i)
        lists.push_back(randomList(random));
    int compared = 0, found = 0;
    for (const std::string& list : lists) {
        // The split form gets the full list, while VRi_Inlist below gets the cut one. The answers
        // can agree only if InlistItems applies the 79-character limit itself.
        const InlistItems once(list);
        const std::string cut = list.substr(0, 79);
        std::vector<std::string> values = kListValues;
        for (int i = 0; i < 20; ++i)
            values.push_back(randomText(random, "0123456789 -+AC", 5));
        for (const std::string& value : values) {
            const int32_t expected = vetra::VRi_Inlist(value, cut);
            ASSERT_EQ(once.contains(value), expected) << "[" << value << "] in [" << list << "]";
            // The same question through the call, this time with the uncut text on the other side
            // and no options set.
            ASSERT_EQ(vetra::inlistOf(value, once), vetra::inlistOf(value, list, {}))
                << "[" << value << "] in [" << list << "] as a call";
            ++compared;
            // Adding the result counts the hits only because the answers are 0 or 1.
            found += expected;
        }
    }
    EXPECT_GT(found, compared / 20);
    EXPECT_LT(found, compared / 2);
}

// The eleven patterns, seven starts and six lengths give 462 combinations for each list, and 400
// lists give 184800 comparisons. Hits must then be more than 9240 and fewer than 92400.
TEST(PreparedArguments, InlistOptionsAnswerAsTheirText)
{
    std::mt19937 random(7);
    // An absent pattern and an empty one are separate cases here. The list also mixes plain shapes
    // with a counted group and an inner optional group, so patterns of both kinds go through the
    // options.
    const std::vector<std::optional<std::string>> patterns = {
        std::nullopt, "dd", "[dd]", "d*", "-d", "{d}^W2^", "", "b", "@@@", "[u]dd", "x+,b",
    };
    // Starts run from below the first character to far past the generated values, which have at
    // most four. Together with the lengths they cover negative, zero and oversized cuts.
    const std::vector<std::optional<int32_t>> starts = {std::nullopt, -1, 0, 1, 2, 5, 100};
    const std::vector<std::optional<int32_t>> lengths = {std::nullopt, -1, 0, 1, 2, 90};
    int compared = 0, found = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string list = randomList(random);
        const InlistItems items(list);
        const std::string value = i % 3 == 0 ? kListValues[random() % kListValues.size()]
                                             : randomText(random, "0123456789 AB", 4);
        for (const auto& pattern : patterns) {
            // Made outside the two inner loops because the options below point at this object; it
            // has to outlive each call that uses them.
            const std::optional<PreparedPattern> prepared =
                pattern ? std::optional<PreparedPattern>(PreparedPattern(*pattern)) : std::nullopt;
            for (const auto& start : starts)
                for (const auto& length : lengths) {
                    InlistOptions text;
                    if (pattern)
                        text.pattern = *pattern;
                    text.start = start;
                    text.length = length;
                    InlistOptions once = text;
                    // The text is removed from the copy so that this side can get its pattern only
                    // from the prepared object. Start and length stay as copied.
                    once.pattern.reset();
                    if (prepared)
                        once.preparedPattern = &*prepared;
                    const int32_t expected = vetra::inlistOf(value, list, text);
                    ASSERT_EQ(vetra::inlistOf(value, items, once), expected)
                        << "[" << value << "] in [" << list << "] pattern [" << pattern.value_or("none")
                        << "] start " << start.value_or(-99) << " length " << length.value_or(-99);
                    ++compared;
                    found += expected;
                }
        }
    }
    EXPECT_GT(found, compared / 20);
    EXPECT_LT(found, compared / 2);
}

// The lists of the usual shapes take ways of their own: ranges only (one or
// two), a few codes with a few ranges, and lists just past those limits.
std::string shapedList(std::mt19937& random, int shape)
{
    // The first two digits run from 0 to 9 and later ones only from 0 to 2. That keeps numbers of
    // equal length close together, so values often fall near a bound. Ten digits can also exceed
    // the 32-bit range.
    const auto number = [&random]() {
        const int digits = 1 + int(random() % 10);
        std::string n;
        for (int i = 0; i < digits; ++i)
            n += char('0' + random() % (i < 2 ? 10 : 3));
        return n;
    };
    const auto code = [&random]() {
        static const std::string alphabet = "0123456789AZ- ";
        std::string c = randomText(random, alphabet, 8);
        // A dash could turn the code into a range item and upset the number of ranges chosen for
        // the shape, so such a draw is replaced by a plain "9".
        return c.find('-') == std::string::npos ? c : "9";
    };
    std::vector<std::string> items;
    // Shape 0 has one or two ranges and no codes, shape 1 has up to two ranges with up to four
    // codes, and shape 2 has three ranges with four to six codes. Shape 1 can draw zero for both,
    // which gives an empty list.
    const std::size_t ranges = shape == 0 ? 1 + random() % 2 : shape == 1 ? random() % 3 : 3;
    const std::size_t codes = shape == 0 ? 0 : shape == 1 ? random() % 5 : 4 + random() % 3;
    for (std::size_t i = 0; i < ranges; ++i) {
        // One draw in six leaves the upper end open and one the lower end. The rest take two
        // independent numbers that are not sorted, so reversed ranges occur as well.
        const int kind = int(random() % 6);
        items.push_back(kind == 0 ? number() + "-" : kind == 1 ? "-" + number() : number() + "-" + number());
    }
    for (std::size_t i = 0; i < codes; ++i)
        items.push_back(code());
    // Ranges and codes are mixed so that neither kind always comes first. The standard does not
    // fix how shuffle uses the generator, so the lists for one seed can differ between libraries.
    std::shuffle(items.begin(), items.end(), random);
    std::string list;
    // The comma depends on the text so far and not on the index: the items "", "9" and "A" in that
    // order give "9,A".
    for (const std::string& item : items)
        list += (list.empty() ? "" : ",") + item;
    return list;
}

// Values near the lists' numbers: digits of every length up to past nine,
// blanks around and inside, signs, letters after digits.
std::string nearValue(std::mt19937& random)
{
    std::string v;
    // Zero to twelve digits, drawn with the same weights as the numbers in shapedList, so that
    // values land near the bounds of the lists.
    const int digits = int(random() % 13);
    for (int i = 0; i < digits; ++i)
        v += char('0' + random() % (i < 2 ? 10 : 3));
    switch (random() % 8) {
    case 0: v = " " + v; break;
    case 1: v += "  "; break;
    case 2: v += "A"; break;
    case 3: v = randomText(random, "0123456789AZ -+\t:/", 9); break;
    // The middle of an empty value is position 0, which insert accepts; "1234" becomes "12 34".
    case 4: v.insert(v.size() / 2, " "); break;
    default: break;
    }
    return v;
}

// Three shapes, 2000 lists each and 40 values per list make 240000 comparisons, so hits must lie
// between 24000 and 216000.
TEST(PreparedArguments, ListsOfEveryShapeAnswerAsTheirText)
{
    std::mt19937 random(54);
    int compared = 0, found = 0;
    for (int shape = 0; shape < 3; ++shape)
        for (int i = 0; i < 2000; ++i) {
            const std::string list = shapedList(random, shape);
            const InlistItems once(list);
            for (int j = 0; j < 40; ++j) {
                const std::string value = nearValue(random);
                const int32_t expected = vetra::VRi_Inlist(value, list.substr(0, 79));
                ASSERT_EQ(once.contains(value), expected) << "[" << value << "] in [" << list << "]";
                ++compared;
                found += expected;
            }
        }
    EXPECT_GT(found, compared / 10);
    EXPECT_LT(found, compared * 9 / 10);
}

// Patterns of rows of digits (their own way) beside near shapes that are not.
TEST(PreparedArguments, DigitPatternsAnswerAsTheirText)
{
    std::mt19937 random(9);
    // The rows of 63 and 64 stand on both sides of a 64-bit word's last bit. Two of them joined by
    // a comma already pass 100 characters, so overlong patterns are covered too.
    const std::vector<std::string> rows = {"d", "dd", "ddd", "dddd", "ddddd", "dddddddd", "ddddddddd",
                                           std::string(63, 'd'), std::string(64, 'd'), "0:9d", "dd*", "d "};
    int compared = 0, matched = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string pattern;
        const std::size_t alternatives = 1 + random() % 3;
        for (std::size_t a = 0; a < alternatives; ++a)
            pattern += (a == 0 ? "" : random() % 2 ? "," : ", ") + rows[random() % rows.size()];
        switch (random() % 6) {
        case 0: pattern = "-" + pattern; break;
        case 1: pattern = "[" + pattern + "]"; break;
        case 2: pattern = "-{" + pattern + "}"; break;
        case 3: pattern += " b"; break;
        default: break;
        }
        const PreparedPattern once(pattern);
        for (int j = 0; j < 30; ++j) {
            // Every tenth text is a run of 60 to 104 sevens, which crosses the long rows as well
            // as the limit of 100 characters.
            std::string text = j % 10 == 0 ? std::string(60 + random() % 45, '7') : nearValue(random);
            // Puts an arbitrary byte in the fourth place: "12345" keeps "123" and "5" around it. A
            // shorter text gets the byte at its end; without the min, substr would throw for a
            // start beyond the text.
            if (j % 7 == 0)
                text = text.substr(0, 3) + char(random() % 256) + text.substr(std::min<std::size_t>(text.size(), 4));
            const int32_t expected = vetra::VRi_MatchPattern(pattern, text);
            ASSERT_EQ(once.match(text), expected) << "pattern [" << pattern << "] text [" << text << "]";
            ++compared;
            matched += expected;
        }
    }
    EXPECT_GT(matched, compared / 10);
    EXPECT_LT(matched, compared * 9 / 10);
}

// The eight-characters-at-once helpers against one character at a time,
// with every byte value at every place (carries between bytes included).
TEST(PreparedArguments, ShortTextsReadAsOneNumber)
{
    namespace st = vetra::shorttext;
    // Length 0 still needs one pass to check the load, hence the max in the next loop. The
    // neighbours include '/', the character just before '0', and the highest byte.
    for (std::size_t n = 0; n <= st::kMaxLength; ++n)
        for (std::size_t at = 0; at < std::max<std::size_t>(n, 1); ++at)
            for (int b = 0; b < 256; ++b)
                for (const char neighbour : {'5', '9', '0', '\xff', '/'}) {
                    std::string text(n, neighbour);
                    if (n > 0)
                        text[at] = char(b);
                    // The first character goes into the lowest byte, so "12" becomes 0x3231. The
                    // cast to unsigned char matters: a signed '\xff' would be widened with ones
                    // and spoil the bytes above it.
                    uint64_t expected = 0;
                    for (std::size_t i = 0; i < n; ++i)
                        expected |= uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
                    ASSERT_EQ(st::load(text.data(), n), expected) << n << " " << at << " " << b;
                    // An empty text has no digits to judge, and std::stoul below would throw on
                    // it.
                    if (n == 0)
                        continue;
                    const uint64_t eight = st::asEightDigits(expected, n);
                    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
                    ASSERT_EQ(st::allDigits(eight), digits) << "[" << text << "]";
                    if (digits) {
                        // Eight digits reach 99999999 at most, so the narrowing to 32 bits loses
                        // nothing.
                        ASSERT_EQ(st::digitsValue(eight), uint32_t(std::stoul(text))) << "[" << text << "]";
                    }
                }
}

} // namespace
