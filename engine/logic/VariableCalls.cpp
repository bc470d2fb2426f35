/*
 * Runs the logic's calls that store and read application variables, look up a variable by a
 * computed name and reach the hook slots. The routines that take arguments pull them from the
 * interpreter's token reader themselves, so the order of the reads is the order of the argument
 * list, and work under guarded with an error code of their own. Registration binds the variables
 * and the hooks by reference, so both must outlive the table.
 */
#include "VariableCalls.h"

#include "CallFrame.h"
#include "Interpreter.h"

namespace vetra {

namespace {

using frame::kTextLimit;

// The third argument decides the target: setvar("a", "x") stores A, setvar("a", "x", 2) stores the
// element A[2]. The answer is 0 in both forms.
int32_t callSetvar(Interpreter& in, AppVariables& variables) {
    return guarded(in.errors(), 503, "call_setvar", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const std::string name = frame::textArgument(in, kTextLimit);
        reader.VRi_GetHardToken(',', 18);
        const std::string value = frame::textArgument(in, kTextLimit);
        if (frame::moreArguments(in, 2048, "call_setvar")) {
            const int32_t index = in.eval_exp();
            // The variable is set before the closing parenthesis is tested.
            variables.VRi_SetVarIndex(name.c_str(), value.c_str(), index);
            reader.VRi_GetHardToken(')', 12);
        } else {
            variables.VRi_SetVar(name.c_str(), value.c_str());
        }
        return 0;
    });
}

// Answers a text reference, except for index 0, which asks for the highest index in use as a plain
// number: with A[2] and A[7] set, getvar("a", 0) is 7, and with no element set it is 0.
int32_t callGetvar(Interpreter& in, AppVariables& variables) {
    return guarded(in.errors(), 206, "call_getvar", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const std::string name = frame::textArgument(in, kTextLimit);
        char value[AppVariables::kValueBuffer] = {};
        if (frame::moreArguments(in, 2049, "call_getvar")) {
            const int32_t index = in.eval_exp();
            reader.VRi_GetHardToken(')', 12);
            if (index == 0) {
                int32_t highest = 0;
                variables.VRi_GetVarSize(name.c_str(), &highest);
                return highest;
            }
            variables.VRi_GetVarIndex(name.c_str(), index, value);
        } else {
            const int32_t code = variables.VRi_GetVar(name.c_str(), value);
            // 1001 only says that no such variable is set; that is no failure, and the call goes
            // on to answer the buffer as a text.
            if (code != 0 && code != 1001) in.errors().fail(206, "call_getvar");
        }
        return in.newText(value, frame::kind::kText);
    });
}

// The argument is a text, so the name can be put together while the logic runs. It is looked up
// among the interpreter's variables, not the application variables.
int32_t callNameexpr(Interpreter& in) {
    return guarded(in.errors(), 504, "call_nameexpr", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const std::string name = frame::textArgument(in, kTextLimit);
        reader.VRi_GetHardToken(')', 12);
        return in.VRi_FindVar(name, true)->value;
    });
}

int32_t callUsr(Interpreter& in, const UserHooks& hooks, int slot) {
    return guarded(in.errors(), 506, "call_usr", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        // Positions the call does not fill stay 0: usr3(7) hands the hook 7, 0, 0, 0, 0.
        UserHooks::Arguments arguments{};
        reader.VRi_GetHardToken('(', 12);
        reader.VRi_GetToken();
        // The first token of an argument is already read when a pass starts, so an empty list ends
        // the loop before its first pass.
        for (int position = 0; position < UserHooks::kArguments && !frame::isToken(reader, ')'); ++position) {
            // A comma where an argument should start leaves this and every
            // further position 0 and the rest of the list unread.
            if (frame::isToken(reader, ',')) continue;
            if (reader.type() == kString || reader.type() == kFieldRef) {
                std::string text = reader.text().substr(0, kTextLimit);
                arguments[std::size_t(position)] = in.newText(text, frame::kind::kText);
            } else {
                // The token belongs to the expression, which must read it again as its own first
                // token.
                reader.putBack();
                arguments[std::size_t(position)] = in.eval_exp();
            }
            reader.VRi_GetToken();
            if (frame::isToken(reader, ',')) {
                // A comma after the fifth argument announces a sixth, for which there is no room.
                if (position == UserHooks::kArguments - 1) in.errors().fail(2052, "call_usr");
                reader.VRi_GetToken();
            } else if (!frame::isToken(reader, ')')) {
                in.errors().fail(2053, "call_usr");
            }
        }
        // The slot is looked up only now, so the arguments are read and evaluated, and fail first,
        // even when it is empty.
        const UserHooks::Hook& hook = hooks.at(slot);
        if (!hook) in.errors().fail(2054, "call_usr");
        return hook(arguments);
    });
}

}  // namespace

void registerVariableCalls(BuiltinTable& table, AppVariables& variables, UserHooks& hooks) {
    table.set("setvar", [&variables](Interpreter& in) { return callSetvar(in, variables); });
    table.set("getvar", [&variables](Interpreter& in) { return callGetvar(in, variables); });
    table.set("nameexpr", callNameexpr);
    // usr1 calls slot 0, usr2 to usr9 slots 1 to 8, usr10 slot 9.
    for (int slot = 0; slot < UserHooks::kSlots; ++slot) {
        const std::string name = "usr" + std::to_string(slot + 1);
        // The slot is captured by value because the loop changes it; the hooks go by reference, so
        // a hook filled in after registration is still found.
        table.set(name, [&hooks, slot](Interpreter& in) { return callUsr(in, hooks, slot); });
    }
    // quit reads nothing and ends nothing.
    table.set("quit", [](Interpreter&) { return int32_t(0); });
}

}  // namespace vetra
