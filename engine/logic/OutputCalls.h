// The built-ins named after console input, output and tracing: getche,
// putch, puts, print, show and trace. None of them reads or writes anything;
// each reads its argument list, evaluates it (so built-ins nested in it take
// effect) and answers a value.
#pragma once

#include "BuiltinTable.h"

namespace vetra {

void registerOutputCalls(BuiltinTable& table);

}  // namespace vetra
