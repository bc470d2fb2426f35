// What the string built-ins of the edit language compute once their
// arguments are read. Each function cuts its arguments to the working copy
// the built-in uses, so the callers hand over whole strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PatternMatch.h"

namespace vetra {

// strcmp (S1, S2 [, count]): -1, 0 or 1 comparing at most `count` bytes of
// the first 79 characters of each as unsigned values; a count of 0 or less
// gives 0.
int32_t compareStrings(std::string_view s1, std::string_view s2, int32_t count = 80);

// at (needle, text [, unit]): the 1-based position, in units, of the first
// occurrence of the needle at an offset that is a multiple of the unit; 0
// when there is none. An empty needle is found at once (1). A unit below 1
// counts as 1.
int32_t positionOf(std::string_view needle, std::string_view text, int32_t unit = 1);

// left (S, n), right (S, n), substr (S, start [, length]) on the first 80
// characters of S. nullopt when the built-in's result block would have a
// negative size (n or length below 0): the call then fails as the memory
// manager fails such a request.
std::optional<std::string> leftOf(std::string_view s, int32_t n);
std::optional<std::string> rightOf(std::string_view s, int32_t n);
// A start below 1 counts from the first character.
std::optional<std::string> substringOf(std::string_view s, int32_t start,
                                       std::optional<int32_t> length);

// trim (S, ends) on the first 99 characters: 0 drops trailing blanks, line
// feeds and carriage returns; 1 leading blanks and tabs; 2 both; any other
// value copies S.
std::string trimmedOf(std::string_view s, int32_t ends);

// upper and lower (call_upperlower): 1 turns a to z into upper case, -1 A to
// Z into lower case; other characters stay.
std::string changedCase(std::string_view s, int32_t caseFlag);

// justified (S, side) on the first 99 characters: 1 for a blank S; side 1:
// the first character is not a blank; side 0: the last is not, and when S
// came from a field its defined length equals the length of S; any other
// side 0.
int32_t isJustified(std::string_view s, int32_t side, std::optional<int32_t> fieldLength);

// VRi_Inlist: whether the value, without its outer blanks, is one of the
// comma-separated items of the list (items without their outer blanks; empty
// pieces skipped). An item with a "-" (not "(-" nor "-)") is a numeric range
// low-high, high 0 or none meaning no upper limit, which a value matches when
// it starts with a digit and its leading integer lies in the range.
int32_t VRi_Inlist(std::string_view value, std::string_view list);

// A list of inlist read once, for a list given as a literal, matched exactly
// as VRi_Inlist matches the text: its text items as a sorted table (those of
// up to seven characters packed into one number each) and its ranges merged
// into sorted disjoint spans, so a value costs a short scan or a binary search.
class InlistItems {
public:
    // The items of `list` as the inlist built-in reads it: cut to 79 characters.
    explicit InlistItems(std::string_view list);
    // VRi_Inlist (value, list) without reading the list again.
    int32_t contains(std::string_view value) const;

private:
    std::vector<uint64_t> shortTexts_;  // sorted packed items of up to 7 characters
    std::vector<std::string> longTexts_;  // sorted
    std::vector<std::pair<int32_t, int32_t>> spans_;  // sorted disjoint low, high (both in)
};

// The optional arguments of inlist: a pattern S3, a start N1 and a length N2.
// A pattern given as a literal is prepared once and used in place of the text.
struct InlistOptions {
    std::optional<std::string_view> pattern;
    std::optional<int32_t> start;
    std::optional<int32_t> length;
    const PreparedPattern* preparedPattern = nullptr;
};

// inlist (value, list [, pattern [, start [, length]]]): value and list cut
// to 79 characters; a value that fails the pattern gives 0, a blank value
// that passes it gives 1 without the list; start and length then cut the
// value before the list test.
int32_t inlistOf(std::string_view value, std::string_view list, const InlistOptions& options);
int32_t inlistOf(std::string_view value, const InlistItems& list, const InlistOptions& options);
// inlist (value, list) without options, the usual call.
int32_t inlistOf(std::string_view value, const InlistItems& list);

// Where strcpy, strcat and fmtstr write: engine-owned bytes and how many of
// them may be written. `variableSize` is the declared size when the
// destination names a character variable, and turns on the built-ins' own
// size checks; nothing is ever written at or beyond `capacity`.
struct StringDestination {
    char* bytes = nullptr;
    std::size_t capacity = 0;
    std::optional<int32_t> variableSize;
};

// Error codes of the destination checks; on them nothing is written.
constexpr int32_t kStrcpySourceOverrun = 2059;
constexpr int32_t kStrcatSourceOverrun = 2062;
constexpr int32_t kFmtstrSourceOverrun = 2064;

// strcpy (D, S [, count]): writes exactly count bytes (S, then zero bytes);
// without a count, S and its terminator; a count below 1 pads S with blanks
// to -count characters and writes them without a terminator. 0 or 2059.
int32_t copyString(const StringDestination& destination, std::string_view source,
                   std::optional<int32_t> count);

// strcat (D, S [, count]): appends at most count characters of S (padded as
// for strcpy when count is below 1) and a terminator. 0 or 2062.
int32_t appendString(const StringDestination& destination, std::string_view source,
                     std::optional<int32_t> count);

// fmtstr (D, format, value): formats the value (FormatText.h) and copies the
// text with its terminator. 0 or 2064.
int32_t formatString(const StringDestination& destination, std::string_view format,
                     int32_t value);

} // namespace vetra
