// The flag and message built-ins: set_flag, clear_all_flags, check_flag,
// increment_flag, save_error_text, set_error, save_warning_text,
// set_warning (the last five through process_error_list), save_text,
// error_text and error_msg. They work on the engine's flags and the message
// list of the current run; error_text and error_msg choose the message the
// edit fails with (the interpreter's message override).
#pragma once

#include "BuiltinTable.h"
#include "EditReports.h"
#include "MessageBuilder.h"
#include "MessageList.h"
#include "RunState.h"
#include "store/EngineFlags.h"

namespace vetra {

struct MessageCallParts {
    EngineFlags& flags;
    MessageList& messages;
    MessageBuilder& builder;
    EditReports& reports;
    RunState& run;
};

void registerMessageCalls(BuiltinTable& table, MessageCallParts parts);

}  // namespace vetra
