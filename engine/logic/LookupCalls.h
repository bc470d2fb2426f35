// The argument lists of the lookup built-ins as the edit logic writes them,
// read from the encoded logic and handed to LookupBuiltins.
#pragma once

#include "BuiltinTable.h"
#include "LookupBuiltins.h"

namespace vetra {

void registerLookupCalls(BuiltinTable& table, LookupBuiltins& lookups);

}  // namespace vetra
