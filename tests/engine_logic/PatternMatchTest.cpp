// The pattern language of the edit logic, one row per rule or example.

#include "logic/PatternMatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows are filled by position, so the field order is the order of the values in each table row.
// Pattern and text are both strings, and a swapped pair would still compile and simply test
// something else.
struct PatternCase {
    std::string pattern;
    std::string text;
    // Compared for equality with the matcher's return value, so 1 and 0 are meant literally and
    // another non-zero result would fail. A leading minus turns the answer round ("-ddd" gives 1
    // on "12A"), but a text of 100 characters expects 0 even with the minus.
    int expected;
    // Used only in the failure message. It need not be unique: both "d^M5^" rows carry the same
    // words, which is why the message prints the pattern and the text as well.
    const char* rule;
};

// Builds an x followed by empty brace groups set inside each other, so nested(2) is "x{{}}". The
// length is 1 + 2 * levels: nested(49) has 99 characters, one below the length at which a pattern
// is refused. The 0 expected for it therefore comes from the depth and not from the length, which
// a row with 50 levels (101 characters) could no longer tell apart.
std::string nested(int levels)
{
    // The parentheses select the constructor that takes a count and a character; braces would ask
    // for a list of characters. The count is unsigned there, so levels must not be negative.
    return "x" + std::string(levels, '{') + std::string(levels, '}');
}

// A new rule needs only a new row, since the array takes its size from the rows. Counts are the
// hardest to read: "d^W2.4R10.50^" wants two to four digits whose value lies from 10 to 50, so
// "45" passes, "450" has enough digits but too high a value, and "5" is one digit short. In
// "{dd}^W3R123.123^" the group repeats three times over "123456", yet the value is read from three
// characters only, giving 123.
const PatternCase kCases[] = {
    // Classes and literals.
    {"a", "z", 1, "a: a letter"},
    {"a", "5", 0, "a: a digit is no letter"},
    {"dbd", "1\t2", 1, "b: a tab is white space"},
    {"l", "a", 1, "l: lower case"},
    {"l", "A", 0, "l: not upper case"},
    {"u", "A", 1, "u: upper case"},
    {"u", "a", 0, "u: not lower case"},
    {"x", "7", 1, "x: a digit"},
    {"x", "_", 0, "x: no punctuation"},
    {"?", "~", 1, "?: printable"},
    {"?", "\x7f", 0, "?: DEL is not printable"},
    {"?d", " 1", 1, "?: the blank is printable"},
    {"@d", " 1", 0, "@: the blank is excluded"},
    {"@", "!", 1, "@: printable, not white"},
    {"A", "a", 0, "A is a literal, case counts"},
    {"A", "A", 1, "A is a literal"},
    {"d-d", "1-2", 1, "a minus inside the pattern is a literal"},
    {"*d", "*5", 1, "a star that follows no element is a literal"},
    // Escapes and ranges.
    {"!dd", "d7", 1, "!d is a literal d"},
    {"!a", "b", 0, "!a is only the letter a"},
    {"0:3d", "25", 1, "range 0 to 3, then a digit"},
    {"0:3d", "45", 0, "4 is outside the range"},
    {"a:c", "b", 1, "range of letters, not the class a"},
    {"!-:!/", ".", 1, "range with escaped ends"},
    {"A:\xff", "B", 0, "range ends compare as signed bytes: 65 to -1 is empty"},
    {"\x80:\xff", "\xe9", 1, "signed range -128 to -1 holds the high bytes"},
    // The Part's own examples.
    {"ddd", "123", 1, "ddd"},
    {"ddd", "123  ", 1, "trailing blanks of the text are dropped"},
    {"ddd", "12", 0, "too short"},
    {"ddd", "12A", 0, "a letter for a digit"},
    {"dddb", "123", 1, "trailing b of the pattern is dropped"},
    {"dbb b", "1  ", 1, "any mix of trailing b and blanks is dropped"},
    {"", "", 1, "empty pattern, empty text"},
    {"", "   ", 1, "empty pattern, blank text"},
    {"", "1", 0, "empty pattern, text left"},
    {"b", "   ", 1, "b against a blank text"},
    {"d", "   ", 0, "d against a blank text"},
    {"-ddd", "12A", 1, "negation"},
    {"-ddd", "", 1, "negation of a failed match on an empty text"},
    {"-ddd", "123", 0, "negation of a match"},
    {"[ddd]", "", 1, "optional whole pattern, empty text"},
    {"-[ddd]", "", 1, "optional whole pattern answers before the negation"},
    {"[ddd]", "123", 1, "optional whole pattern, present"},
    {"[ddd]", "12", 0, "optional whole pattern, wrong text"},
    {"ud+", "A1", 1, "+ one time"},
    {"ud+", "A123", 1, "+ many times"},
    {"ud+x", "A12B", 1, "+ stops at the first non-digit"},
    {"ud+", "A", 0, "+ needs one"},
    {"d*d", "12", 0, "greedy: d* never gives a digit back"},
    {"d*d", "1", 0, "greedy on one digit"},
    {"?*d", "A1", 0, "?* takes all the rest"},
    {"AB,CD", "CD", 1, "second alternative"},
    {"AB,CD", "AB", 1, "first alternative"},
    {"A, B", "B", 1, "blank after a comma is skipped"},
    {"A ,B", "A", 0, "blank before a comma belongs to the alternative"},
    {"-A,B", "B", 0, "negated alternatives"},
    {"-A,B", "C", 1, "negated alternatives, no match"},
    {"{ud}*", "A1B2", 1, "brace group repeated"},
    {"{ud}*", "", 1, "brace group zero times"},
    {"{ud}+", "", 0, "brace group + needs one"},
    {"{ud}+", "A1B2", 1, "brace group + many"},
    {"{A,B}d", "B1", 1, "alternatives inside a group"},
    {"{A, B}", "B", 1, "enclosing braces are stripped"},
    {"{d}*x", "12", 1, "a repetition that starts at the end at the outermost depth matches"},
    // Optional groups inside a sequence.
    {"d[-]d", "1-2", 1, "optional group present"},
    {"d[-]d", "12", 1, "optional group absent"},
    {"d[d]", "1", 1, "optional group at the end of the text"},
    {"d[d]", "123", 0, "text left after a final optional group at the outermost depth"},
    {"u[d[d]]", "A12", 1, "nested optional groups"},
    // Counted repetition.
    {"d^W3^", "12", 1, "W3: up to three"},
    {"d^W3^", "123", 1, "W3: three"},
    {"d^W3^", "1234", 0, "W3 limits the repetitions: text is left"},
    {"d^W2.4R10.50^", "45", 1, "W and R met"},
    {"d^W2.4R10.50^", "450", 0, "value above R"},
    {"d^W2.4R10.50^", "5", 0, "fewer repetitions than W"},
    {"d^W1.2M5^", "25", 1, "multiple of 5"},
    {"d^W1.2M5^", "26", 0, "not a multiple of 5"},
    {"d^M5^", "25", 1, "M not applied when the text is used up at the outermost depth"},
    {"d^M5^", "26", 1, "M not applied when the text is used up at the outermost depth"},
    {"d^W2-4^", "12", 1, "only . separates the limit: W2-4 limits to 2"},
    {"d^W2-4^", "1234", 0, "W2-4 stops after two digits"},
    {"d^W2.3^d", "1234", 1, "upper-case W sets the limit"},
    {"d^w2.3^d", "1234", 0, "lower-case w bounds but does not limit"},
    {"d^W2.^", "1", 0, "number and separator: lower bound only"},
    {"d^W2.^", "12345", 1, "no upper bound"},
    {"d^W.3^", "12", 1, "separator and number: upper bound"},
    {"d^W.3^", "1234", 0, "upper bound limits"},
    {"d^R1-5^x", "3x", 1, "R with a minus as separator"},
    {"d^R1-5^x", "7x", 0, "R above its upper bound"},
    {"d^M0^x", "0x", 1, "divisor 0 admits only 0"},
    {"d^M0^x", "5x", 0, "divisor 0 refuses other values"},
    {"{ud}^W2^", "A1B2", 1, "counted brace group"},
    {"{ud}^W2^", "A1B2C3", 0, "counted brace group stops at two"},
    {"{dd}^W3R123.123^", "123456", 1, "the value is read from as many characters as repetitions"},
    {"{dd}^W3R123456.123456^", "123456", 0, "not from all the repeated characters"},
    {"b^W3.3^", "", 1, "an empty repetition counts up to the limit"},
    {"b^W.2000000000^", "", 1, "a huge limit on an empty repetition ends at once"},
    // Malformed patterns and limits.
    {"{d", "1", 0, "unmatched bracket never matches"},
    {"-{d", "1", 1, "negated, it always matches"},
    {"-{d", "", 1, "negated, it always matches"},
    {"d}", "1}", 0, "closing bracket with none open"},
    {"d!", "d", 0, "escape at the end"},
    {"-d!", "d", 1, "negated escape at the end"},
    {"d^W2", "12", 0, "count without its closing ^"},
    {nested(48), "x", 1, "49 depths are room enough"},
    {nested(49), "x", 0, "a fiftieth depth is refused"},
    {std::string(100, '?'), "A", 0, "a pattern of 100 characters never matches"},
    {"-?*", std::string(100, 'A'), 0, "a text of 100 characters never matches, negated or not"},
    {"?*", std::string(99, 'A'), 1, "99 characters are allowed"},
};

TEST(PatternMatch, EveryRuleAndExample)
{
    // The rows hold strings, so they are taken by reference instead of being copied on each turn.
    for (const PatternCase& c : kCases) {
        // An EXPECT lets the loop go on after a failure, so one run reports each broken row. The
        // brackets in the message make trailing blanks visible, which decide rows such as "ddd"
        // against "123  ".
        EXPECT_EQ(vetra::VRi_MatchPattern(c.pattern, c.text), c.expected)
            << c.rule << ": pattern [" << c.pattern << "] text [" << c.text << "]";
    }
}

} // namespace
