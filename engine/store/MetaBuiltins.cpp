// Which part of the engine object serves each family of built-ins.
#include "MetaFile.h"
#include "logic/CompiledCalls.h"
#include "logic/DateCalls.h"
#include "logic/FieldCalls.h"
#include "logic/LookupCalls.h"
#include "logic/MessageCalls.h"
#include "logic/OutputCalls.h"
#include "logic/StringCalls.h"
#include "logic/VariableCalls.h"

namespace vetra {

void TMetaFile::registerBuiltins() {
    BuiltinTable& table = interpreter.builtins();
    registerLookupCalls(table, lookupBuiltins);
    registerStringCalls(table, fieldText, layouts);
    registerDateCalls(table, {fieldText, [this] { return today_; }, run.dateErrorKind});
    registerFieldCalls(table, {fieldText, fieldWriter, layouts, variables});
    registerVariableCalls(table, variables, hooks);
    registerOutputCalls(table);
    registerMessageCalls(table, {flags, messages, messageBuilder, reports, run});
    registerCompiledCalls(table, {fieldText, today_, run.dateErrorKind});
    interpreter.shareFieldReads(&fieldText);
}

void TMetaFile::installEngineHooks() {
    // usr2 raises errors for message numbers; usr4 tells whether any of some flags is set.
    hooks.fillEmpty(1, [this](const UserHooks::Arguments& a) { return reports.VRi_DefaultRaiseErrors(a.data()); });
    hooks.fillEmpty(3, [this](const UserHooks::Arguments& a) { return reports.VRi_DefaultAnyFlagSet(a.data()); });
}

}  // namespace vetra
