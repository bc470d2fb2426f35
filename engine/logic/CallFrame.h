// The argument forms every built-in reads from the encoded logic right after
// its call token: the built-in's own check of "(", the token after an
// optional argument, text arguments (a string literal, a field reference or
// an expression that refers to a text), numbers and results kept in engine
// memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Interpreter.h"

namespace vetra::frame {

// The working copies of text arguments: the token text holds at most 79.
constexpr std::size_t kTextLimit = 79;

// Memory kinds of the built-ins' result blocks.
namespace kind {
constexpr int32_t kText = 28;  // getfield; also getvar, hook arguments and copies of the field text
constexpr int32_t kLeft = 29, kRight = 30, kTrim = 31, kCase = 32, kSubstr = 33;
}  // namespace kind

// Whether the token just read is the delimiter "(", ")" or ";" or the
// operator ",". The kind counts as well as the text: a call token's text is
// the built-in's index, which for set_flag reads as ")" and for strcat as ",".
bool isToken(const TokenReader& reader, char c);

// Reads a token and fails with the built-in's own code unless it is "(".
void openOwn(Interpreter& in, int32_t code, const char* routine);

// After an argument: true for ",", false for ")", else the
// built-in's own code for a missing closing parenthesis.
bool moreArguments(Interpreter& in, int32_t code, const char* routine);

// A text argument with where it came from; a field reference keeps its number.
struct Text {
    std::string text;
    bool fromField = false;
    int32_t fieldNumber = 0;
};
Text textArgument(Interpreter& in);

// A working text of the interpreter for one built-in call: its room is kept
// for the next call.
class WorkText {
public:
    explicit WorkText(Interpreter& in) : in_(in), text_(in.takeWorkText()) {}
    ~WorkText() { in_.giveBackWorkText(); }
    WorkText(const WorkText&) = delete;
    WorkText& operator=(const WorkText&) = delete;
    std::string& operator*() { return text_; }
    std::string* operator->() { return &text_; }

private:
    Interpreter& in_;
    std::string& text_;
};

// textArgument's text into a working text.
void textArgument(Interpreter& in, WorkText& out);

// A text argument cut to its first `limit` characters.
std::string textArgument(Interpreter& in, std::size_t limit);

// A number given as a literal or field reference (its leading integer) or as
// an expression (its value): the flag argument of set_flag.
int32_t numberOrTextArgument(Interpreter& in);

// Reads a text or number argument and drops it: the output built-ins, which
// show nothing, still evaluate what they are given.
void discardArgument(Interpreter& in);

// True when the variable a token names holds a reference to characters (a
// char array or char pointer), so its value is taken as text, never a number
// as text.
bool namesCharacters(Interpreter& in, const std::string& name);

// A new block at the current level holding the text; nullopt (a negative
// size from left, right or substr) fails as the memory manager fails it.
int32_t resultText(Interpreter& in, std::optional<std::string_view> text, int32_t kind);

}  // namespace vetra::frame
