/*
 * Reads the pieces of a built-in's argument list token by token. A handler opens with openOwn,
 * then alternates an argument reader with moreArguments until that returns false at ")". The
 * argument readers look at one token: a string or field reference is the whole argument, and
 * anything else is put back and evaluated as an expression.
 */
#include "CallFrame.h"

#include "TextNumber.h"

namespace vetra::frame {

// The comma has its own token kind, so the expected kind is chosen from the character before the
// text is compared.
bool isToken(const TokenReader& reader, char c) {
    return reader.type() == (c == ',' ? kOperator : kDelimiter) && reader.is(c);
}

void openOwn(Interpreter& in, int32_t code, const char* routine) {
    in.reader().VRi_GetToken();
    if (!isToken(in.reader(), '(')) in.errors().fail(code, routine);
}

// The separator is consumed either way, so after true the reader stands at the next argument and
// after false it is past the call.
bool moreArguments(Interpreter& in, int32_t code, const char* routine) {
    TokenReader& reader = in.reader();
    reader.VRi_GetToken();
    if (isToken(reader, ',')) return true;
    if (isToken(reader, ')')) return false;
    in.errors().fail(code, routine);
}

Text textArgument(Interpreter& in) {
    TokenReader& reader = in.reader();
    reader.VRi_GetToken();
    if (reader.type() == kFieldRef) return {reader.text(), true, reader.fieldNumber()};
    if (reader.type() == kString) return {reader.text(), false, 0};
    // eval_exp reads its own first token, so the one just examined must go back or the expression
    // would lose its start.
    reader.putBack();
    // A value that refers to no text reads as the empty text: nothing outside
    // the engine's own storage is ever read.
    return {in.textOf(in.eval_exp()).value_or(std::string()), false, 0};
}

void textArgument(Interpreter& in, WorkText& out) {
    TokenReader& reader = in.reader();
    reader.VRi_GetToken();
    if (reader.type() == kFieldRef || reader.type() == kString) {
        // The text is copied into the working text, so it does not depend on the reader's current
        // token.
        out->assign(reader.textView());
        return;
    }
    reader.putBack();
    in.textInto(in.eval_exp(), *out);
}

std::string textArgument(Interpreter& in, std::size_t limit) {
    std::string text = textArgument(in).text;
    // The argument is read in full first, so its length does not affect what follows: with a limit
    // of 79, a text of 100 characters keeps its first 79.
    if (text.size() > limit) text.resize(limit);
    return text;
}

int32_t numberOrTextArgument(Interpreter& in) {
    TokenReader& reader = in.reader();
    reader.VRi_GetToken();
    if (reader.type() == kString || reader.type() == kFieldRef) return leadingInteger(reader.textView());
    reader.putBack();
    return in.eval_exp();
}

void discardArgument(Interpreter& in) {
    TokenReader& reader = in.reader();
    reader.VRi_GetToken();
    if (reader.type() == kString || reader.type() == kFieldRef) return;
    reader.putBack();
    // The value is dropped, but the expression must still be evaluated to move the reader past it
    // and to let its calls take effect.
    in.eval_exp();
}

bool namesCharacters(Interpreter& in, const std::string& name) {
    const VariableEntry* entry = in.VRi_FindVar(name, false);
    // An unknown name answers false, as does a variable of another type.
    return entry != nullptr && (entry->type == vartype::kCharArray || entry->type == vartype::kCharPointer);
}

int32_t resultText(Interpreter& in, std::optional<std::string_view> text, int32_t kind) {
    // Only nullopt fails; an empty text is a valid result and still gets a block.
    if (!text) in.errors().fail(3001, "VRi_AllocMem");
    return in.newText(*text, kind);
}

}  // namespace vetra::frame
