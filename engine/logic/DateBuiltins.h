// What the date built-ins compute once their arguments are read: the date a
// text argument stands for, the parts that date_day, date_month and date_year
// take, and the normalisation of a stored date to YYYYMMDD text
// (VRi_generalizeDate) that the field writer uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vetra {

// The date of a string literal: MM/DD/YYYY (the picture dd/dd/dddd) gives
// YYYYMMDD; any other text gives its leading integer. The text of a field
// reference or of a character variable is only converted (leadingInteger).
int32_t dateFromLiteral(std::string_view text);

// date_day, date_month and date_year: signed truncating arithmetic on the
// value; the value is not checked.
constexpr int32_t dateDay(int32_t value) { return value % 100; }
constexpr int32_t dateMonth(int32_t value) { return value / 100 % 100; }
constexpr int32_t dateYear(int32_t value) { return value / 10000; }

// VRi_generalizeDate for a date field: `form` is the second character of the
// field's type code, `stored` the field's bytes (at most the first 11 are
// read; positions beyond the field read as blanks). A field of only blanks
// gives eight blanks. nullopt: the form is none of the ten date forms and the
// caller's text stays as it was.
std::optional<std::string> generalizeFieldDate(char form, std::string_view stored);

// VRi_generalizeDate for a value given as text with its form text ("D6",
// "d6"; any other form text counts as D1). A value that is blank once its
// trailing blanks, line feeds and carriage returns are dropped gives the empty
// text. nullopt as above (form text "D0").
std::optional<std::string> generalizeTextDate(std::string_view formText, std::string_view value);

} // namespace vetra
