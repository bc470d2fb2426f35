/*
 * Maps each built-in's fixed index to its name and its token-path handler. The constructor gives
 * each index a handler that fails, and registration through set replaces them one at a time, so
 * call always has something to invoke. Names are resolved to indexes by a linear search of the
 * same list that call's indexes refer to.
 */
#include "BuiltinTable.h"

#include "Interpreter.h"
#include "api/ErrorTable.h"

namespace vetra {

namespace {

// Position is the index stored in the encoded logic, so entries must not be moved or sorted in;
// the last four already stand outside the alphabetical order. For example, set_flag is 41 and
// strcat is 44.
const char* const kNames[BuiltinTable::kCount] = {
    "at",           "binlookup",     "check_flag", "clear_all_flags", "date_day",
    "date_month",   "date_year",     "datecmp",    "daydiff",         "dayinterval",
    "empty",        "error_msg",     "error_text", "fmtstr",          "getche",
    "getfield",     "getnum",        "getvar",     "ilookup",         "increment_flag",
    "inlist",       "justified",     "left",       "lookup",          "lower",
    "match",        "monthdiff",     "monthinterval", "nameexpr",     "print",
    "putch",        "putfield",      "puts",       "quit",            "read",
    "recordempty",  "right",         "rlookup",    "save_error_text", "save_text",
    "set_error",    "set_flag",      "setvar",     "show",            "strcat",
    "strcmp",       "strcpy",        "strlen",     "substr",          "trace",
    "trim",         "upper",         "use",        "usr1",            "usr10",
    "usr2",         "usr3",          "usr4",       "usr5",            "usr6",
    "usr7",         "usr8",          "usr9",       "val",             "valid_date",
    "yeardiff",     "yearinterval",  "set_warning", "save_warning_text", "copyrecord",
};

// Until the engine object registers its routines (TMetaFile::registerBuiltins),
// a call fails with the general code of the built-in's routine, else with the
// code of a failed call.
int32_t unavailableCode(int index) {
    std::string routine = std::string("call_") + kNames[index];
    // The first row with this routine name wins; index 22, for example, looks for "call_left".
    for (std::size_t i = 0; i < engineErrorRowCount(); ++i)
        if (routine == engineErrorRows()[i].routine) return engineErrorRows()[i].code;
    return 455;
}

}  // namespace

BuiltinTable::BuiltinTable() {
    for (int i = 0; i < kCount; ++i) {
        // The index is captured by value because the handler outlives the loop.
        handlers_[std::size_t(i)] = [i](Interpreter& interpreter) -> int32_t {
            interpreter.errors().fail(unavailableCode(i), "call");
        };
    }
}

const char* BuiltinTable::name(int index) {
    return index >= 0 && index < kCount ? kNames[index] : "";
}

// The match is exact, including case; callers must check for -1 before using the result as an
// index.
int BuiltinTable::indexOf(const std::string& name) {
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

int32_t BuiltinTable::call(int index, Interpreter& interpreter) {
    // The index comes from the logic being run, so it is checked before it reaches the array; fail
    // must not return here.
    if (index < 0 || index >= kCount) interpreter.errors().fail(2014, "VRi_atom");
    return handlers_[std::size_t(index)](interpreter);
}

}  // namespace vetra
