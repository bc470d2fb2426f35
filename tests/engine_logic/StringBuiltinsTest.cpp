// The string built-ins' computations, one table per family, with blank and
// out-of-range inputs; the destination writers on a guarded buffer.

#include "logic/FormatText.h"
#include "logic/StringBuiltins.h"
#include "logic/TextNumber.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace {

using vetra::InlistOptions;
using vetra::StringDestination;

// As long as the part of a text that compare, position and inlist look at. One more character
// behind it shows that the rest is ignored.
const std::string k79(79, 'A');

TEST(StringBuiltins, LeadingInteger)
{
    // Two inputs are written as split literals on purpose. "\0" directly followed by 34 would be
    // read as one octal escape, and "\xC3" would take the 1 as a further hex digit. The zero byte
    // also needs the explicit length 5, or the string would end before it. In the row with leading
    // zeros, seventeen zeros and the digits 1 and 2 use up the nineteen characters, so the result
    // is 12.
    const struct {
        std::string text;
        int32_t value;
    } cases[] = {
        {" -12ab", -12}, {"x1", 0}, {"+7", 7}, {"\t\n 42", 42}, {"", 0}, {"-", 0},
        {std::string(19, ' ') + "5", 0},  // only the first 19 characters are read
        {"99999999999", INT32_MAX},       // held at the 32-bit limits
        {"-99999999999", INT32_MIN},
        {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"-2147483647", -2147483647},
        {"-2147483648", INT32_MIN}, {"-2147483649", INT32_MIN},
        {"9999999999999999999", INT32_MAX},     // nineteen digits: no 64-bit overflow
        {"-99999999999999999999999", INT32_MIN},
        {"0000000000000000012345", 12},         // the digits past the 19th are not read
        {"19990101", 19990101}, {"  0042x", 42}, {"--1", 0}, {"+-1", 0}, {" \v\f\r7", 7},
        {std::string("12\0" "34", 5), 12}, {"\xC3" "1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vetra::leadingInteger(c.text), c.value) << "[" << c.text << "]";
}

TEST(StringBuiltins, CompareAndPosition)
{
    // The result is exactly -1, 0 or 1 and not just a sign. A count of zero or less compares
    // nothing and gives 0, and a count of 80 still stops after 79 characters.
    const struct {
        std::string s1, s2;
        int32_t count, result;
    } compares[] = {
        {"ABC", "ABD", 80, -1}, {"ABC", "ABD", 2, 0}, {"b", "B", 80, 1},
        {"ABC", "ABD", 0, 0},   {"A", "B", -5, 0},    {"AB", "ABC", 80, -1},
        {"\xe9", "a", 80, 1},   // bytes compare unsigned
        {"", "", 80, 0},
        {k79 + "X", k79 + "Y", 80, 0},  // only 79 characters are compared
    };
    for (const auto& c : compares)
        EXPECT_EQ(vetra::compareStrings(c.s1, c.s2, c.count), c.result)
            << c.s1 << " / " << c.s2 << " count " << c.count;

    // The text is read in steps of the unit and the result is the number of the step, not of the
    // character. With unit 2, "XABCAB" is read as XA, BC, AB, so "AB" is found third; "XABAB" is
    // read as XA, BA, B and gives 0 although the letters do occur. An empty needle is found at
    // once, at 1.
    const struct {
        std::string needle, text;
        int32_t unit, result;
    } positions[] = {
        {"B", "ABAB", 1, 2},   {"AB", "XABCAB", 2, 3}, {"AB", "XABAB", 2, 0},
        {"Z", "ABC", 1, 0},    {"", "ABC", 1, 1},      {"BC", "ABCABC", 3, 0},
        {"C", "ABC", 0, 3},    {"C", "ABC", -4, 3},    // a unit below 1 counts as 1
        {"B", k79 + "B", 1, 0},                        // beyond the 79 characters
    };
    for (const auto& c : positions)
        EXPECT_EQ(vetra::positionOf(c.needle, c.text, c.unit), c.result)
            << c.needle << " in " << c.text << " unit " << c.unit;
}

TEST(StringBuiltins, CutsOfANewString)
{
    using Result = std::optional<std::string>;
    const std::string s90(90, 'Z');
    // The calls run while the array is being filled, and the loop below only compares stored
    // results. An empty optional stands for a refused negative count, which is not the same as the
    // empty string that a count of 0 or a start past the end gives.
    const struct {
        Result actual, expected;
        const char* what;
    } cases[] = {
        {vetra::leftOf("ABCDE", 2), "AB", "left"},
        {vetra::leftOf("AB", 5), "AB", "left longer than S"},
        {vetra::leftOf("AB", 0), "", "left 0"},
        {vetra::leftOf("AB", -1), std::nullopt, "left negative"},
        {vetra::leftOf(s90, 85), std::string(80, 'Z'), "left works on 80 characters"},
        {vetra::rightOf("ABCDE", 2), "DE", "right"},
        {vetra::rightOf("AB", 9), "AB", "right longer than S"},
        {vetra::rightOf("AB", -1), std::nullopt, "right negative"},
        {vetra::substringOf("ABCDEF", 2, 3), "BCD", "substr"},
        {vetra::substringOf("ABCDEF", 5, std::nullopt), "EF", "substr to the end"},
        {vetra::substringOf("ABC", 4, std::nullopt), "", "start right after the end"},
        {vetra::substringOf("ABC", 9, 2), "", "start beyond the end"},
        {vetra::substringOf("ABC", 0, 2), "AB", "start 0 counts from the first"},
        {vetra::substringOf("ABC", INT32_MIN, std::nullopt), "ABC", "lowest start"},
        {vetra::substringOf("ABC", 2, INT32_MAX), "BC", "huge length"},
        {vetra::substringOf("ABC", 2, -1), std::nullopt, "negative length"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(StringBuiltins, TrimCaseAndJustification)
{
    // The second value selects the end: 0 trims the right, 1 the left, 2 both, and others only cut
    // to 99 characters. The left loses blanks and tabs, the right loses blanks and line ends, so
    // "\t\n" keeps its tab with 0 and its line end with 1. With 98 blanks before "AB" the cut
    // drops the B first, and trimming then leaves "A".
    const struct {
        std::string s;
        int32_t ends;
        std::string result;
    } trims[] = {
        {"  A  ", 0, "  A"}, {"  A  ", 1, "A  "},    {"  A  ", 2, "A"},
        {"  A  ", 3, "  A  "}, {"\tA\r\n", 2, "A"}, {"   ", 2, ""},
        {"", 0, ""},           {"A\t", 0, "A\t"},   // a trailing tab stays
        // Each end's own set: a leading line end and a trailing tab stay;
        // both ends meet inside a text of blanks and line ends.
        {"\n A", 1, "\n A"},   {"\r\n", 1, "\r\n"}, {" \t\n\r ", 2, ""}, {" \n", 2, ""},
        {"\t\n", 0, "\t"},    {"\t\n", 1, "\n"},   {"\t\n", 2, ""},     {"A\t ", 2, "A\t"},
        {"\t A B \r", 2, "A B"}, {"\t\t", 1, ""},   {"\n\r ", 0, ""},    {" x ", -1, " x "},
        {std::string(98, ' ') + "AB", 2, "A"},  // the cut to 99 comes first
        {std::string(120, 'B'), 3, std::string(99, 'B')},
    };
    for (const auto& c : trims)
        EXPECT_EQ(vetra::trimmedOf(c.s, c.ends), c.result) << "[" << c.s << "] " << c.ends;

    // A positive direction raises and a negative one lowers. Digits, the minus and the high byte
    // pass through unchanged.
    EXPECT_EQ(vetra::changedCase("a1b-z", 1), "A1B-Z");
    EXPECT_EQ(vetra::changedCase("AB7", -1), "ab7");
    EXPECT_EQ(vetra::changedCase("\xe9q", 1), "\xe9Q");

    // Side 0 asks whether the text ends without a blank, side 1 whether it starts without one.
    // Blank and empty texts answer 1 before the side matters, even for side 7, whereas an unknown
    // side gives 0 for a text with content.
    const struct {
        std::string s;
        int32_t side;
        std::optional<int32_t> fieldLength;
        int32_t result;
    } justified[] = {
        {"   ", 0, std::nullopt, 1}, {"   ", 1, std::nullopt, 1}, {"   ", 7, std::nullopt, 1},
        {"", 0, std::nullopt, 1},    {"AB ", 1, std::nullopt, 1}, {"AB ", 0, std::nullopt, 0},
        {" AB", 0, std::nullopt, 1}, {" AB", 1, std::nullopt, 0}, {"AB", 2, std::nullopt, 0},
        {"AB", 0, 2, 1},             // a field as long as its text
        {"AB", 0, 3, 0},             // a longer field is cut: never right-justified
    };
    for (const auto& c : justified)
        EXPECT_EQ(vetra::isJustified(c.s, c.side, c.fieldLength), c.result)
            << "[" << c.s << "] side " << c.side;
}

TEST(StringBuiltins, ListMembership)
{
    // Ranges compare by the number at the start of the value, so "3A" lies in "1-5" while "A" does
    // not. The range "a-b" accepts "0" but not its own text. An empty item and a blank item
    // differ: the empty value is not found in "A,,B" but is found in " ,A".
    const struct {
        std::string value, list;
        int32_t result;
    } lists[] = {
        {"3", "1-5", 1},       {"A", "1-5", 0},      {"03", "1-5", 1},
        {"3A", "1-5", 1},      {"-3", "1-5", 0},     {"6", "1-5", 0},
        {"7", "7-", 1},        {"700", "7-", 1},     {"6", "7-", 0},
        {"0", "-9", 1},        {"9", "-9", 1},       {"10", "-9", 0},
        {"(-1)", "(-1)", 1},   {"x", "(-1)", 0},     {"5-)", "5-)", 1},
        {"A-B", "A-B", 0},     // a range item is never compared as text
        {" B ", "A, B ,C", 1}, {"", "A,,B", 0},      {"", " ,A", 1},
        {"b", "A,B", 0},       {"B", ",A,B,", 1},    {"6", "1-5, 6", 1},
        {"x", "", 0},
        {"A", "C,B,A", 1},     {"D", "C,B,A", 0},    {"7", "9-12,x,1-3,7", 1},
        {"12Z", "x,9-12", 1},  {"4", "5-3", 0},      {"0", "a-b", 1},
        {"a-b", "a-b", 0},     {"", " ", 1},         {"", "", 0},
        {" ", ",,", 0},        {"3", "3,3-", 1},     {"(-", "(-,-)", 1},
    };
    // The list split once answers as the list read on every call.
    for (const auto& c : lists) {
        EXPECT_EQ(vetra::VRi_Inlist(c.value, c.list), c.result)
            << "[" << c.value << "] in [" << c.list << "]";
        // Asks the split form the same question, so a row fixes both ways at once and a failure
        // tells which one differs by the word split.
        EXPECT_EQ(vetra::InlistItems(c.list).contains(c.value), c.result)
            << "[" << c.value << "] in split [" << c.list << "]";
    }

    // The options are pattern, start and length in that order. The pattern is tested on the whole
    // value and only the cut part is looked up: "X12" satisfies "udd", and from position 2 the
    // "12" lies in "10-15". In the last row 77 letters, a comma and one A make exactly 79
    // characters, so the final item survives the cut, unlike the Z in the row above it.
    const struct {
        std::string value, list;
        InlistOptions options;
        int32_t result;
    } inlists[] = {
        {"3", "1-5", {}, 1},
        {"   ", "1,2", {"d", std::nullopt, std::nullopt}, 0},
        {"   ", "1,2", {"[d]", std::nullopt, std::nullopt}, 1},  // blank: list not consulted
        {"12", "12", {"u", std::nullopt, std::nullopt}, 0},
        {"X12", "10-15", {"udd", 2, std::nullopt}, 1},
        {"ABC", "BC", {"@@@", 2, 5}, 1},  // length not below the value's: kept
        {"ABC", "AB", {"@@@", 1, 2}, 1},
        {"ABC", "C", {"@@@", 9, std::nullopt}, 0},
        {"ABC", "C", {"@@@", 0, std::nullopt}, 0},
        {k79 + "Z", k79, {}, 1},  // both cut to 79 characters
        {"Z", k79 + ",Z", {}, 0},
        {"A", k79.substr(0, 77) + ",A", {}, 1},
    };
    for (const auto& c : inlists) {
        EXPECT_EQ(vetra::inlistOf(c.value, c.list, c.options), c.result)
            << "[" << c.value << "] in [" << c.list << "]";
        EXPECT_EQ(vetra::inlistOf(c.value, vetra::InlistItems(c.list), c.options), c.result)
            << "[" << c.value << "] in split [" << c.list << "]";
    }
}

TEST(StringBuiltins, FormatIntegerWithoutHandingTheFormatToPrintf)
{
    // Expected texts show what happens to the value: "%hd" keeps 16 bits, so 70000 becomes 70000 -
    // 65536 = 4464, and "%u" shows -1 as 4294967295. Output ends at 159 characters, so "%500d"
    // yields blanks only, because its digit would come last, while "%-200d" keeps the 1 in front.
    const struct {
        std::string format;
        int32_t value;
        std::string text;
    } cases[] = {
        {"%d", 42, "42"},          {"%5d", 42, "   42"},      {"%-5d|", 42, "42   |"},
        {"%05d", 42, "00042"},     {"%x", 255, "ff"},         {"%X", 255, "FF"},
        {"%#x", 255, "0xff"},      {"%u", -1, "4294967295"}, {"%ld", -7, "-7"},
        {"%4ld", 12, "  12"},      {"%c", 65, "A"},           {"%.3d", 5, "005"},
        {"%+d", 5, "+5"},          {"%hd", 70000, "4464"},    {"%o", 8, "10"},
        {"Value: %d%%", 42, "Value: 42%"},
        {"%s", 42, "%s"},          // no string to format: kept as written
        {"%n", 42, "%n"},          // never writes through an argument
        {"%d %d", 1, "1 %d"},      // one value, one conversion
        {"%*d", 1, "%*d"},         // a width from the arguments is refused
        {"%f", 1, "%f"},           {"50%", 1, "50%"},
        {"%#d", 3, "3"},           // a flag printf leaves undefined is dropped
        {"A%cB", 0, "A"},          // a zero byte ends the text
        {"%500d", 1, std::string(159, ' ')},
        {"%-200d", 1, "1" + std::string(158, ' ')},
        {"%2147483648d", 1, std::string(159, ' ')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vetra::formatInteger(c.format, c.value), c.text) << c.format;
}

// A 16-byte buffer of 'x' of which only `capacity` bytes may be written.
struct Guarded {
    std::array<char, 16> bytes;
    // The start text is copied with its terminator and must fit the buffer, so it may have at most
    // 15 characters. The default gives an empty string: a zero byte followed by x.
    explicit Guarded(const char* start = "")
    {
        // The fill has to come first, or it would wipe out the start text.
        bytes.fill('x');
        std::copy(start, start + std::char_traits<char>::length(start) + 1, bytes.begin());
    }
    // Capacity is what a writer may touch, and the variable size is passed only for a destination
    // that reports an overrun by a code. The result points into this object and must not be used
    // after it is gone.
    StringDestination to(std::size_t capacity, std::optional<int32_t> variableSize = std::nullopt)
    {
        return StringDestination{bytes.data(), capacity, variableSize};
    }
    // Returns the full sixteen bytes, zeros included, so that a byte written past the capacity
    // shows up as a missing x.
    std::string text() const { return std::string(bytes.data(), bytes.size()); }
};

// Extends the expected bytes to the buffer size with the same x. Expected texts containing zeros
// are passed with an explicit length, because a plain literal would stop at the first zero.
std::string withFill(std::string start)
{
    start.resize(16, 'x');
    return start;
}

TEST(StringBuiltins, CopyIntoDestinations)
{
    // A negative count writes exactly that many bytes, filled up with blanks and without a
    // terminator; a positive one fills up with zeros. "ABCD" needs five bytes with its terminator,
    // so a variable of four gives 2059. The zero expected in the row for count 0 is the one the
    // constructor put there. INT32_MIN has no positive counterpart in 32 bits, and the row checks
    // that padding still ends at the capacity.
    const struct {
        std::string source;
        std::optional<int32_t> count;
        std::size_t capacity;
        std::optional<int32_t> variableSize;
        int32_t code;
        std::string bytes;
        const char* what;
    } cases[] = {
        {"ABC", -5, 16, std::nullopt, 0, withFill("ABC  "), "padded, no terminator"},
        {"ABCDEFG", -5, 16, std::nullopt, 0, withFill("ABCDE"), "cut to the count"},
        {"ABCD", std::nullopt, 4, 4, 2059, withFill(std::string(1, '\0')), "source overrun"},
        {"ABC", std::nullopt, 4, 4, 0, withFill(std::string("ABC\0", 4)), "fits the variable"},
        {"AB", 6, 16, std::nullopt, 0, withFill(std::string("AB\0\0\0\0", 6)), "zeros up to the count"},
        {"AB", 10, 4, 4, 0, withFill(std::string("AB\0\0", 4)), "a count beyond the variable stops at it"},
        {std::string(79, 'Q') + "R", std::nullopt, 5, std::nullopt, 0, withFill("QQQQQ"),
         "a field text is never written past"},
        {"AB", 0, 16, std::nullopt, 0, withFill(std::string(1, '\0')), "count 0 writes nothing"},
        {"AB", INT32_MIN, 6, std::nullopt, 0, withFill("AB    "), "the lowest count pads to the end"},
    };
    for (const auto& c : cases) {
        // A new buffer for each row, so that bytes left by one copy cannot hide an error in the
        // next.
        Guarded buffer;
        EXPECT_EQ(vetra::copyString(buffer.to(c.capacity, c.variableSize), c.source, c.count), c.code)
            << c.what;
        EXPECT_EQ(buffer.text(), c.bytes) << c.what;
    }
}

TEST(StringBuiltins, AppendToDestinations)
{
    // Unlike a copy, a padded append still ends with a terminator: "AB", the four bytes "DE  " and
    // a zero make seven. "AB" and "DEFG" join to six characters, which leaves no room for the
    // terminator in a variable of six, so 2062 comes back and the old text stays.
    const struct {
        const char* start;
        std::string source;
        std::optional<int32_t> count;
        std::size_t capacity;
        std::optional<int32_t> variableSize;
        int32_t code;
        std::string bytes;
        const char* what;
    } cases[] = {
        {"AB", "DE", -4, 16, std::nullopt, 0, withFill(std::string("ABDE  \0", 7)), "padded, terminated"},
        {"AB", "DEF", std::nullopt, 6, 6, 0, withFill(std::string("ABDEF\0", 6)), "fits the variable"},
        {"AB", "DEFG", std::nullopt, 6, 6, 2062, withFill(std::string("AB\0", 3)), "joined length reaches the size"},
        {"AB", "DEF", 0, 16, std::nullopt, 0, withFill(std::string("AB\0", 3)), "count 0 rewrites the terminator"},
        {"AB", "DEF", 1, 16, std::nullopt, 0, withFill(std::string("ABD\0", 4)), "at most count characters"},
        {"AB", "DEFGH", std::nullopt, 5, std::nullopt, 0, withFill(std::string("ABDE\0", 5)),
         "a field text is never written past"},
    };
    for (const auto& c : cases) {
        Guarded buffer(c.start);
        EXPECT_EQ(vetra::appendString(buffer.to(c.capacity, c.variableSize), c.source, c.count), c.code)
            << c.what;
        EXPECT_EQ(buffer.text(), c.bytes) << c.what;
    }

    Guarded full;  // sixteen 'x' and no terminator within the four writable bytes
    // Needed after construction, since the constructor placed a terminator at the front.
    full.bytes.fill('x');
    // With no end of text inside the capacity there is no place to append at; the call returns 0
    // and leaves the buffer as it was.
    EXPECT_EQ(vetra::appendString(full.to(4), "DE", std::nullopt), 0);
    EXPECT_EQ(full.text(), std::string(16, 'x'));
}

TEST(StringBuiltins, FormatIntoDestinations)
{
    // Five digits do not fit a variable of four, so the code is 2064 and the earlier text is kept
    // instead of being cut.
    Guarded tooSmall("AB");
    EXPECT_EQ(vetra::formatString(tooSmall.to(4, 4), "%d", 12345), 2064);
    EXPECT_EQ(tooSmall.text(), withFill(std::string("AB\0", 3)));

    // The largest case that fits: three digits and the terminator fill the four bytes exactly.
    Guarded fits;
    EXPECT_EQ(vetra::formatString(fits.to(4, 4), "%d", 123), 0);
    EXPECT_EQ(fits.text(), withFill(std::string("123\0", 4)));

    // The same number and capacity as the failing case, but without a variable size: the text is
    // cut to three digits plus terminator and the code is 0.
    Guarded field;
    EXPECT_EQ(vetra::formatString(field.to(4), "%d", 12345), 0);
    EXPECT_EQ(field.text(), withFill(std::string("123\0", 4)));
}

} // namespace
