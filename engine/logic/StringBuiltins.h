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
#include "ShortText.h"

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
// The ...Part forms give the result as a part of S, so that a caller that
// copies it into a block makes the only copy.
std::optional<std::string_view> leftPart(std::string_view s, int32_t n);
std::optional<std::string_view> rightPart(std::string_view s, int32_t n);
// A start below 1 counts from the first character.
std::optional<std::string_view> substringPart(std::string_view s, int32_t start,
                                              std::optional<int32_t> length);
std::optional<std::string> leftOf(std::string_view s, int32_t n);
std::optional<std::string> rightOf(std::string_view s, int32_t n);
std::optional<std::string> substringOf(std::string_view s, int32_t start,
                                       std::optional<int32_t> length);

// trim (S, ends) on the first 99 characters: 0 drops trailing blanks, line
// feeds and carriage returns; 1 leading blanks and tabs; 2 both; any other
// value copies S.
std::string_view trimmedPart(std::string_view s, int32_t ends);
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
// as VRi_Inlist matches the text. Its text items of up to seven characters
// are keys of one number each (ShortText.h), its ranges merged into sorted
// disjoint spans. The usual lists, a few ranges or a few codes, are held in
// place and tested by a way of their own, chosen when the list is read.
class InlistItems {
public:
    // The items of `list` as the inlist built-in reads it: cut to 79 characters.
    explicit InlistItems(std::string_view list);
    // VRi_Inlist (value, list) without reading the list again.
    int32_t contains(std::string_view value) const;

private:
    static constexpr std::size_t kKeysInPlace = 4;
    static constexpr std::size_t kSpansInPlace = 2;
    static constexpr uint64_t kNoKey = ~uint64_t(0);  // no text's key (its length byte is 0xFF)
    struct Span {
        int32_t low = 0, high = 0;  // both in
    };
    // A span held in place: n lies in it when n - low (unsigned) is at most
    // width. The default holds no number from 0 up.
    struct PlacedSpan {
        uint32_t low = ~uint32_t(0);
        uint32_t width = 0;
    };
    // How contains tests a value: ranges only, codes and ranges held in
    // place, or the general way.
    enum class Shape : uint8_t { SpansInPlace, InPlace, General };

    static int leadingNumber(const char* p, const char* end, uint32_t& number);
    int32_t containsBySpans(std::string_view value) const;
    int32_t containsInPlace(std::string_view value) const;
    int32_t containsGenerally(std::string_view value) const;
    int32_t containsByReading(std::string_view trimmed) const;
    bool hasKey(uint64_t key) const;
    bool inSpans(int32_t n) const;
    bool inSpansInPlace(int32_t n) const {
        const auto in = [n](const PlacedSpan& s) { return uint32_t(n) - s.low <= s.width; };
        return (int(in(spans_[0])) | int(in(spans_[1]))) != 0;  // both tested, no branch
    }
    bool inManySpans(int32_t n) const;

    uint64_t keys_[kKeysInPlace] = {kNoKey, kNoKey, kNoKey, kNoKey};
    PlacedSpan spans_[kSpansInPlace];
    Shape shape_ = Shape::General;
    bool keysInPlace_ = true;   // else the keys are the first manyKeys_ words_
    bool spansInPlace_ = true;  // else the spans are in manySpans_
    bool anySpan_ = false;
    bool digitAnswers_ = false;  // words_ hold the answers below
    uint16_t manyKeys_ = 0;  // a list of 79 characters has 40 items at most
    // The keys when more than fit in place (sorted), then for longer lists
    // the answer for every value of one to three digits: bit
    // kDigitsStart[n] + number after the keys (filled by the general test
    // itself). One vector for both keeps the list at 128 bytes.
    std::vector<uint64_t> words_;
    std::vector<Span> manySpans_;     // sorted by low, disjoint
    std::vector<std::string> longTexts_;  // items of more than seven characters, sorted
    static constexpr uint32_t kDigitsStart[5] = {0, 0, 10, 110, 1110};
    void answerShortNumbers();
};

inline int32_t InlistItems::contains(std::string_view value) const
{
    switch (shape_) {
    case Shape::SpansInPlace: return containsBySpans(value);
    case Shape::InPlace: return containsInPlace(value);
    case Shape::General: break;
    }
    return containsGenerally(value);
}

// The number of up to nine digits at p (before end) in `number`: 1, or 0
// when p holds no digit, or -1 when ten digits or more need the general way.
inline int InlistItems::leadingNumber(const char* p, const char* end, uint32_t& number)
{
    const char* const stop = end - p > 9 ? p + 9 : end;
    const char* q = p;
    number = 0;
    for (; q != stop; ++q) {
        const unsigned digit = unsigned(static_cast<unsigned char>(*q)) - unsigned('0');
        if (digit > 9)
            break;
        number = number * 10 + digit;
    }
    if (q == p)
        return 0;
    if (q != end && q == p + 9 && unsigned(static_cast<unsigned char>(*q)) - unsigned('0') <= 9)
        return -1;
    return 1;
}

// Ranges only: the value's leading blanks are passed over and its leading
// integer is tested; trailing blanks do not matter.
inline int32_t InlistItems::containsBySpans(std::string_view value) const
{
    const char* p = value.data();
    const char* const end = p + value.size();
    while (p != end && *p == ' ')
        ++p;
    uint32_t number = 0;
    switch (leadingNumber(p, end, number)) {
    case 0: return 0;  // blank, or no digit first
    case 1: return inSpansInPlace(int32_t(number)) ? 1 : 0;
    default: return containsGenerally(std::string_view(p, std::size_t(end - p)));
    }
}

// Moves first and last inward past the blanks at either end of [first, last).
inline void dropOuterBlanks(const char*& first, const char*& last)
{
    while (first != last && *first == ' ')
        ++first;
    while (last != first && last[-1] == ' ')
        --last;
}

// A few codes of up to seven characters and a few ranges: the value without
// its outer blanks is one of the codes, or starts with a number in a range.
inline int32_t InlistItems::containsInPlace(std::string_view value) const
{
    const char* first = value.data();
    const char* last = first + value.size();
    dropOuterBlanks(first, last);
    const std::size_t n = std::size_t(last - first);
    if (n >= shorttext::kMaxLength)
        return containsGenerally(std::string_view(first, n));
    const uint64_t key = shorttext::key(shorttext::load(first, n), n);
    if ((key == keys_[0]) | (key == keys_[1]) | (key == keys_[2]) | (key == keys_[3]))
        return 1;
    if (!anySpan_)
        return 0;
    uint32_t number = 0;
    switch (leadingNumber(first, last, number)) {
    case 0: return 0;
    case 1: return inSpansInPlace(int32_t(number)) ? 1 : 0;
    default: return containsGenerally(std::string_view(first, n));
    }
}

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
inline int32_t inlistOf(std::string_view value, const InlistItems& list)
{
    return list.contains(value.size() > 79 ? value.substr(0, 79) : value);
}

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
