#include "OutputCalls.h"

#include "CallFrame.h"
#include "Interpreter.h"

namespace vetra {

namespace {

int32_t callGetche(Interpreter& in) {
    return guarded(in.errors(), 486, "call_getche", [&]() -> int32_t {
        in.reader().VRi_GetHardToken(')', 12);
        return 0;
    });
}

// putch has no parentheses of its own: in putch (N) they belong to N.
int32_t callPutch(Interpreter& in) {
    return guarded(in.errors(), 487, "call_putch", [&]() -> int32_t { return in.eval_exp(); });
}

// puts and print stand only as whole statements: after ")" must come ";",
// which is left for the statement.
void closeStatement(Interpreter& in, int32_t noClose, int32_t noSemicolon, const char* routine) {
    TokenReader& reader = in.reader();
    reader.VRi_GetToken();
    if (!frame::isToken(reader, ')')) in.errors().fail(noClose, routine);
    reader.VRi_GetToken();
    if (!frame::isToken(reader, ';')) in.errors().fail(noSemicolon, routine);
    reader.putBack();
}

int32_t callPuts(Interpreter& in) {
    return guarded(in.errors(), 488, "call_puts", [&]() -> int32_t {
        frame::openOwn(in, 2030, "call_puts");
        frame::discardArgument(in);
        closeStatement(in, 2031, 2032, "call_puts");
        return 0;
    });
}

// print has no wrapper: a failure inside keeps the code recorded.
int32_t callPrint(Interpreter& in) {
    in.reader().VRi_GetHardToken('(', 12);
    frame::discardArgument(in);
    closeStatement(in, 2050, 2051, "call_print");
    return 0;
}

int32_t callShow(Interpreter& in) {
    return guarded(in.errors(), 513, "call_show", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        reader.VRi_GetToken();
        if (frame::isToken(reader, ')')) return 0;
        reader.putBack();
        frame::discardArgument(in);
        reader.VRi_GetHardToken(')', 12);
        return 0;
    });
}

int32_t callTrace(Interpreter& in) {
    return guarded(in.errors(), 501, "call_trace", [&]() -> int32_t {
        frame::openOwn(in, 2046, "call_trace");
        in.eval_exp();
        in.reader().VRi_GetHardToken(')', 12);
        return 0;
    });
}

}  // namespace

void registerOutputCalls(BuiltinTable& table) {
    table.set("getche", callGetche);
    table.set("putch", callPutch);
    table.set("puts", callPuts);
    table.set("print", callPrint);
    table.set("show", callShow);
    table.set("trace", callTrace);
}

}  // namespace vetra
