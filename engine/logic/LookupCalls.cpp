#include "LookupCalls.h"

#include "CallFrame.h"
#include "CompiledCalls.h"
#include "DecodedLogic.h"
#include "Interpreter.h"

namespace vetra {

namespace {

// lookup, rlookup (K, L [, n [, m]]) and ilookup (K, L).
int32_t internalCallLookup(Interpreter& in, LookupBuiltins& lookups, int32_t mode) {
    return guarded(in.errors(), 477, "internal_call_lookup", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        frame::WorkText keyText(in);
        in.textArgumentInto(*keyText);
        const std::string& key = *keyText;
        reader.VRi_GetHardToken(',', 18);
        // A literal name of the loaded logic has its site: the table is found
        // once, not by name on every call.
        const LookupSite* site = nullptr;
        if (reader.decoded() != nullptr) site = reader.decoded()->compiled().lookupAt(reader.nextIndex());
        reader.VRi_GetToken();
        if (reader.type() != kString) in.errors().fail(2020, "get_hardtype");
        // The name's own copy: the reader's text changes with the next token.
        char tableText[TokenReader::kMaxText + 1];
        const std::size_t tableLength = site != nullptr ? 0 : reader.textView().copy(tableText, TokenReader::kMaxText);
        const std::string_view table(tableText, tableLength);
        if (mode == 100) {
            reader.VRi_GetHardToken(')', 12);
            return site != nullptr ? lookups.ilookup(key, *site) : lookups.ilookup(key, table);
        }
        int32_t n = 1, m = 0;
        reader.VRi_GetToken();
        if (reader.is(',')) {
            n = in.eval_exp();
            reader.VRi_GetToken();
            if (reader.is(',')) {
                m = in.eval_exp();
                reader.VRi_GetHardToken(')', 12);
            } else if (!reader.is(')')) {
                in.errors().fail(2072, "internal_call_lookup");
            }
        } else if (!reader.is(')')) {
            in.errors().fail(2072, "internal_call_lookup");
        }
        return site != nullptr ? lookups.lookup(key, *site, n, m, mode) : lookups.lookup(key, table, n, m, mode);
    });
}

// The same call compiled: the key from the tree, the table's site kept on
// its literal argument when the logic loaded (the shape asks a literal
// name), n and m evaluated after the key as the token path reads them. Its guard, the site's check and the
// kept answer's call are made one function: most lookups do only these.
[[gnu::flatten]] int32_t compiledLookup(Interpreter& in, const CompiledCall& call, LookupBuiltins& lookups, int32_t mode) {
    return guarded(in.errors(), 477, "internal_call_lookup", [&]() -> int32_t {
        // Taken only for a key that has to be copied (most are a field's shared read).
        ArgumentRoom room(in);
        std::string_view key = call.text(0, room);
        const int32_t prepared = call.at(1).prepared;
        if (prepared < 0) in.errors().fail(2020, "get_hardtype");  // never: the compiler made it
        const LookupSite* site = &call.compiled().lookup(prepared);
        if (mode == 100) return lookups.ilookup(key, *site);
        int32_t n = 1, m = 0;
        if (call.count() > 2) {
            // The key is the token path's copy: what n and m do cannot change it.
            if (!call.isLiteral(0) && !room.holds(key)) key = (*room).assign(key);
            n = call.number(2);
            if (call.count() > 3) m = call.number(3);
        }
        return lookups.lookup(key, *site, n, m, mode, in.locals(), in.runningLogic());
    });
}

int32_t callBinlookup(Interpreter& in, LookupBuiltins& lookups) {
    return guarded(in.errors(), 490, "call_binlookup", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const std::string table = in.textArgument();
        reader.VRi_GetHardToken(',', 18);
        const int32_t i = in.eval_exp();
        int32_t j = 0;
        reader.VRi_GetToken();
        if (reader.is(',')) {
            j = in.eval_exp();
            reader.VRi_GetHardToken(')', 12);
        } else if (!reader.is(')')) {
            in.errors().fail(2034, "call_binlookup");
        }
        return lookups.binlookup(table, i, j);
    });
}

int32_t callUse(Interpreter& in, LookupBuiltins& lookups) {
    return guarded(in.errors(), 522, "call_use", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        reader.VRi_GetToken();
        std::string name;
        if (reader.type() == kString) {
            name = reader.text();
        } else {
            reader.putBack();
            name = in.textOf(in.eval_exp()).value_or(std::string());
        }
        reader.VRi_GetHardToken(')', 12);
        return lookups.use(name);
    });
}

int32_t callRead(Interpreter& in, LookupBuiltins& lookups) {
    return guarded(in.errors(), 523, "call_read", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        reader.VRi_GetToken();
        if (reader.type() == kDelimiter && reader.is(')')) return lookups.read();
        reader.putBack();
        const int32_t n = in.eval_exp();
        reader.VRi_GetHardToken(')', 12);
        return lookups.read(n);
    });
}

}  // namespace

void registerLookupCalls(BuiltinTable& table, LookupBuiltins& lookups) {
    table.set("lookup", [&lookups](Interpreter& in) { return internalCallLookup(in, lookups, 0); });
    table.set("rlookup", [&lookups](Interpreter& in) { return internalCallLookup(in, lookups, 3); });
    table.set("ilookup", [&lookups](Interpreter& in) { return internalCallLookup(in, lookups, 100); });
    table.set("binlookup", [&lookups](Interpreter& in) { return callBinlookup(in, lookups); });
    table.set("use", [&lookups](Interpreter& in) { return callUse(in, lookups); });
    table.set("read", [&lookups](Interpreter& in) { return callRead(in, lookups); });
    table.setCompiled("lookup", [&lookups](Interpreter& in, const CompiledCall& c) { return compiledLookup(in, c, lookups, 0); });
    table.setCompiled("rlookup", [&lookups](Interpreter& in, const CompiledCall& c) { return compiledLookup(in, c, lookups, 3); });
    table.setCompiled("ilookup", [&lookups](Interpreter& in, const CompiledCall& c) { return compiledLookup(in, c, lookups, 100); });
}

}  // namespace vetra
