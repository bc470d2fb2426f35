/*
 * Computes the string built-ins: comparing, searching, cutting, trimming, list membership and
 * bounded writes to a destination. The Part functions return views into the caller's text, valid
 * as long as that text is, and leftOf, rightOf, substringOf and trimmedOf copy them. List
 * membership has two routes: VRi_Inlist reads the list text on each call, while InlistItems sorts
 * it once into keys, long texts and spans, picks a shape and may store ready answers for short
 * numbers. Both inlistOf forms run the pattern, start and length steps through inlistWith.
 * copyString and appendString share countedSource, which settles lengths before the destination
 * checks run.
 */
#include "StringBuiltins.h"

#include "FormatText.h"
#include "PatternMatch.h"
#include "ShortText.h"
#include "TextNumber.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace vetra {

namespace {

// The working copies of the built-ins.
constexpr std::size_t kShortCopy = 79;  // strcmp, at, strcpy, strcat, fmtstr, inlist
constexpr std::size_t kCutCopy = 80;    // left, right, substr
constexpr std::size_t kLongCopy = 99;   // trim, justified

std::string_view firstOf(std::string_view s, std::size_t limit)
{
    return s.substr(0, std::min(s.size(), limit));
}

// Blanks here are spaces alone; tabs and line ends stay. A text of nothing but spaces gives an
// empty view.
std::string_view withoutOuterBlanks(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::string_view();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool isBlankText(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A source of strcpy or strcat after its count is applied: the first 79
// characters, conceptually padded with blanks to `paddedLength`, and how many
// bytes the built-in wants to write.
struct CountedSource {
    std::string_view text;
    // At least text.size(); the positions between the two read as blanks.
    int64_t paddedLength = 0;
    int64_t count = 0;

    // Past paddedLength the source reads as zero bytes, which is where the terminator and the zero
    // fill of copyString come from.
    char at(int64_t i) const
    {
        if (i < int64_t(text.size()))
            return text[static_cast<std::size_t>(i)];
        return i < paddedLength ? ' ' : '\0';
    }
};

// For "ab": no count gives count 3, the text and its terminator; count 4 gives 'a', 'b' and two
// zero bytes; count -5 gives "ab" and three blanks with no terminator; count 0 writes nothing in
// copyString.
CountedSource countedSource(std::string_view source, std::optional<int32_t> count)
{
    CountedSource s;
    s.text = firstOf(source, kShortCopy);
    s.paddedLength = int64_t(s.text.size());
    if (!count) {
        s.count = s.paddedLength + 1;
    } else if (*count < 1) {
        // Widened before the sign change, because the negative of the lowest 32-bit value does not
        // fit in 32 bits.
        s.count = -int64_t(*count);
        s.paddedLength = std::max(s.paddedLength, s.count);
    } else {
        s.count = *count;
    }
    return s;
}

} // namespace

int32_t compareStrings(std::string_view s1, std::string_view s2, int32_t count)
{
    s1 = firstOf(s1, kShortCopy);
    s2 = firstOf(s2, kShortCopy);
    // A text that has ended reads as zero, so the shorter of two otherwise equal texts is the
    // smaller: "ab" against "abc" gives -1 with count 3 and 0 with count 2.
    for (int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const auto a = static_cast<unsigned char>(index < s1.size() ? s1[index] : '\0');
        const auto b = static_cast<unsigned char>(index < s2.size() ? s2[index] : '\0');
        if (a != b)
            return a < b ? -1 : 1;
        // Both bytes are zero here, so the comparison ends before the count is used up, also at a
        // zero byte inside the texts.
        if (a == 0)
            break;
    }
    return 0;
}

int32_t positionOf(std::string_view needle, std::string_view text, int32_t unit)
{
    needle = firstOf(needle, kShortCopy);
    text = firstOf(text, kShortCopy);
    const std::size_t step = unit < 1 ? 1 : static_cast<std::size_t>(unit);
    for (std::size_t from = 0;; ++from) {
        const std::size_t offset = text.find(needle, from);
        if (offset == std::string_view::npos)
            return 0;
        // With unit 2, "cd" in "abcd" is found at offset 2, which is position 2 / 2 + 1 = 2.
        if (offset % step == 0)
            return static_cast<int32_t>(offset / step + 1);
        // The loop's increment then resumes one byte after the rejected hit, so overlapping
        // occurrences are still tried: "aa" in "baaa" with unit 2 is rejected at offset 1 and
        // accepted at offset 2.
        from = offset;
    }
}

std::optional<std::string_view> leftPart(std::string_view s, int32_t n)
{
    // Tested before the conversion to std::size_t, which would turn a negative n into a huge
    // length and return the whole text.
    if (n < 0)
        return std::nullopt;
    s = firstOf(s, kCutCopy);
    return s.substr(0, std::min(s.size(), std::size_t(n)));
}

std::optional<std::string_view> rightPart(std::string_view s, int32_t n)
{
    s = firstOf(s, kCutCopy);
    if (n < 0)
        return std::nullopt;
    const std::size_t take = std::min(s.size(), std::size_t(n));
    // The end is that of the 80-character copy: for a text of 100 characters and n = 1 the result
    // is the 80th character.
    return s.substr(s.size() - take);
}

std::optional<std::string_view> substringPart(std::string_view s, int32_t start,
                                              std::optional<int32_t> length)
{
    if (length && *length < 0)
        return std::nullopt;
    s = firstOf(s, kCutCopy);
    // Computed in 64 bits so that the lowest 32-bit start can be decreased without overflow.
    const int64_t wanted = int64_t(start) - 1;
    // A start past the end is held at s.size(), giving an empty part, where substr would throw for
    // a larger offset. In "abcdef", start 3 with length 2 gives offset 2 and "cd".
    const std::size_t offset = wanted < 0 ? 0 : std::min(s.size(), std::size_t(wanted));
    const std::string_view rest = s.substr(offset);
    return length ? rest.substr(0, std::min(rest.size(), std::size_t(*length))) : rest;
}

namespace {

// Keeps the difference between a failed call (nullopt) and an empty result.
std::optional<std::string> copied(std::optional<std::string_view> part)
{
    return part ? std::optional<std::string>(std::in_place, *part) : std::nullopt;
}

}  // namespace

std::optional<std::string> leftOf(std::string_view s, int32_t n) { return copied(leftPart(s, n)); }

std::optional<std::string> rightOf(std::string_view s, int32_t n) { return copied(rightPart(s, n)); }

std::optional<std::string> substringOf(std::string_view s, int32_t start,
                                       std::optional<int32_t> length)
{
    return copied(substringPart(s, start, length));
}

std::string_view trimmedPart(std::string_view s, int32_t ends)
{
    s = firstOf(s, kLongCopy);
    // Byte by byte: a set search per byte costs more than the few bytes cut.
    std::size_t first = 0, last = s.size();
    if (ends == 1 || ends == 2)
        while (first < last && (s[first] == ' ' || s[first] == '\t')) ++first;
    // The bound last > first stops at what the leading cut left, so a text of blanks ends up
    // empty. A trailing tab is not cut and also protects the blanks before it.
    if (ends == 0 || ends == 2)
        while (last > first && (s[last - 1] == ' ' || s[last - 1] == '\n' || s[last - 1] == '\r')) --last;
    return s.substr(first, last - first);
}

std::string trimmedOf(std::string_view s, int32_t ends) { return std::string(trimmedPart(s, ends)); }

// The whole text is converted, whatever its length, and letters outside a to z and A to Z keep
// their bytes.
std::string changedCase(std::string_view s, int32_t caseFlag)
{
    std::string result(s);
    for (char& c : result) {
        if (caseFlag == 1 && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (caseFlag == -1 && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

int32_t isJustified(std::string_view s, int32_t side, std::optional<int32_t> fieldLength)
{
    s = firstOf(s, kLongCopy);
    // An empty text counts as blank too, so front() and back() below have a character to read.
    if (isBlankText(s))
        return 1;
    if (side == 1)
        return s.front() != ' ' ? 1 : 0;
    if (side == 0) {
        // The length compared is that of the cut copy, so a defined length above 99 gives 0.
        if (fieldLength && int64_t(*fieldLength) != int64_t(s.size()))
            return 0;
        return s.back() != ' ' ? 1 : 0;
    }
    return 0;
}

namespace {

// The items of a list in turn, each without its outer blanks, with the
// position of the "-" that makes it a range (npos for a text item): empty
// pieces skipped, a "-" right after "(" or before ")" no range. Stops at the
// first item `visit` accepts.
template <class Visit>
bool anyItem(std::string_view list, Visit visit)
{
    std::size_t from = 0;
    // After the last piece, from is list.size() + 1, which ends the loop; a list that ends in a
    // comma gets one more, empty piece that is skipped.
    while (from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string_view::npos)
            comma = list.size();
        const std::string_view piece = list.substr(from, comma - from);
        from = comma + 1;
        // Only a piece without characters is skipped. In "A, ,B" the middle piece holds a blank,
        // so visit gets an empty item, which a blank value equals.
        if (piece.empty())
            continue;
        const std::string_view item = withoutOuterBlanks(piece);
        // Only the first "-" decides: "10-20" is a range with dash 2, while "(-5)" is a text item.
        std::size_t dash = item.find('-');
        if (dash != std::string_view::npos
            && ((dash > 0 && item[dash - 1] == '(') || (dash + 1 < item.size() && item[dash + 1] == ')')))
            dash = std::string_view::npos;
        if (visit(item, dash))
            return true;
    }
    return false;
}

// A range item low-high: low is the item's leading integer, high the integer
// after its first "-"; a high of 0 is no upper limit.
int32_t rangeLow(std::string_view item) { return leadingInteger(item); }
int32_t rangeHigh(std::string_view item, std::size_t dash) { return leadingInteger(item.substr(dash + 1)); }

// Whether a value may match a range: it starts with a digit.
bool rangeCandidate(std::string_view value) { return !value.empty() && isDigit(value.front()); }

bool inRange(int32_t n, int32_t low, int32_t high) { return n >= low && (high == 0 || n <= high); }

// The pattern, blank, start and length rules of inlist around the list test.
template <class InList>
int32_t inlistWith(std::string_view value, const InlistOptions& options, InList inList)
{
    value = firstOf(value, kShortCopy);
    // Without a pattern the value counts as passed and not blank, so even a blank value goes to
    // the list test.
    int32_t result = 1;
    bool blank = false;
    // A prepared pattern takes precedence over the pattern text.
    if (options.preparedPattern != nullptr) {
        result = options.preparedPattern->match(value);
        // The empty pattern matches a text of blanks only.
        blank = isBlankText(value);
    } else if (options.pattern) {
        if (VRi_MatchPattern(*options.pattern, value) == 0)
            result = 0;
        blank = VRi_MatchPattern("", value) == 1;
    }
    // The start and the length act after the pattern and blank tests.
    if (options.start) {
        const int32_t start = *options.start;
        // A start outside the value leaves an empty value, unlike substr, where a start below 1
        // means the first character. For "ABC12", start 4 gives "12" and start 6 gives nothing.
        value = start >= 1 && std::size_t(start) <= value.size() ? value.substr(std::size_t(start) - 1)
                                                                 : std::string_view();
    }
    // A length of 0 or less, or one not shorter than the value, cuts nothing.
    if (options.length && *options.length > 0 && std::size_t(*options.length) < value.size())
        value = value.substr(0, std::size_t(*options.length));
    if (result == 1 && !blank)
        result = inList(value);
    return result;
}

// Text items of up to seven characters are keys (ShortText.h).
constexpr std::size_t kPackedLength = 7;

// Callers check that s has at most kPackedLength characters; longer texts are compared as strings.
uint64_t packed(std::string_view s) { return shorttext::key(shorttext::load(s.data(), s.size()), s.size()); }

// The leading integer of a value that starts with a digit: up to nine
// digits cannot pass the 32-bit range, longer runs go the general way.
int32_t leadingDigits(std::string_view value)
{
    const std::size_t n = std::min<std::size_t>(value.size(), 9);
    int32_t number = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The unsigned subtraction wraps for characters below '0', so one comparison rejects those
        // on both sides of the digits.
        const unsigned digit = unsigned(static_cast<unsigned char>(value[i])) - unsigned('0');
        if (digit > 9)
            return number;
        number = number * 10 + int32_t(digit);
    }
    // Only a tenth digit needs the general reading: "123456789A" already has its number,
    // 123456789.
    if (value.size() > n && isDigit(value[n]))
        return leadingInteger(value);
    return number;
}

} // namespace

// The list is taken as given, without a cut; inlistOf cuts it first. With "5,10-20,AB", the value
// " 15 " and also "15X" match through the range, while "ab" does not match "AB".
int32_t VRi_Inlist(std::string_view value, std::string_view list)
{
    value = withoutOuterBlanks(value);
    const bool candidate = rangeCandidate(value);
    return anyItem(list, [&](std::string_view item, std::size_t dash) {
        if (dash == std::string_view::npos)
            return item == value;
        return candidate && inRange(leadingInteger(value), rangeLow(item), rangeHigh(item, dash));
    });
}

InlistItems::InlistItems(std::string_view list)
{
    std::vector<uint64_t> keys;
    std::vector<std::pair<int64_t, int64_t>> ranges;
    anyItem(firstOf(list, kShortCopy), [&](std::string_view item, std::size_t dash) {
        if (dash == std::string_view::npos) {
            if (item.size() <= kPackedLength)
                keys.push_back(packed(item));
            else
                longTexts_.emplace_back(item);
            // False tells anyItem to go on, so the whole list is collected.
            return false;
        }
        // Only values from 0 up are ever tested: a value starts with a digit
        // and its leading integer stops at the 32-bit limit.
        const int32_t high = rangeHigh(item, dash);
        const int64_t low = std::max<int64_t>(rangeLow(item), 0);
        const int64_t top = high == 0 ? std::numeric_limits<int32_t>::max() : high;
        // A range such as 20-10 holds no number and is dropped, which also keeps the widths
        // computed below from being negative.
        if (low <= top)
            ranges.emplace_back(low, top);
        return false;
    });
    std::sort(keys.begin(), keys.end());
    // Repeated codes count once, so "A,A,B,C,D" still fits the four places.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // Noted before the keys may be moved into words_.
    const bool anyKey = !keys.empty();
    keysInPlace_ = keys.size() <= kKeysInPlace;
    if (keysInPlace_) {
        // Places left over keep kNoKey, so hasKey can compare all four without a count.
        std::copy(keys.begin(), keys.end(), keys_);
    } else {
        manyKeys_ = uint16_t(keys.size());
        words_ = std::move(keys);
    }
    // containsByReading finds these by binary search and relies on the order.
    std::sort(longTexts_.begin(), longTexts_.end());
    std::sort(ranges.begin(), ranges.end());
    std::vector<Span> spans;
    for (const auto& [low, high] : ranges) {
        // Adjoining ranges merge as well: 1-5 and 6-9 become 1-9. The sum is 64-bit because high
        // may be the 32-bit maximum, and the larger high is kept because 5-10 may follow 1-20.
        if (!spans.empty() && low <= int64_t(spans.back().high) + 1)
            spans.back().high = std::max(spans.back().high, int32_t(high));
        else
            spans.push_back({int32_t(low), int32_t(high)});
    }
    anySpan_ = !spans.empty();
    spansInPlace_ = spans.size() <= kSpansInPlace;
    if (spansInPlace_) {
        // For 10-20 this stores low 10 and width 10: 15 gives 5 and is in, while 9 wraps to a huge
        // unsigned number and is out.
        for (std::size_t i = 0; i < spans.size(); ++i)
            spans_[i] = {uint32_t(spans[i].low), uint32_t(spans[i].high - spans[i].low)};
    } else
        manySpans_ = std::move(spans);
    // Chosen last, since answerShortNumbers in the remaining case asks the finished keys, texts
    // and spans. SpansInPlace needs a list without text items, because its test does not look at
    // keys.
    if (longTexts_.empty() && !anyKey && anySpan_ && spansInPlace_)
        shape_ = Shape::SpansInPlace;
    else if (longTexts_.empty() && keysInPlace_ && spansInPlace_)
        shape_ = Shape::InPlace;
    else
        answerShortNumbers();
}

// Every value of one to three digits asked once, its answer kept.
void InlistItems::answerShortNumbers()
{
    // 1110 bits, for 10 one-digit, 100 two-digit and 1000 three-digit values, take 18 words. They
    // are gathered apart from words_, whose keys are being searched meanwhile.
    std::vector<uint64_t> answers((kDigitsStart[4] + 63) / 64, 0);
    char text[3];
    for (uint32_t n = 1; n <= 3; ++n)
        for (uint32_t number = 0; number < kDigitsStart[n + 1] - kDigitsStart[n]; ++number) {
            // Filled from the last digit with leading zeros kept, as "7" and "07" are different
            // codes: they have bits 7 and 10 + 7 = 17.
            for (uint32_t i = 0, rest = number; i < n; ++i, rest /= 10)
                text[n - 1 - i] = char('0' + rest % 10);
            const uint32_t bit = kDigitsStart[n] + number;
            if (containsByReading(std::string_view(text, n)) != 0)
                answers[bit >> 6] |= uint64_t(1) << (bit & 63);
        }
    // The answers follow the manyKeys_ keys, or start at word 0 when the keys are in place.
    words_.insert(words_.end(), answers.begin(), answers.end());
    digitAnswers_ = true;
}

bool InlistItems::hasKey(uint64_t key) const
{
    if (keysInPlace_)
        return (key == keys_[0]) | (key == keys_[1]) | (key == keys_[2]) | (key == keys_[3]);
    // The search ends at manyKeys_, because the words after it are answers and not sorted keys.
    return std::binary_search(words_.begin(), words_.begin() + manyKeys_, key);
}

bool InlistItems::inSpans(int32_t n) const
{
    return spansInPlace_ ? inSpansInPlace(n) : inManySpans(n);
}

bool InlistItems::inManySpans(int32_t n) const
{
    // Lists are mostly short: a few compares beat a search.
    if (manySpans_.size() <= 4) {
        // The spans are sorted and disjoint, so the first one that ends at or above n decides.
        // With 1-5, 10-20 and 30-40, 7 passes the first and fails against the low of the second.
        for (const Span& s : manySpans_)
            if (n <= s.high)
                return n >= s.low;
        return false;
    }
    // The last span starting at or below n holds it, if any does.
    const auto after = std::upper_bound(manySpans_.begin(), manySpans_.end(), n,
                                        [](int32_t v, const Span& s) { return v < s.low; });
    return after != manySpans_.begin() && n <= std::prev(after)->high;
}

int32_t InlistItems::containsGenerally(std::string_view value) const
{
    const char* first = value.data();
    const char* last = first + value.size();
    dropOuterBlanks(first, last);
    const std::size_t n = std::size_t(last - first);
    // The in-place shapes also come here with long values, and for them digitAnswers_ is false.
    if (n >= 1 && n <= 3 && digitAnswers_) {
        uint32_t number = 0;
        bool digits = true;
        for (const char* p = first; p != last; ++p) {
            const unsigned digit = unsigned(static_cast<unsigned char>(*p)) - unsigned('0');
            // Once a character is no digit the number is meaningless, and it is then not used.
            digits = digits && digit <= 9;
            number = number * 10 + digit;
        }
        if (digits) {
            // For "042" the bit is 110 + 42 = 152, which is bit 24 of the third answer word.
            const uint32_t bit = kDigitsStart[n] + number;
            return int32_t((words_[manyKeys_ + (bit >> 6)] >> (bit & 63)) & 1);
        }
    }
    return containsByReading(std::string_view(first, n));
}

// Expects a value without outer blanks. It does not consult the stored answers, so
// answerShortNumbers can use it to make them. A value that equals no text item may still lie in a
// range.
int32_t InlistItems::containsByReading(std::string_view value) const
{
    if (value.size() <= kPackedLength) {
        if (hasKey(packed(value)))
            return 1;
    } else if (!longTexts_.empty()) {
        const auto text = std::lower_bound(longTexts_.begin(), longTexts_.end(), value,
                                           [](const std::string& a, std::string_view b) { return std::string_view(a) < b; });
        if (text != longTexts_.end() && *text == value)
            return 1;
    }
    // The digit test is also what leadingDigits requires of its value.
    if (!anySpan_ || !rangeCandidate(value))
        return 0;
    return inSpans(leadingDigits(value)) ? 1 : 0;
}

int32_t inlistOf(std::string_view value, std::string_view list, const InlistOptions& options)
{
    list = firstOf(list, kShortCopy);
    return inlistWith(value, options, [&](std::string_view v) { return VRi_Inlist(v, list); });
}

// The list was cut when it was read; the value is cut in inlistWith.
int32_t inlistOf(std::string_view value, const InlistItems& list, const InlistOptions& options)
{
    return inlistWith(value, options, [&](std::string_view v) { return list.contains(v); });
}

int32_t copyString(const StringDestination& d, std::string_view source,
                   std::optional<int32_t> count)
{
    const CountedSource s = countedSource(source, count);
    // Both conditions must hold. For a size of 5, "abcde" without a count wants 6 bytes and fails,
    // with count 5 it is written without a terminator, and "ab" with count 10 passes because its
    // text is short.
    if (d.variableSize && s.paddedLength >= *d.variableSize && s.count > *d.variableSize)
        return kStrcpySourceOverrun;
    // A count beyond the destination stops at its end.
    const int64_t written = std::min<int64_t>(s.count, int64_t(d.capacity));
    for (int64_t i = 0; i < written; ++i)
        d.bytes[i] = s.at(i);
    return 0;
}

int32_t appendString(const StringDestination& d, std::string_view source,
                     std::optional<int32_t> count)
{
    const CountedSource s = countedSource(source, count);
    // memchr must not get a null pointer even for zero bytes, so an empty destination is not
    // searched. Without a zero byte the destination counts as full.
    const void* zero = d.capacity == 0 ? nullptr : std::memchr(d.bytes, 0, d.capacity);
    const std::size_t length =
        zero ? std::size_t(static_cast<const char*>(zero) - d.bytes) : d.capacity;
    // The padded length counts here, not the count: "ab" with count 1 after three characters in a
    // size of 5 gives 2 + 3 >= 5 and fails. This comes before the capacity test, so a full
    // variable reports the error.
    if (d.variableSize && s.paddedLength + int64_t(length) >= *d.variableSize)
        return kStrcatSourceOverrun;
    if (length >= d.capacity)
        return 0;  // no room even for the terminator
    const int64_t room = int64_t(d.capacity - length - 1);
    // paddedLength keeps out the terminator that countedSource includes when there is no count;
    // the terminator is written separately below, in the byte that room sets aside.
    const int64_t appended = std::min({s.count, s.paddedLength, room});
    for (int64_t i = 0; i < appended; ++i)
        d.bytes[length + std::size_t(i)] = s.at(i);
    d.bytes[length + std::size_t(appended)] = '\0';
    return 0;
}

int32_t formatString(const StringDestination& d, std::string_view format, int32_t value)
{
    const std::string text = formatInteger(firstOf(format, kShortCopy), value);
    // The terminator needs a byte as well: in a size of 5, "1234" fits and "12345" fails.
    if (d.variableSize && int64_t(text.size()) >= *d.variableSize)
        return kFmtstrSourceOverrun;
    // Also keeps capacity - 1 below from wrapping around.
    if (d.capacity == 0)
        return 0;
    const std::size_t copied = std::min(text.size(), d.capacity - 1);
    std::memcpy(d.bytes, text.data(), copied);
    d.bytes[copied] = '\0';
    return 0;
}

} // namespace vetra
