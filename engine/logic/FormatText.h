// The printf-style formatting of fmtstr, done without handing a format text
// from the metafile to printf: literal text, "%%", and one conversion of the
// integer (d i o u x X c, with flags, width, precision and h, hh, l, ll).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vetra {

// The formatted text, at most 159 characters and cut at a zero byte (a %c of
// 0). Only the first integer conversion takes the value; any further
// conversion, one that takes no integer (s, f, p, n, ...), one with a "*"
// width and a lone "%" at the end stay in the text as they were written.
std::string formatInteger(std::string_view format, int32_t value);

} // namespace vetra
