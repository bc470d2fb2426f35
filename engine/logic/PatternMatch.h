// The pattern language of the edit logic: classes (a b d l u x ? @),
// literals, ranges c:e, escapes !c, repetitions * + and ^count^, brace and
// optional groups, alternatives and negation. Matching is greedy and never
// gives characters back, so it is not a regular expression.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vetra {

// VRi_MatchPattern: 1 when the text matches the pattern, else 0. Patterns or
// texts of 100 characters or more never match; a malformed pattern does not
// match (and so matches when negated). Neither string is changed.
int32_t VRi_MatchPattern(std::string_view pattern, std::string_view text);

// A pattern read once for matching many texts, as a literal pattern of the
// logic is: match (text) answers as VRi_MatchPattern (pattern, text). A
// pattern of plain elements (classes, literals, escapes, ranges, each with an
// optional * or +) and alternatives, after its negation and enclosing groups,
// becomes a row of character sets walked once along the text; any other
// pattern keeps its text for VRi_MatchPattern.
class PreparedPattern {
public:
    explicit PreparedPattern(std::string_view pattern);
    int32_t match(std::string_view text) const;
    // Whether the pattern became character sets (else its text is matched).
    bool prepared() const { return form_ != Form::Text; }

private:
    // Digits: every alternative is a row of digits and nothing else (as
    // "dd" or "ddddd,ddddddddd"), so only the text's length and its being
    // all digits count.
    enum class Form { Text, Sets, Digits, NeverMatches };
    struct Step {
        uint64_t set[4] = {};  // the bytes the element admits
        char repeat = 0;       // '*', '+' or 0 for once
        bool admits(unsigned char c) const { return (set[c >> 6] >> (c & 63)) & 1; }
    };
    struct Alternative {
        uint32_t first = 0;
        uint32_t count = 0;
        bool loneB = false;   // "b" alone also matches an empty text
        bool fixed = false;   // no element repeats: the text has `count` characters
        bool digits = false;  // fixed, and every element admits the digits only
    };
    void addAlternative(std::string_view part);
    void useDigitWidths();
    bool matchesAlternative(const Alternative& a, std::string_view text) const;

    Form form_ = Form::Text;
    bool negated_ = false;
    bool blankMatches_ = false;  // an enclosing optional group accepts a blank text
    uint64_t digitWidths_ = 0;   // Digits: bit n set when a row of n digits matches
    std::vector<Step> steps_;
    std::vector<Alternative> alternatives_;
    std::string text_;
};

} // namespace vetra
