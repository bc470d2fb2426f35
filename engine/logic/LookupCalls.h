// The argument lists of the lookup built-ins as the edit logic writes them,
// read from the encoded logic and handed to LookupBuiltins; lookup, rlookup
// and ilookup calls compiled when their logic loaded take theirs from the
// call's tree instead.
#pragma once

#include "BuiltinTable.h"
#include "LookupBuiltins.h"

namespace vetra {

void registerLookupCalls(BuiltinTable& table, LookupBuiltins& lookups);

}  // namespace vetra
