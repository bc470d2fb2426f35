// The pattern language of the edit logic: classes (a b d l u x ? @),
// literals, ranges c:e, escapes !c, repetitions * + and ^count^, brace and
// optional groups, alternatives and negation. Matching is greedy and never
// gives characters back, so it is not a regular expression.
#pragma once

#include <cstdint>
#include <string_view>

namespace vetra {

// VRi_MatchPattern: 1 when the text matches the pattern, else 0. Patterns or
// texts of 100 characters or more never match; a malformed pattern does not
// match (and so matches when negated). Neither string is changed.
int32_t VRi_MatchPattern(std::string_view pattern, std::string_view text);

} // namespace vetra
