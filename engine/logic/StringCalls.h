// The argument lists of the string built-ins (strlen, val, getnum, strcmp,
// at, strcpy, strcat, fmtstr, match, inlist, left, right, substr, trim,
// upper, lower, justified), read from the encoded logic and handed to the
// computations of StringBuiltins and PatternMatch.
#pragma once

#include "BuiltinTable.h"
#include "store/FieldText.h"
#include "store/RecordLayouts.h"

namespace vetra {

void registerStringCalls(BuiltinTable& table, FieldText& fieldText, RecordLayouts& layouts);

}  // namespace vetra
