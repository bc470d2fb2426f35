// The integer at the start of a text, read the way the edit language's
// conversions read it (val, inlist ranges, pattern counts, date texts).
#pragma once

#include <cstdint>
#include <string_view>

namespace vetra {

// At most the first 19 characters are read: leading white space, one optional
// sign, then decimal digits up to the first other character. No digits give
// 0. A value beyond 32 bits is held at the nearest 32-bit limit.
int32_t leadingInteger(std::string_view text);

} // namespace vetra
