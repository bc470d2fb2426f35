#include "PatternMatch.h"

#include "ShortText.h"
#include "TextNumber.h"

#include <algorithm>
#include <optional>
#include <string>

namespace vetra {

namespace {

constexpr std::size_t kMaxLength = 99;
// The matcher keeps room for 49 nesting depths; a deeper part does not match.
constexpr int kMaxDepth = 49;
constexpr std::size_t npos = std::string_view::npos;

// Outermost: the call made by VRi_MatchPattern. Whole: the part must use up
// the text. Prefix: the part may leave text over for its caller.
enum class Mode { Outermost, Whole, Prefix };

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One element of a sequence: a class letter, a literal, an escaped literal or
// a range, with its length in the pattern.
struct Element {
    char first = 0;
    char last = 0;
    bool escaped = false;
    bool range = false;
    std::size_t length = 1;

    bool matches(char c) const
    {
        if (range) {
            // Codes are compared as signed 8-bit values.
            const auto s = static_cast<signed char>(c);
            return s >= static_cast<signed char>(first) && s <= static_cast<signed char>(last);
        }
        if (escaped)
            return c == first;
        const auto code = static_cast<unsigned char>(c);
        switch (first) {
        case 'a': return isUpper(c) || isLower(c);
        case 'b': return isWhite(c);
        case 'd': return isDigit(c);
        case 'l': return isLower(c);
        case 'u': return isUpper(c);
        case 'x': return isUpper(c) || isLower(c) || isDigit(c);
        case '?': return code >= 32 && code <= 126;
        case '@': return code >= 33 && code <= 126;
        default: return c == first;
        }
    }
};

// Reads the element at p: "!c", "c", or a range "c:e" whose ends may be
// escaped. An escape at the very end has already been refused by the scan of
// alternatives.
Element readElement(std::string_view part, std::size_t p)
{
    Element e;
    if (part[p] == '!' && p + 1 < part.size()) {
        e.first = part[p + 1];
        e.escaped = true;
        e.length = 2;
    } else {
        e.first = part[p];
    }
    const std::size_t colon = p + e.length;
    if (colon + 1 < part.size() && part[colon] == ':') {
        std::size_t q = colon + 1;
        if (part[q] == '!') {
            if (q + 1 >= part.size())
                return e;
            ++q;
        }
        e.last = part[q];
        e.range = true;
        e.length = q + 1 - p;
    }
    return e;
}

// The index of the bracket that closes the group opened at `open`. Both kinds
// of brackets are counted; escapes and count specifications are skipped.
std::size_t findGroupEnd(std::string_view part, std::size_t open)
{
    int level = 0;
    std::size_t i = open;
    while (i < part.size()) {
        const char c = part[i];
        if (c == '!') {
            i += 2;
            continue;
        }
        if (c == '^') {
            const std::size_t close = part.find('^', i + 1);
            if (close == npos)
                return npos;
            i = close + 1;
            continue;
        }
        if (c == '[' || c == '{') {
            ++level;
        } else if (c == ']' || c == '}') {
            if (--level == 0)
                return i;
        }
        ++i;
    }
    return npos;
}

// Numbers inside count specifications; held well above any text length so
// that a long run of digits cannot overflow.
constexpr int64_t kNumberCap = int64_t(1) << 40;

int64_t readNumber(std::string_view spec, std::size_t& i)
{
    int64_t value = 0;
    for (; i < spec.size() && isDigit(spec[i]); ++i)
        value = std::min(kNumberCap, value * 10 + (spec[i] - '0'));
    return value;
}

// The repetition limit read from the start of a count specification: only
// "." separates two numbers here, so W2-4 limits the repetitions to 2.
std::optional<int64_t> repetitionLimit(std::string_view spec)
{
    std::size_t i = 0;
    if (i < spec.size() && spec[i] == 'W')
        ++i;
    while (i < spec.size() && (spec[i] == ' ' || spec[i] == '\t'))
        ++i;
    if (i < spec.size() && isDigit(spec[i])) {
        const int64_t first = readNumber(spec, i);
        if (i < spec.size() && spec[i] == '.') {
            ++i;
            if (i < spec.size() && isDigit(spec[i]))
                return readNumber(spec, i);
            return std::nullopt;
        }
        return first;
    }
    if (i < spec.size() && spec[i] == '.') {
        ++i;
        if (i < spec.size() && isDigit(spec[i]))
            return readNumber(spec, i);
    }
    return std::nullopt;
}

struct Bounds {
    bool present = false;
    std::optional<int64_t> lower;
    std::optional<int64_t> upper;

    bool admits(int64_t n) const
    {
        return (!lower || n >= *lower) && (!upper || n <= *upper);
    }
};

bool isBoundSeparator(char c)
{
    return c == '.' || c == ':' || c == ',' || c == '-' || c == '/' || c == '\\';
}

// Bounds after a W, R or M: "n" is 0 to n, "a.b" a to b, "a." at least a,
// ".b" at most b; a missing number is no bound.
Bounds readBounds(std::string_view spec, std::size_t& i)
{
    Bounds b;
    b.present = true;
    std::optional<int64_t> first;
    if (i < spec.size() && isDigit(spec[i]))
        first = readNumber(spec, i);
    if (i < spec.size() && isBoundSeparator(spec[i])) {
        ++i;
        b.lower = first;
        if (i < spec.size() && isDigit(spec[i]))
            b.upper = readNumber(spec, i);
    } else if (first) {
        b.lower = 0;
        b.upper = first;
    }
    return b;
}

// VRi_CheckCount: whether n repetitions, whose repeated text begins `repeated`,
// meet the count specification (W bounds n; R bounds and M divides the value read
// from the first n characters).
bool checkCount(int64_t n, std::string_view repeated, std::string_view spec)
{
    Bounds w, r, m;
    std::size_t i = 0;
    while (i < spec.size()) {
        const char letter = static_cast<char>(spec[i] & ~0x20);  // either case
        if (letter == 'W' || letter == 'R' || letter == 'M') {
            ++i;
            Bounds b = readBounds(spec, i);
            (letter == 'W' ? w : letter == 'R' ? r : m) = b;  // the later one holds
        } else {
            ++i;
        }
    }
    if (w.present && !w.admits(n))
        return false;
    if (n == 0)
        return true;
    const auto take = static_cast<std::size_t>(std::min<int64_t>(n, int64_t(repeated.size())));
    const int64_t value = leadingInteger(repeated.substr(0, take));
    if (r.present && !r.admits(value))
        return false;
    if (m.present && m.upper) {
        // A divisor of 0 admits only the value 0.
        const int64_t divisor = *m.upper;
        if (divisor == 0 ? value != 0 : value % divisor != 0)
            return false;
    }
    return true;
}

// How a repetition loop ended: go on after it, the part fails, or the whole
// part matches at once (the outermost depth with the text used up).
enum class Step { GoOn, Fail, PartMatches };

class PatternMatcher {
public:
    bool matchOutermost(std::string_view pattern, std::string_view text)
    {
        depth_ = 0;
        std::size_t used = 0;
        return matchPart(pattern, text, Mode::Outermost, used);
    }

private:
    int depth_ = 0;

    // VRi_MatchPart: on success `used` is the number of text characters the
    // part matched.
    bool matchPart(std::string_view part, std::string_view text, Mode mode, std::size_t& used)
    {
        if (mode == Mode::Outermost)
            depth_ = 1;
        else if (++depth_ > kMaxDepth) {
            --depth_;
            return false;
        }
        const bool result = matchAlternatives(part, text, mode, used);
        if (mode != Mode::Outermost)
            --depth_;
        return result;
    }

    bool outermost() const { return depth_ == 1; }

    // Phase 1: every alternative before a comma outside all groups is tried
    // by a nested call; the last one is this call's own sequence.
    bool matchAlternatives(std::string_view part, std::string_view text, Mode mode,
                           std::size_t& used)
    {
        int level = 0;
        std::size_t start = 0;
        std::size_t i = 0;
        while (i < part.size()) {
            const char c = part[i];
            if (c == '!') {
                if (i + 1 >= part.size())
                    return false;
                i += 2;
                continue;
            }
            if (c == '^') {
                const std::size_t close = part.find('^', i + 1);
                if (close == npos)
                    return false;
                i = close + 1;
                continue;
            }
            if (c == '[' || c == '{') {
                ++level;
            } else if (c == ']' || c == '}') {
                if (level == 0)
                    return false;
                --level;
            } else if (c == ',' && level == 0) {
                const Mode altMode = mode == Mode::Prefix ? Mode::Prefix : Mode::Whole;
                if (matchPart(part.substr(start, i - start), text, altMode, used))
                    return true;
                ++i;
                while (i < part.size() && part[i] == ' ')
                    ++i;  // blanks after a comma do not belong to the next alternative
                start = i;
                continue;
            }
            ++i;
        }
        if (level != 0)
            return false;
        return matchSequence(part.substr(start), text, mode, used);
    }

    // Phase 2: the elements of one alternative in order, greedily.
    bool matchSequence(std::string_view part, std::string_view text, Mode mode, std::size_t& used)
    {
        if (part == "b" && text.empty()) {
            used = 0;
            return true;
        }
        std::size_t p = 0;
        std::size_t t = 0;
        for (;;) {
            if (p >= part.size()) {
                if (t == text.size() || mode == Mode::Prefix) {
                    used = t;
                    return true;
                }
                return false;
            }
            const char c = part[p];
            if (c != '!' && c != '[' && c != '{' && p + 1 < part.size() && part[p + 1] == '^') {
                const std::size_t close = part.find('^', p + 2);
                if (close == npos)
                    return false;
                const Step step = countedRepetition(part.substr(p, 1),
                                                    part.substr(p + 2, close - p - 2), text, t);
                if (step != Step::GoOn)
                    return finish(step, t, used);
                p = close + 1;
                continue;
            }
            if (c == '[') {
                const std::size_t close = findGroupEnd(part, p);
                if (close == npos)
                    return false;
                if (outermost() && t == text.size()) {
                    used = t;
                    return true;
                }
                std::size_t groupUsed = 0;
                if (matchPart(part.substr(p + 1, close - p - 1), text.substr(t), Mode::Prefix,
                              groupUsed)) {
                    t += groupUsed;
                    if (close + 1 == part.size() && t < text.size()) {
                        if (outermost())
                            return false;
                        used = t;
                        return true;
                    }
                }
                p = close + 1;
                continue;
            }
            if (c == '{') {
                const std::size_t close = findGroupEnd(part, p);
                if (close == npos)
                    return false;
                const std::string_view group = part.substr(p + 1, close - p - 1);
                const char next = close + 1 < part.size() ? part[close + 1] : '\0';
                if (next == '*') {
                    const Step step = repeatGroup(group, text, t);
                    if (step != Step::GoOn)
                        return finish(step, t, used);
                    p = close + 2;
                    continue;
                }
                if (next == '^') {
                    const std::size_t specEnd = part.find('^', close + 2);
                    if (specEnd == npos)
                        return false;
                    const Step step = countedRepetition(
                        group, part.substr(close + 2, specEnd - close - 2), text, t);
                    if (step != Step::GoOn)
                        return finish(step, t, used);
                    p = specEnd + 1;
                    continue;
                }
                std::size_t groupUsed = 0;
                if (!matchPart(group, text.substr(t), Mode::Prefix, groupUsed))
                    return false;
                t += groupUsed;
                if (close + 1 == part.size()) {
                    if (t == text.size() || mode == Mode::Prefix) {
                        used = t;
                        return true;
                    }
                    return false;
                }
                if (next == '+') {
                    const Step step = repeatGroup(group, text, t);
                    if (step != Step::GoOn)
                        return finish(step, t, used);
                    p = close + 2;
                } else {
                    p = close + 1;
                }
                continue;
            }
            if (!matchElement(part, p, text, t))
                return false;
        }
    }

    static bool finish(Step step, std::size_t t, std::size_t& used)
    {
        if (step == Step::Fail)
            return false;
        used = t;
        return true;
    }

    // An element with its optional * or +; never gives characters back.
    static bool matchElement(std::string_view part, std::size_t& p, std::string_view text,
                             std::size_t& t)
    {
        const Element e = readElement(part, p);
        const std::size_t after = p + e.length;
        const char modifier = after < part.size() ? part[after] : '\0';
        const bool repeats = modifier == '*' || modifier == '+';
        bool matchedOnce = false;
        for (;;) {
            if (t < text.size() && e.matches(text[t])) {
                ++t;
                matchedOnce = true;
                if (!repeats) {
                    p = after;
                    return true;
                }
                if (t == text.size()) {
                    p = after + 1;
                    return true;
                }
                continue;
            }
            if (modifier == '*' || (modifier == '+' && matchedOnce)) {
                p = after + 1;
                return true;
            }
            return false;
        }
    }

    // The repetition loop of a brace group followed by * or +.
    Step repeatGroup(std::string_view group, std::string_view text, std::size_t& t)
    {
        for (;;) {
            if (outermost() && t == text.size())
                return Step::PartMatches;
            std::size_t groupUsed = 0;
            if (!matchPart(group, text.substr(t), Mode::Prefix, groupUsed))
                return Step::GoOn;
            t += groupUsed;
            if (groupUsed == 0)
                return Step::GoOn;
        }
    }

    // R^spec^: repeat R up to the limit read from spec, then check the count.
    Step countedRepetition(std::string_view repeated, std::string_view spec, std::string_view text,
                           std::size_t& t)
    {
        const std::optional<int64_t> limit = repetitionLimit(spec);
        const std::size_t start = t;
        int64_t count = 0;
        while (!limit || count < *limit) {
            std::size_t repUsed = 0;
            if (!matchPart(repeated, text.substr(t), Mode::Prefix, repUsed)) {
                if (outermost() && t == text.size() && checkCount(0, text.substr(start), spec))
                    return Step::PartMatches;
                break;
            }
            ++count;
            t += repUsed;
            if (repUsed == 0) {
                // Every further pass would match the same empty text again: with
                // a limit they all count, without one the loop ends here.
                if (limit)
                    count = *limit;
                break;
            }
        }
        return checkCount(count, text.substr(start), spec) ? Step::GoOn : Step::Fail;
    }
};

std::string_view dropTrailing(std::string_view s, std::string_view chars)
{
    const std::size_t last = s.find_last_not_of(chars);
    return last == npos ? std::string_view() : s.substr(0, last + 1);
}

std::string_view dropTrailingBlanks(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return s.substr(0, n);
}

// What is done to a pattern of at most 99 characters before any text is
// matched: trailing "b" and blanks dropped, a leading "-" negates, and
// groups enclosing the whole pattern are opened.
struct OpenedPattern {
    std::string_view part;
    bool negated = false;
    bool blankMatches = false;  // an optional group enclosed the whole pattern
};

OpenedPattern openPattern(std::string_view pattern)
{
    OpenedPattern o;
    pattern = dropTrailing(pattern, "b ");
    if (!pattern.empty() && pattern.front() == '-') {
        o.negated = true;
        pattern.remove_prefix(1);
    }
    while (pattern.size() >= 2) {
        const char open = pattern.front();
        const char close = pattern.back();
        const bool enclosing = (open == '{' && close == '}') || (open == '[' && close == ']');
        if (!enclosing || findGroupEnd(pattern, 0) != pattern.size() - 1)
            break;
        pattern = pattern.substr(1, pattern.size() - 2);
        if (open == '[')
            o.blankMatches = true;
    }
    o.part = pattern;
    return o;
}

} // namespace

int32_t VRi_MatchPattern(std::string_view pattern, std::string_view text)
{
    if (pattern.size() > kMaxLength || text.size() > kMaxLength)
        return 0;
    const OpenedPattern opened = openPattern(pattern);
    text = dropTrailingBlanks(text);
    if (opened.blankMatches && text.empty())
        return 1;  // an optional whole pattern accepts a blank text, negated or not
    PatternMatcher matcher;
    const bool matched = matcher.matchOutermost(opened.part, text);
    return matched != opened.negated ? 1 : 0;
}

PreparedPattern::PreparedPattern(std::string_view pattern)
{
    if (pattern.size() > kMaxLength) {
        form_ = Form::NeverMatches;
        return;
    }
    const OpenedPattern opened = openPattern(pattern);
    negated_ = opened.negated;
    blankMatches_ = opened.blankMatches;
    // Groups and counts keep the general matcher.
    const std::string_view part = opened.part;
    if (part.find_first_of("[]{}^") == npos) {
        // The alternatives as the general matcher scans them: an escape
        // takes the character after it, even a comma; blanks after a comma
        // are no part of the next alternative.
        bool whole = true;
        std::size_t start = 0;
        std::size_t i = 0;
        while (whole && i < part.size()) {
            if (part[i] == '!') {
                whole = i + 1 < part.size();  // an escape at the end: matched the general way
                i += 2;
            } else if (part[i] == ',') {
                addAlternative(part.substr(start, i - start));
                ++i;
                while (i < part.size() && part[i] == ' ')
                    ++i;
                start = i;
            } else {
                ++i;
            }
        }
        if (whole) {
            addAlternative(part.substr(start));
            form_ = Form::Sets;
            useDigitWidths();
            return;
        }
    }
    steps_.clear();
    alternatives_.clear();
    text_.assign(pattern);
}

void PreparedPattern::addAlternative(std::string_view part)
{
    Alternative a;
    a.first = uint32_t(steps_.size());
    a.loneB = part == "b";
    std::size_t p = 0;
    while (p < part.size()) {
        const Element e = readElement(part, p);
        Step step;
        for (int c = 0; c < 256; ++c)
            if (e.matches(static_cast<char>(c)))
                step.set[c >> 6] |= uint64_t(1) << (c & 63);
        p += e.length;
        if (p < part.size() && (part[p] == '*' || part[p] == '+'))
            step.repeat = part[p++];
        steps_.push_back(step);
    }
    a.count = uint32_t(steps_.size()) - a.first;
    Step digit;
    digit.set[0] = uint64_t(0x3FF) << '0';
    const auto sameSet = [](const Step& x, const Step& y) { return std::equal(x.set, x.set + 4, y.set); };
    a.fixed = std::all_of(steps_.begin() + a.first, steps_.end(), [](const Step& s) { return s.repeat == 0; });
    a.digits = a.fixed && a.count > 0
               && std::all_of(steps_.begin() + a.first, steps_.end(), [&](const Step& s) { return sameSet(s, digit); });
    alternatives_.push_back(a);
}

namespace {

// Four to eight characters at once, fewer or more one by one.
bool allDigits(std::string_view text)
{
    const std::size_t n = text.size();
    if (n >= 4 && n <= shorttext::kMaxLength)
        return shorttext::allDigits(shorttext::asEightDigits(shorttext::load(text.data(), n), n));
    for (const char c : text)
        if (!isDigit(c))
            return false;
    return true;
}

} // namespace

void PreparedPattern::useDigitWidths()
{
    uint64_t widths = 0;
    for (const Alternative& a : alternatives_) {
        if (!a.digits || a.count >= 64)
            return;
        widths |= uint64_t(1) << a.count;
    }
    form_ = Form::Digits;
    digitWidths_ = widths;
}

// The greedy walk of one alternative; it must use up the text.
bool PreparedPattern::matchesAlternative(const Alternative& a, std::string_view text) const
{
    if (a.loneB && text.empty())
        return true;
    const std::size_t n = text.size();
    if (a.fixed && n != a.count)
        return false;
    if (a.digits)
        return allDigits(text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t t = 0;
    const Step* step = steps_.data() + a.first;
    for (const Step* end = step + a.count; step != end; ++step) {
        if (step->repeat == 0) {
            if (t == n || !step->admits(bytes[t]))
                return false;
            ++t;
            continue;
        }
        const std::size_t from = t;
        while (t < n && step->admits(bytes[t]))
            ++t;
        if (step->repeat == '+' && t == from)
            return false;
    }
    return t == n;
}

int32_t PreparedPattern::match(std::string_view text) const
{
    if (form_ == Form::Digits) {
        if (text.size() > kMaxLength)
            return 0;
        text = dropTrailingBlanks(text);
        if (blankMatches_ && text.empty())
            return 1;
        const bool matched = text.size() < 64 && ((digitWidths_ >> text.size()) & 1) != 0 && allDigits(text);
        return matched != negated_ ? 1 : 0;
    }
    if (form_ != Form::Sets)
        return form_ == Form::Text ? VRi_MatchPattern(text_, text) : 0;
    if (text.size() > kMaxLength)
        return 0;
    text = dropTrailingBlanks(text);
    if (blankMatches_ && text.empty())
        return 1;
    bool matched = false;
    for (const Alternative& a : alternatives_)
        if (matchesAlternative(a, text)) {
            matched = true;
            break;
        }
    return matched != negated_ ? 1 : 0;
}

} // namespace vetra
