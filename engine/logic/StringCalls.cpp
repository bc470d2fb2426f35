/*
 * Parses the arguments of the string built-ins and passes them to the functions that compute the
 * results. Each handler runs its body inside guarded, with its own failure code and routine name,
 * and takes tokens and expression values strictly in argument order, since they all share the
 * interpreter's one reader. Calls that write go through readDestination first and writeInto last;
 * between the two a destination is held as a number, not a pointer. Calls that produce text answer
 * with a reference to a new engine text, the others with a plain integer. registerStringCalls ties
 * the names to the handlers, and strcpy and strcat also get a compiled form that skips the tokens.
 */
#include "StringCalls.h"

#include <cstring>
#include <functional>

#include "CallFrame.h"
#include "CompiledCalls.h"
#include "Interpreter.h"
#include "PatternMatch.h"
#include "StringBuiltins.h"
#include "TextNumber.h"

namespace vetra {

namespace {

using frame::kTextLimit;

// Where strcpy, strcat and fmtstr write: the field text for a field
// reference, else the engine block an expression's value refers to, with the
// declared size of the variable the expression starts with.
struct Destination {
    bool field = false;
    // Stays 0 for a field, where writeInto does not look at it.
    int32_t reference = 0;
    // Empty when the expression starts with something other than a variable that can be found;
    // then only the block's own size is given as a limit.
    std::optional<int32_t> variableSize;
};

// Looks at one token to choose the kind of destination. A string literal fails with notVariable,
// and a field reference is complete in that one token. Anything else is evaluated as an
// expression, whose value is the reference.
Destination readDestination(Interpreter& in, int32_t notVariable, const char* routine) {
    TokenReader& reader = in.reader();
    reader.VRi_GetToken();
    if (reader.type() == kString) in.errors().fail(notVariable, routine);
    if (reader.type() == kFieldRef) return {true, 0, std::nullopt};
    Destination d;
    if (reader.type() == kVariable) {
        // The size belongs to the first variable, whatever follows it: for buf + 4 it is the
        // declared size of buf, while the reference is the value of the whole sum.
        if (const VariableEntry* entry = in.VRi_FindVar(reader.text(), false)) d.variableSize = entry->size;
    }
    // The token was only looked at, so eval_exp has to find it again as the start of the
    // expression.
    reader.putBack();
    d.reference = in.eval_exp();
    return d;
}

// Runs the writer on the destination's engine-owned bytes, which are looked
// up only now, after every argument was read. A value that refers to no
// engine block is no destination at all. The result is the destination; for
// the field text, which is not a block of its own, a copy of what it holds.
// (`write` is called with the destination and answers 0 or a failure code.)
template <class Writer>
int32_t writeInto(Interpreter& in, FieldText& fieldText, const Destination& d, int32_t notVariable,
                  const char* routine, const Writer& write) {
    StringDestination target;
    if (d.field) {
        target = {fieldText.textBuffer(), std::size_t(FieldText::kTextSize), std::nullopt};
    } else {
        MemoryTable::Span span = in.memory().resolve(uint32_t(d.reference));
        // The writer gets both limits: the bytes the block offers from this reference on, and the
        // declared size if one is known.
        target = {reinterpret_cast<char*>(span.data), span.size, d.variableSize};
    }
    // The size checks come first; with no bytes to write into, nothing is written.
    if (int32_t code = write(target); code != 0) in.errors().fail(code, routine);
    // Reached only when the writer answered 0, so a destination without bytes that also breaks a
    // size check reports the size code, not notVariable. The writer is therefore called with null
    // bytes too and must cope with them.
    if (target.bytes == nullptr) in.errors().fail(notVariable, routine);
    if (!d.field) return d.reference;
    const char* text = fieldText.textBuffer();
    // strnlen keeps the copy inside the buffer even if the text fills it without a NUL.
    return in.newText(std::string_view(text, strnlen(text, FieldText::kTextSize)), frame::kind::kText);
}

// strcpy and strcat: (D, S [, N]).
constexpr int32_t copyNotVariable(bool append) { return append ? 2060 : 2057; }
constexpr int32_t copyOwnCode(bool append) { return append ? 511 : 510; }
constexpr const char* copyRoutine(bool append) { return append ? "call_strcat" : "call_strcpy"; }

// Last step of both the token and the compiled path, so the two give the same failure codes and
// results. The source is a view and must stay valid until this returns.
int32_t copyInto(Interpreter& in, FieldText& fieldText, const Destination& d, std::string_view source,
                 std::optional<int32_t> count, bool append) {
    return writeInto(in, fieldText, d, copyNotVariable(append), copyRoutine(append), [&](const StringDestination& target) {
        return append ? appendString(target, source, count) : copyString(target, source, count);
    });
}

int32_t copyCall(Interpreter& in, FieldText& fieldText, bool append) {
    const int32_t notVariable = copyNotVariable(append);
    const int32_t noClose = append ? 2061 : 2058;
    const char* routine = copyRoutine(append);
    return guarded(in.errors(), copyOwnCode(append), routine, [&]() -> int32_t {
        TokenReader& reader = in.reader();
        // The second argument selects the failure code, 2073 plus the id: a missing parenthesis
        // (12) fails with 2085, a missing comma (18) with 2091.
        reader.VRi_GetHardToken('(', 12);
        const Destination d = readDestination(in, notVariable, routine);
        reader.VRi_GetHardToken(',', 18);
        frame::WorkText sourceText(in);
        frame::textArgument(in, sourceText);
        // The cut comes before the count is applied, so a larger count cannot bring back the tail.
        if (sourceText->size() > kTextLimit) sourceText->resize(kTextLimit);
        const std::string& source = *sourceText;
        // No count and a count of 0 are different things: the writers receive an empty optional
        // for the first.
        std::optional<int32_t> count;
        // When this answers false the list is already closed, so the ')' is read only inside the
        // branch. The other calls with optional arguments rely on the same rule.
        if (frame::moreArguments(in, noClose, routine)) {
            count = in.eval_exp();
            reader.VRi_GetHardToken(')', 12);
        }
        return copyInto(in, fieldText, d, source, count, append);
    });
}

// The same compiled, its destination an expression (the compiler leaves a
// literal or a field to the token path): the variable the expression starts
// with looked up first, then the destination, the source and the count
// evaluated in turn.
int32_t compiledCopy(Interpreter& in, FieldText& fieldText, const CompiledCall& call, bool append) {
    return guarded(in.errors(), copyOwnCode(append), copyRoutine(append), [&]() -> int32_t {
        Destination d;
        if (const std::string* name = call.leadingVariable(0)) {
            if (const VariableEntry* entry = in.VRi_FindVar(*name, false)) d.variableSize = entry->size;
        }
        d.reference = call.number(0);
        // Declared before the view taken from it, and in scope until copyInto has returned.
        ArgumentRoom room(in);
        std::string_view source = call.text(1, room);
        // Same limit as in copyCall, but here only the view is narrowed and nothing is copied.
        if (source.size() > kTextLimit) source = source.substr(0, kTextLimit);
        std::optional<int32_t> count;
        if (call.count() > 2) count = call.number(2);
        return copyInto(in, fieldText, d, source, count, append);
    });
}

// Takes (D, format, value), all three required. The format is kept in a string of its own, so
// evaluating the value cannot change it before the write.
int32_t callFmtstr(Interpreter& in, FieldText& fieldText) {
    return guarded(in.errors(), 512, "call_fmtstr", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const Destination d = readDestination(in, 2063, "call_fmtstr");
        reader.VRi_GetHardToken(',', 18);
        const std::string format = frame::textArgument(in, kTextLimit);
        reader.VRi_GetHardToken(',', 18);
        const int32_t value = in.eval_exp();
        reader.VRi_GetHardToken(')', 12);
        // The format is applied by formatInteger, never handed to printf.
        return writeInto(in, fieldText, d, 2063, "call_fmtstr", [&](const StringDestination& target) {
            return formatString(target, format, value);
        });
    });
}

int32_t callStrlen(Interpreter& in) {
    return guarded(in.errors(), 489, "call_strlen", [&]() -> int32_t {
        frame::openOwn(in, 2033, "call_strlen");
        const std::string s = frame::textArgument(in).text;
        in.reader().VRi_GetHardToken(')', 12);
        return int32_t(s.size());
    });
}

int32_t callVal(Interpreter& in) {
    return guarded(in.errors(), 498, "call_val", [&]() -> int32_t {
        frame::openOwn(in, 2043, "call_val");
        TokenReader& reader = in.reader();
        reader.VRi_GetToken();
        // Only the first token is tested. An integer variable there fails with 505; a name that is
        // not found goes on to textArgument like any other text.
        if (reader.type() == kVariable) {
            const VariableEntry* entry = in.VRi_FindVar(reader.text(), false);
            if (entry != nullptr && entry->type == vartype::kInt) in.errors().fail(505, "call_val");
        }
        reader.putBack();
        const std::string s = frame::textArgument(in).text;
        reader.VRi_GetHardToken(')', 12);
        // Text after the number is ignored: " -12ab" gives -12 and "abc" gives 0. "3000000000"
        // passes the 32-bit range and gives 2147483647.
        return leadingInteger(s);
    });
}

int32_t callGetnum(Interpreter& in) {
    return guarded(in.errors(), 507, "call_getnum", [&]() -> int32_t {
        in.reader().VRi_GetHardToken(')', 12);
        return 0;
    });
}

// strcmp and at: (S1, S2 [, N]).
int32_t compareCall(Interpreter& in, bool position) {
    const char* routine = position ? "call_at" : "call_strcmp";
    return guarded(in.errors(), position ? 509 : 508, routine, [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        // An own string, so reading the second argument cannot disturb the first.
        const std::string s1 = frame::textArgument(in).text;
        reader.VRi_GetHardToken(',', 18);
        const std::string s2 = frame::textArgument(in).text;
        // Used when N is left out: at starts from 1, strcmp from 80.
        int32_t n = position ? 1 : 80;
        if (frame::moreArguments(in, position ? 2056 : 2055, routine)) {
            n = in.eval_exp();
            reader.VRi_GetHardToken(')', 12);
        }
        return position ? positionOf(s1, s2, n) : compareStrings(s1, s2, n);
    });
}

int32_t callMatch(Interpreter& in) {
    return guarded(in.errors(), 514, "call_match", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const std::string text = frame::textArgument(in).text;
        reader.VRi_GetHardToken(',', 18);
        const std::string pattern = frame::textArgument(in).text;
        reader.VRi_GetHardToken(')', 12);
        // The call names the text first, but VRi_MatchPattern takes the pattern first.
        return VRi_MatchPattern(pattern, text);
    });
}

// Takes (value, list [, pattern [, start [, length]]]). The optional arguments are nested, so each
// can be given only after the one before it, and those left out keep the defaults of
// InlistOptions.
int32_t callInlist(Interpreter& in) {
    return guarded(in.errors(), 502, "call_inlist", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        frame::WorkText value(in), list(in), pattern(in);
        frame::textArgument(in, value);
        reader.VRi_GetHardToken(',', 18);
        // A literal list was split when the logic loaded: its token is read, not its text again.
        const InlistItems* items = nullptr;
        // Must be asked before the list token is read, because nextIndex names the token still to
        // come.
        if (reader.decoded() != nullptr) items = reader.decoded()->compiled().listAt(reader.nextIndex());
        if (items != nullptr)
            reader.VRi_GetToken();
        else
            frame::textArgument(in, list);
        // Filled only if a third argument follows, so it is emptied first.
        pattern->clear();
        InlistOptions options;
        if (frame::moreArguments(in, 2047, "call_inlist")) {
            frame::textArgument(in, pattern);
            options.pattern = *pattern;
            if (frame::moreArguments(in, 2047, "call_inlist")) {
                options.start = in.eval_exp();
                if (frame::moreArguments(in, 2047, "call_inlist")) {
                    options.length = in.eval_exp();
                    reader.VRi_GetToken();
                    // Tested by hand so that a missing ')' fails with 2047, like the other list
                    // errors of this call; VRi_GetHardToken would give 2085.
                    if (!frame::isToken(reader, ')')) in.errors().fail(2047, "call_inlist");
                }
            }
        }
        return items != nullptr ? inlistOf(*value, *items, options) : inlistOf(*value, *list, options);
    });
}

// left and right: (S, N).
int32_t cutCall(Interpreter& in, bool fromLeft) {
    const char* routine = fromLeft ? "call_left" : "call_right";
    return guarded(in.errors(), fromLeft ? 516 : 517, routine, [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const std::string s = frame::textArgument(in).text;
        reader.VRi_GetHardToken(',', 18);
        const int32_t n = in.eval_exp();
        reader.VRi_GetHardToken(')', 12);
        // The result text is made only after the ')' was found, so a malformed call leaves none
        // behind.
        return frame::resultText(in, fromLeft ? leftOf(s, n) : rightOf(s, n),
                                 fromLeft ? frame::kind::kLeft : frame::kind::kRight);
    });
}

int32_t callSubstr(Interpreter& in) {
    return guarded(in.errors(), 521, "call_substr", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const std::string s = frame::textArgument(in).text;
        reader.VRi_GetHardToken(',', 18);
        const int32_t start = in.eval_exp();
        // Stays empty when no length is given, which substringOf can tell from a length of 0.
        std::optional<int32_t> length;
        if (frame::moreArguments(in, 2069, "call_substr")) {
            length = in.eval_exp();
            reader.VRi_GetHardToken(')', 12);
        }
        return frame::resultText(in, substringOf(s, start, length), frame::kind::kSubstr);
    });
}

int32_t callTrim(Interpreter& in) {
    return guarded(in.errors(), 518, "call_trim", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const std::string s = frame::textArgument(in).text;
        reader.VRi_GetHardToken(',', 18);
        const int32_t ends = in.eval_exp();
        reader.VRi_GetHardToken(')', 12);
        return frame::resultText(in, trimmedOf(s, ends), frame::kind::kTrim);
    });
}

int32_t callUpperLower(Interpreter& in, int32_t caseFlag) {
    return guarded(in.errors(), 519, "call_upperlower", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        // The argument's temporary lives until the end of this statement, so changedCase can read
        // it without a named copy.
        const int32_t result = in.newText(changedCase(frame::textArgument(in).text, caseFlag), frame::kind::kCase);
        reader.VRi_GetHardToken(')', 12);
        return result;
    });
}

int32_t callJustified(Interpreter& in, FieldText& fieldText, RecordLayouts& layouts) {
    return guarded(in.errors(), 520, "call_justified", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        // Kept whole, not just its text, because the field number is needed below.
        const frame::Text s = frame::textArgument(in);
        reader.VRi_GetHardToken(',', 18);
        const int32_t side = in.eval_exp();
        reader.VRi_GetHardToken(')', 12);
        // Stays empty for text that is not from a field, or whose field is not found; isJustified
        // then has only the text to go by.
        std::optional<int32_t> fieldLength;
        if (s.fromField) {
            // Turns the local number into a row index. A negative answer means no such field; any
            // other must be a valid row of layouts.
            const int32_t field = fieldText.VRi_FieldByLocalNum(s.fieldNumber);
            if (field >= 0) fieldLength = layouts.rows()[std::size_t(field)].length;
        }
        return isJustified(s.text, side, fieldLength);
    });
}

}  // namespace

// The handlers keep a pointer to fieldText and a reference to layouts, so both must outlive the
// table.
void registerStringCalls(BuiltinTable& table, FieldText& fieldText, RecordLayouts& layouts) {
    FieldText* text = &fieldText;
    table.set("strlen", callStrlen);
    table.set("val", callVal);
    table.set("getnum", callGetnum);
    table.set("strcmp", [](Interpreter& in) { return compareCall(in, false); });
    table.set("at", [](Interpreter& in) { return compareCall(in, true); });
    table.set("strcpy", [text](Interpreter& in) { return copyCall(in, *text, false); });
    table.set("strcat", [text](Interpreter& in) { return copyCall(in, *text, true); });
    // Registered beside the token form, not instead of it: a call whose destination is a literal
    // or a field still needs copyCall.
    table.setCompiled("strcpy", [text](Interpreter& in, const CompiledCall& call) { return compiledCopy(in, *text, call, false); });
    table.setCompiled("strcat", [text](Interpreter& in, const CompiledCall& call) { return compiledCopy(in, *text, call, true); });
    table.set("fmtstr", [text](Interpreter& in) { return callFmtstr(in, *text); });
    table.set("match", callMatch);
    table.set("inlist", callInlist);
    table.set("left", [](Interpreter& in) { return cutCall(in, true); });
    table.set("right", [](Interpreter& in) { return cutCall(in, false); });
    table.set("substr", callSubstr);
    table.set("trim", callTrim);
    // The flag passed to changedCase is 1 for upper and -1 for lower.
    table.set("upper", [](Interpreter& in) { return callUpperLower(in, 1); });
    table.set("lower", [](Interpreter& in) { return callUpperLower(in, -1); });
    table.set("justified", [text, &layouts](Interpreter& in) { return callJustified(in, *text, layouts); });
}

}  // namespace vetra
