// The variable built-ins setvar, getvar and nameexpr, the hook calls usr1 to
// usr10, and quit.
#pragma once

#include "BuiltinTable.h"
#include "UserHooks.h"
#include "store/AppVariables.h"

namespace vetra {

void registerVariableCalls(BuiltinTable& table, AppVariables& variables, UserHooks& hooks);

}  // namespace vetra
