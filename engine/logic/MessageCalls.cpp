#include "MessageCalls.h"

#include <memory>

#include "CallFrame.h"
#include "Interpreter.h"

namespace vetra {

namespace {

// The edit message text holds 80 characters.
constexpr std::size_t kEditMessageText = 80;
constexpr std::size_t kSavedMessageText = 99;

// What process_error_list does with each number of its list.
enum Action { kCount = 1, kMessage = 2, kCountAndMessage = 3 };

// Reads a list of open length, "()" included, handing each argument's first
// token to `each` (which reads the argument); any separator other than ","
// or ")" fails with `noClose`.
template <class Each>
void readList(Interpreter& in, int32_t noClose, const char* routine, Each&& each) {
    TokenReader& reader = in.reader();
    reader.VRi_GetToken();
    while (!frame::isToken(reader, ')')) {
        each();
        reader.VRi_GetToken();
        if (frame::isToken(reader, ',')) {
            reader.VRi_GetToken();
        } else if (!frame::isToken(reader, ')')) {
            in.errors().fail(noClose, routine);
        }
    }
}

// One number of a list: a string literal is refused; anything else is an
// expression (so a field reference fails as a syntax error).
int32_t listNumber(Interpreter& in, int32_t literalCode, const char* routine) {
    if (in.reader().type() == kString) in.errors().fail(literalCode, routine);
    in.reader().putBack();
    return in.eval_exp();
}

// Puts the message override back however the call ends.
struct OverrideGuard {
    int32_t& override;
    int32_t saved;
    explicit OverrideGuard(int32_t& o) : override(o), saved(o) {}
    ~OverrideGuard() { override = saved; }
};

int32_t callSetFlag(Interpreter& in, MessageCallParts& p) {
    return guarded(in.errors(), 481, "call_set_flag", [&]() -> int32_t {
        frame::openOwn(in, 2021, "call_set_flag");
        const int32_t number = frame::numberOrTextArgument(in);
        in.reader().VRi_GetHardToken(',', 18);
        const int32_t value = frame::numberOrTextArgument(in);
        in.reader().VRi_GetHardToken(')', 12);
        p.flags.VRi_PutFlag(number, value);  // a number out of range changes nothing
        return 0;
    });
}

int32_t callClearAllFlags(Interpreter& in, MessageCallParts& p) {
    return guarded(in.errors(), 482, "call_clear_all_flags", [&]() -> int32_t {
        frame::openOwn(in, 2022, "call_clear_all_flags");
        in.reader().VRi_GetHardToken(')', 12);
        p.flags.VRi_intClearAllFlags();
        return 0;
    });
}

int32_t callCheckFlag(Interpreter& in, MessageCallParts& p) {
    return guarded(in.errors(), 483, "call_check_flag", [&]() -> int32_t {
        frame::openOwn(in, 2023, "call_check_flag");
        int32_t result = 0;
        // Every number is read and evaluated, also after a set flag was found.
        readList(in, 2024, "call_check_flag", [&] {
            if (p.flags.VRi_GetFlag(listNumber(in, 2025, "call_check_flag")) != 0) result = -1;
        });
        return result;
    });
}

int32_t processErrorList(Interpreter& in, MessageCallParts& p, int action, int32_t kind) {
    return guarded(in.errors(), 484, "process_error_list", [&]() -> int32_t {
        MessageRecord copy = p.reports.currentRecordCopy();
        OverrideGuard guard(in.messageOverride);
        in.messageOverride = 0;
        frame::openOwn(in, 2026, "process_error_list");
        // Warnings of an edit whose warnings are off: the list is still read.
        const bool silent = kind == messagekind::kWarning && p.run.suppressWarnings != 0;
        readList(in, 2027, "process_error_list", [&] {
            const int32_t n = listNumber(in, 2028, "process_error_list");
            if (silent) return;
            if (action == kCount || action == kCountAndMessage) p.flags.VRi_IncrementFlag(n);
            if (action == kMessage || action == kCountAndMessage) {
                copy.messageNumber = n;
                p.reports.VRi_AddBuiltMessage(copy, kind, n);
            }
        });
        return 1;
    });
}

std::string editMessageText(const std::string& text) { return text.substr(0, kEditMessageText); }

int32_t callSaveText(Interpreter& in, MessageCallParts& p) {
    return guarded(in.errors(), 485, "call_save_text", [&]() -> int32_t {
        MessageRecord copy = p.reports.currentRecordCopy();
        const int32_t savedOverride = in.messageOverride;
        // With the override at -1 the edit message text is the failure
        // message error_text chose: it is put back afterwards.
        const std::string savedText =
            savedOverride == -1 ? in.errors().message().substr(0, kSavedMessageText) : std::string();
        std::string_view text;  // in the builder's room until the next text is built
        {
            OverrideGuard guard(in.messageOverride);
            frame::openOwn(in, 2029, "call_save_text");
            in.errors().setMessage(editMessageText(frame::textArgument(in).text));
            in.messageOverride = -1;
            in.reader().VRi_GetHardToken(')', 12);
            if (p.messages.textWanted())
                text = p.builder.buildText(copy, MessageBuilder::kModeTable, EditReports::kMessageLimit);
        }
        if (savedOverride == -1) in.errors().setMessage(savedText);
        p.messages.VRi_AddMessage(text, messagekind::kText, 0);
        return 1;
    });
}

int32_t callErrorText(Interpreter& in) {
    return guarded(in.errors(), 499, "call_error_text", [&]() -> int32_t {
        frame::openOwn(in, 2044, "call_error_text");
        in.errors().setMessage(editMessageText(frame::textArgument(in).text));
        in.messageOverride = -1;
        in.reader().VRi_GetHardToken(')', 12);
        return 0;
    });
}

int32_t callErrorMsg(Interpreter& in) {
    return guarded(in.errors(), 500, "call_error_msg", [&]() -> int32_t {
        frame::openOwn(in, 2045, "call_error_msg");
        in.messageOverride = in.eval_exp();
        in.reader().VRi_GetHardToken(')', 12);
        return 0;
    });
}

}  // namespace

void registerMessageCalls(BuiltinTable& table, MessageCallParts parts) {
    auto p = std::make_shared<MessageCallParts>(parts);
    table.set("set_flag", [p](Interpreter& in) { return callSetFlag(in, *p); });
    table.set("clear_all_flags", [p](Interpreter& in) { return callClearAllFlags(in, *p); });
    table.set("check_flag", [p](Interpreter& in) { return callCheckFlag(in, *p); });
    auto list = [p](int action, int32_t kind) {
        return [p, action, kind](Interpreter& in) { return processErrorList(in, *p, action, kind); };
    };
    table.set("increment_flag", list(kCount, messagekind::kText));
    table.set("save_error_text", list(kMessage, messagekind::kError));
    table.set("set_error", list(kCountAndMessage, messagekind::kError));
    table.set("save_warning_text", list(kMessage, messagekind::kWarning));
    table.set("set_warning", list(kCountAndMessage, messagekind::kWarning));
    table.set("save_text", [p](Interpreter& in) { return callSaveText(in, *p); });
    table.set("error_text", callErrorText);
    table.set("error_msg", callErrorMsg);
}

}  // namespace vetra
