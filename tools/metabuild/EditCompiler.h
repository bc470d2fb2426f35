// Compiles edit logic written as text into the encoded form the engine
// runs: one byte per keyword, operator and delimiter, length-prefixed
// literals, field references by local number, built-in calls by index, skip
// counts after if/else/while/for/do, and a header with the offsets of the
// user functions.
//
// The text: C-like statements (declarations of char and int variables and
// char arrays, if/else, while, do-while, for, blocks, return), expressions
// with = || && == != < > <= >= + - * / % (or mod) ! and parentheses, the
// constants dt_today dt_unknown fail pass dt_max dt_exact, string literals
// "...", character constants 'x', field references #S"name" (also #L, #T)
// or #<local number>, calls of the built-ins by name, and user functions
// defined after the main part as
//     function name(int a, char b) { ... }
// Comments: // to the end of the line and /* ... */.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace metabuild {

class CompileError : public std::runtime_error {
public:
    CompileError(int line, const std::string& what)
        : std::runtime_error("logic line " + std::to_string(line) + ": " + what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

struct CompiledEdit {
    std::string logic;                 // the encoded logic, without its NUL
    std::vector<int32_t> fields;       // local numbers of the fields it names, in order
};

// Resolves a field reference #S"name" (kind S, L or T): its local number,
// or a negative number when no field has that name.
using FieldResolver = std::function<int32_t(char kind, const std::string& name)>;

CompiledEdit compileEdit(const std::string& source, const FieldResolver& fields);

}  // namespace metabuild
