// Statements compiled when the logic loads against the same logic read token
// by token: every snippet, well-formed or malformed, and every cut and
// damaged form of its encoding (skip counts and line feeds included) gives
// the same result, failure code, text, messages and variables both ways.
// Each logic runs twice on one engine, first over another record, so that
// where compiled logic found its variables in the first run (declared in
// other branches, by a table, by a deeper call) is put to the test in the
// second.
#include <sstream>

#include "BuiltinTestSupport.h"

#include "EditCompiler.h"
#include "logic/BuiltinTable.h"
#include "logic/DecodedLogic.h"

using namespace builtintest;

namespace {

struct Observed {
    int32_t result = 0;
    int32_t code = 0;
    bool endedByReturn = false;
    std::string text;       // the text a result refers to, if any
    std::string variables;  // each local: name, type, size and value
    std::string memory;     // each live block of the run's levels: handle, level, kind, size and bytes
    std::string firstRun;   // the first run's result, code, variables and memory
    std::vector<std::string> messages;
    bool operator==(const Observed& o) const {
        return result == o.result && code == o.code && endedByReturn == o.endedByReturn && text == o.text &&
               variables == o.variables && memory == o.memory && firstRun == o.firstRun && messages == o.messages;
    }
};

std::ostream& operator<<(std::ostream& out, const Observed& r) {
    out << "result " << r.result << " code " << r.code << " return " << r.endedByReturn << " text \"" << r.text
        << "\" variables {" << r.variables << "} memory {" << r.memory << "} first run {" << r.firstRun << "} messages";
    for (const std::string& m : r.messages) out << " [" << m << "]";
    return out;
}

bool loops(const std::string& source) {
    return source.find("while") != std::string::npos || source.find("for (") != std::string::npos;
}

// The caller's function of the nested-run test: on the first message it
// runs another logic on the same engine, inside the built-in that added it.
struct InnerRun {
    vetra::TMetaFile* mf = nullptr;
    const vetra::DecodedLogic* logic = nullptr;
    bool ran = false;
    int32_t result = 0;
};
InnerRun* innerRun = nullptr;
void runInnerLogicOnce(int32_t, const char*) {
    if (innerRun == nullptr || innerRun->ran) return;
    innerRun->ran = true;
    try {
        innerRun->result = innerRun->mf->interpreter.VRi_interpret(*innerRun->logic);
    } catch (const vetra::EngineFailure&) {
        innerRun->result = kFails;
    }
}

}  // namespace

class CompiledStatementsAgainstTokenPath : public BuiltinCalls {
protected:
    enum class Path { kTokens, kExpressions, kStatements };

    // The logic on a fresh engine, read token by token, with its expressions
    // compiled, or with its expressions and statements compiled.
    Observed runWith(const std::string& logic, Path path, std::size_t* statements = nullptr) {
        reopen();
        vetra::DecodedLogic decoded(logic, path != Path::kTokens, path == Path::kStatements);
        if (statements != nullptr) *statements = decoded.statements().count();
        Observed r;
        put(20, "");
        mf->layouts.noteRecordChange();
        runOnce(decoded, r);
        std::ostringstream first;
        first << r.result << ' ' << r.code << ' ' << r.variables << ' ' << r.memory;
        r = Observed{};
        r.firstRun = first.str();
        mf->errors.VRi_SetLastEngineError(0);
        put(20, "Smith");
        mf->layouts.noteRecordChange();
        runOnce(decoded, r);
        for (int32_t i = 1; i <= mf->messages.VRi_MessageCount(); ++i) r.messages.push_back(mf->messages.text(i));
        return r;
    }

    void runOnce(const vetra::DecodedLogic& decoded, Observed& r) {
        try {
            r.result = mf->interpreter.VRi_interpret(decoded);
            r.text = mf->interpreter.textOf(r.result).value_or("");
            r.endedByReturn = mf->interpreter.endedByReturn();
        } catch (const vetra::EngineFailure&) {
            r.result = kFails;
            r.code = mf->errors.last();
        }
        std::ostringstream variables;
        vetra::LocalTable& locals = mf->interpreter.locals();
        for (std::size_t i = 0; i < locals.count(); ++i) {
            const vetra::VariableEntry& v = locals.at(i);
            variables << v.name << ':' << v.type << ':' << v.size << ':' << v.value << ' ';
        }
        r.variables = variables.str();
        // What a run left in memory (a main-level return keeps it): the
        // blocks of the run's levels (2 to 99), made by declarations and
        // built-ins at the block levels they ran at.
        std::ostringstream memory;
        const vetra::MemoryTable& table = mf->memory;
        for (uint32_t handle = 1; handle <= table.highestInUse() && handle < table.capacity(); ++handle) {
            const uint32_t level = table.levelOf(handle);
            if (level < 2 || level >= 100) continue;
            const uint32_t size = table.blockSize(handle);
            const unsigned char* bytes = table.block(handle);
            memory << handle << ':' << level << ':' << table.VRi_MemKind(handle) << ':' << size << ':'
                   << std::string(reinterpret_cast<const char*>(bytes), bytes != nullptr ? size : 0) << ' ';
        }
        r.memory = memory.str();
    }

    void expectSame(const std::string& logic, const std::string& note) {
        const Observed tokens = runWith(logic, Path::kTokens);
        EXPECT_EQ(tokens, runWith(logic, Path::kStatements)) << note << " logic " << printable(logic);
        EXPECT_EQ(tokens, runWith(logic, Path::kExpressions)) << note << " logic " << printable(logic);
    }
};

TEST_F(CompiledStatementsAgainstTokenPath, SameResultsCodesVariablesAndMessagesAsTheTokenPath) {
    struct Snippet {
        const char* source;
        int32_t result;  // the token path's, as a check of the snippet (kFails: fails)
    };
    const Snippet kSnippets[] = {
        // if and else, skip counts, blocks, nesting, a dangling else.
        {"if (1) return 2; return 3;", 2},
        {"if (0) return 2; else return 4; return 3;", 4},
        {"int x; x = 0; if (x == 0) { x = 5; x = x * 2; } else { x = 7; } return x;", 10},
        {"int x, y; x = 3; y = 0; if (x > 2) if (x > 5) y = 1; else y = 2; else y = 3; return y;", 2},
        {"int x; if (empty(#20)) x = 1; else if (lookup(#20, \"CODES.DBF.CODE\")) x = 2; else x = 3; return x;", 3},
        {"int x; x = 1; if (x) x = 2; else x = 3; if (!x) x = 4; else x = x + 10; return x;", 12},
        {"if (1) { if (0) { return 1; } else { return 2; } } return 3;", 2},
        {"if (1) ; return 3;", 3},
        {"if (strlen(#20) == 5) { set_error(7); return pass; } return fail;", 1},
        // A false if without else leading on to a loop read token by token, to
        // the end of a block and to the end of the logic.
        {"int x; x = 0; if (x) x = 5; for (x = 1; x < 3; x = x + 1) x = x; return x;", 3},
        {"int x; x = 1; if (1) { x = 2; if (x == 3) x = 4; } return x;", 2},
        {"int x; x = 1; if (x == 3) x = 4;", 1},
        // Assignments, declarations, expression statements.
        {"char c; char *p; int a, *b; a = 'A'; c = a + 1; b = c; return c + b;", 132},
        {"char s[4]; s = 66; return s[0];", 66},
        {"char *p; p = 5; return p;", kFails},  // a char pointer takes the value in the byte it points at
        {"int x; x = 1; { int x; x = 2; } return x;", 1},  // the "}" ends the edit
        {"int x; x = 2; x; strlen(#20); x + 1; return x;", 2},
        // One-name declarations made again at their entry: a name declared
        // twice, as another type, and in a function each call declares again.
        {"int a; int a; a = 3; return a;", 3},
        {"int a; a = 1; char a; a = 66; return a;", 66},
        {"return f(1) * 10 + f(2); function f(int n) { int k; k = n; int j; j = k + 1; return j; }", 23},
        {"int nineteen_chars_long; nineteen_chars_long = 4; return nineteen_chars_long;", 4},
        {"int a; a = strlen(left(#20, 3)) * 100 + inlist(#20, \"Jones,Smith\"); return a;", 301},
        {"int x; x = 0; if (x = 1) return 5; return 6;", 5},
        // Failures: unknown variables, division by zero, a missing value.
        {"int x; x = y; return x;", kFails},
        {"y = 3; return y;", kFails},
        {"int x; x = 7 / 0; return x;", kFails},
        {"if (x) return 1; return 2;", kFails},
        {"if (1 / 0) return 1; return 2;", kFails},
        {"return;", 0},
        // Loops, compiled or read token by token around compiled bodies.
        {"int i, n; i = 0; n = 0; while (i < 6) { n = n + i; i = i + 1; } return n;", 15},
        {"int i; i = 0; while (i < 3) i = i + 1; return i;", 3},
        {"int i; i = 0; if (1) while (i < 3) i = i + 1; return i;", 3},
        {"int i; i = 9; while (i < 3) i = i + 1; return i;", 9},
        {"int x; x = 3; while (x) { x = x - 1; if (x == 1) return 10; } return 0;", 10},
        {"int x; for (x = 0; x < 3; x = x + 1) { x = x; } return x;", 3},
        {"int x; x = 0; do { x = x + 1; } while (x < 4); return x;", 4},
        // User functions: a return inside a function's if ends only that if.
        {"return h(); function h() { if (1) return 5; return 9; }", 9},
        {"int r; r = f(3); return r; function f(int n) { int k; k = n * 2; if (k > 4) return k + 1; return 0; }", 0},
        {"int x; x = 1; f(); return x; function f() { int x; x = 5; return 0; }", 5},
        // Variables declared in branches one record takes and the other not,
        // shadowed in nested blocks, declared by a table, bound in deeper calls.
        {"if (empty(#20)) { int a; a = 4; } int b, c; b = 5; c = 7; return b * 10 + c;", 57},
        {"int b; if (!empty(#20)) { int a; a = 4; b = a; } else b = 9; int c; c = b + 1; return c * 10 + b;", 54},
        {"int x; x = 1; if (1) { int x; x = x + 2; if (x) { int x; x = x + 3; } } return x;", 3},
        {"int x; x = 2; if (1) { char x; x = 65; } return x;", 65},
        {"int CODE, k; CODE = 3; k = lookup(#20, \"CODES.DBF.CODE\"); if (CODE) k = k + 10; return k;", 10},
        {"int n; n = 1; if (empty(#20)) n = lookup(\"AB\", \"CODES.DBF.CODE\"); int CODE; CODE = 4; return CODE + n;", 5},
        {"int k; k = f(3); return k; function f(int n) { int k; k = n; if (n > 0) k = f(n - 1) * 10 + n; return k; }",
         123},
        {"int n; n = 7; return f(2) + n; function f(int n) { int m; m = n; if (m > 0) m = f(m - 1) + n; return m; }", 10},
        // Each comparison by each outcome, against a constant and against a
        // variable, and && and || by each truth of their sides.
        {"int a; a = 4; return (a < 5) + (a <= 5) * 2 + (a == 5) * 4 + (a >= 5) * 8 + (a != 5) * 16 + (a > 5) * 32;", 19},
        {"int a; a = 5; return (a < 5) + (a <= 5) * 2 + (a == 5) * 4 + (a >= 5) * 8 + (a != 5) * 16 + (a > 5) * 32;", 14},
        {"int a; a = 6; return (a < 5) + (a <= 5) * 2 + (a == 5) * 4 + (a >= 5) * 8 + (a != 5) * 16 + (a > 5) * 32;", 56},
        {"int a, b; a = 5; b = -7; return (a < b) + (a <= b) * 2 + (a == b) * 4 + (a >= b) * 8 + (a != b) * 16 + (b > a) * 32;",
         24},
        {"int m; m = -2147483647 - 1; return (m < 2147483647) + (2147483647 > m) * 2 + (m >= m) * 4 + (m < -1) * 8;", 15},
        {"return (0 && 0) + (0 && 3) * 2 + (3 && 0) * 4 + (3 && -1) * 8 + (0 || 0) * 16 + (0 || 3) * 32 + (3 || 0) * 64 + "
         "(-2 || 3) * 128;",
         232},
        // Calls compared with constants, in conditions and chains of && and ||.
        {"if (strlen(#20) > 4 && strlen(#20) != 9) return 1; return 2;", 1},
        {"if (empty(#20) == 0 || strlen(#20) < 0) return 3; return 4;", 3},
        {"if (!inlist(#20, \"Jones\") && inlist(#20, \"Smith\") || 0) return 5 * 2; return 4;", 10},
        {"int r; r = valid_date(\"01/02/2003\"); if (r == 0 || r == dt_unknown) return pass; return fail;", 1},
        // The true branch of an if returning a constant inside a function
        // (the function's own return, whose reader is placed), and an if
        // returning a computed value.
        {"return f(1) * 10 + f(0); function f(int n) { if (n == 1) return 5; return 6; }", 66},
        {"int x; x = 4; if (x >= 4) return x * 3; return 0;", 12},
        // Arrays declared with their sizes: storage at the run's level, in
        // the order of the names; sizes that are computed, negative, too
        // large, unknown or left to the token path (a user function).
        {"char key[8]; strcpy(key, #20); strcat(key, \"X\"); if (lookup(key, \"CODES.DBF.CODE\")) return 1; return strlen(key);",
         6},
        {"int n, a[3]; char *p, s[strlen(#20) + 1], c; n = 2; s = 65; return s[0] + n + strlen(#20) + a[1];", 72},
        {"char s[0]; return 1;", kFails},
        {"char s[-1]; return 1;", kFails},
        {"char s[70000]; return 1;", kFails},
        {"int a[40000]; return 1;", kFails},
        {"char s[m]; return 1;", kFails},
        {"char s[1 / 0]; return 1;", kFails},
        {"int x; x = 1; char s[4]; char t[x]; return x;", 1},
        {"char s[f()]; return strlen(s); function f() { char t[2]; return 3; }", 0},
        // strcpy and strcat as statements: into a variable or an expression
        // naming one, with counts, past the size, into a field (read token
        // by token), into a number.
        {"char s[9]; strcpy(s, #20, 3); strcat(s, \"xy\", -4); strcat(s + 0, \"!\"); return strlen(s) * 100 + s[5];", 832},
        {"char s[4]; strcpy(s, #20); return 1;", kFails},
        {"char s[9]; strcpy(s, \"ab\"); strcat(s, left(#20, 2)); strcpy(#20, s); return strlen(#20);", 5},
        {"int k; strcpy(k, \"a\"); return 1;", kFails},
        {"char s[6]; strcpy(s, \"abc\"); strcat(s, s); return strlen(s);", kFails},
        // Blocks as branches: nested, empty, with an else block, at the end
        // of the logic, with a loop inside, and in a function.
        {"int x; x = 1; if (x) { if (x == 1) { x = x + 10; } else { x = 3; } x = x * 2; } else { x = 0; } return x;", 22},
        {"if (empty(#20)) { } else { int y; y = 3; return y; } return 4;", 3},
        {"if (1) { } return 4;", 4},
        // What a block makes at its level stays after its "}" (the level goes back, nothing is freed).
        {"int r; if (!empty(#20)) { r = left(#20, 2); } else { r = right(\"xyz\", 1); } return strlen(r);", 2},
        {"int x; x = 1; if (x) { char s[3]; x = 2; }", 1},
        {"int i; if (1) { for (i = 0; i < 2; i = i + 1) { i = i; } return i; } return 9;", 2},
        {"return f(1) + f(0) * 10; function f(int n) { if (n) { return 7; } return 8; }", 87},
        {"int x; x = 0; if (!empty(#20)) { x = 1; { x = 2; } x = 3; } return x;", 1},
        {"int x; x = 5; if (x) { x = x - 1; if (x == 4) return x; x = 0; } return 9;", 4},
        // Ifs returning a constant whose condition is one or two calls on a
        // field (empty, inlist, match; under !; joined by && or ||), each
        // true in one run and false in the other or false in both; a date
        // field read first in the run (its empty is not kept with a shared
        // read), alone, first or second; the same ifs with an else, in a
        // function, in a block, after declarations and assignments.
        {"if (empty(#20)) return 7; return 8;", 8},
        {"if (!empty(#20)) return 7; return 8;", 7},
        {"if (empty(#20) && empty(#21)) return 1; if (empty(#21) && inlist(#20, \"Smith\")) return 2; return 3;", 2},
        {"if (empty(#20) || !empty(#21)) return 1; if (!empty(#21) || match(#20, \"Aaaaa\")) return 2; return 3;", 3},
        {"if (inlist(#20, \"Jones,Smith\")) return 4; if (match(#20, \"aaaaa\")) return 5; return 6;", 4},
        {"if (!inlist(#20, \"Smith\")) return 1; if (match(#20, \"dd\") || inlist(#20, \"x\")) return 2; return 3;", 3},
        {"if (inlist(#20, \"Jones\") && !empty(#20)) return 1; if (empty(#21) && inlist(#21, \"x\")) return 2; return 3;",
         3},
        {"if (empty(#40)) return 1; return 2;", 1},
        {"if (!empty(#40)) return 7; if (!inlist(#20, \"Smith\") || !empty(#40)) return 8; return 9;", 9},
        {"if (empty(#40) || empty(#20)) return 1; if (empty(#40)) return 3; return 2;", 1},
        {"if (empty(#20) || empty(#40)) return 1; return 2;", 1},
        {"if (!empty(#20) && !empty(#40)) return 1; if (empty(#40) && !empty(#20)) return 4; return 2;", 4},
        {"if (empty(#30) || inlist(#30, \"0-9\")) return 1; if (match(#40, \"dd\")) return 5; return 2;", 2},
        {"if (empty(#20)) return 1; else return 2; return 3;", 2},
        {"return f() * 10 + f(); function f() { if (empty(#20)) return 5; if (!inlist(#20, \"Smith\")) return 4; return 6; }",
         66},
        {"if (!empty(#20)) { if (inlist(#20, \"Smith\")) return 3; } return 4;", 3},
        {"if (1) if (empty(#21)) return 5; return 4;", 5},
        {"int x; if (empty(#20)) return 1; x = strlen(#20); if (x > 4 && x != 9) return 2; return 3;", 2},
        {"int r; r = strlen(#20); if (r == 0 || r == 5) return 1; return 2;", 1},
        {"if (lookup(#20, \"CODES.DBF.CODE\")) return 1; if (strlen(#20) == 5 && empty(#21)) return 2; return 3;", 2},
        {"if (empty(#20)) return fail; if (!inlist(#20, \"Smith\")) return pass; return 2;", 2},
    };
    std::size_t compiled = 0;
    for (const Snippet& s : kSnippets) {
        const std::string logic = metabuild::compileEdit(s.source, nullptr).logic;
        ASSERT_FALSE(logic.empty()) << s.source;
        std::size_t statements = 0;
        const Observed read = runWith(logic, Path::kTokens);
        runWith(logic, Path::kStatements, &statements);
        compiled += statements;
        EXPECT_EQ(s.result, read.result) << s.source;
        EXPECT_EQ(s.result == kFails, read.code != 0) << s.source;
        expectSame(logic, s.source);
        // Every cut of the encoding, and each byte in turn damaged into a
        // delimiter, an operator, a line feed, a digit (which changes skip
        // counts) or an else (not for loops, which damage could keep from ending).
        if (loops(s.source)) continue;
        for (std::size_t cut = 1; cut < logic.size(); ++cut) expectSame(logic.substr(0, cut), std::string("cut: ") + s.source);
        for (std::size_t at = 1; at < logic.size(); ++at) {
            for (char damage : {')', ';', '+', '\n', '9', 'A', '}'}) {
                std::string damaged = logic;
                damaged[at] = damage;
                expectSame(damaged, std::string("damaged: ") + s.source);
            }
        }
    }
    EXPECT_GT(compiled, 60u);  // most statements of the table are compiled
}

TEST_F(CompiledStatementsAgainstTokenPath, ArrayDeclarationsAndCopiesIntoVariablesAreCompiled) {
    // The statement starting at the logic's first token, at its strcpy call
    // and at its strcat call: compiled or left to the token path (a field or
    // literal destination, a size the compiler leaves to the token path).
    const struct {
        const char* source;
        bool declaration, copy, append;
    } kLogics[] = {
        {"char key[6]; if (empty(#20) || empty(#21)) return pass; strcpy(key, #20); strcat(key, #21); "
         "if (lookup(key, \"CODES.DBF.CODE\")) return pass; return fail;",
         true, true, true},
        {"int n, a[3], b; char s[n + 2], *p; strcpy(s, \"a\", 1); strcat(s + 0, #20, -2); return 0;", true, true, true},
        {"char s[4]; strcpy(#20, s); strcat(\"a\", s); return 0;", true, false, false},
        {"char s[f()]; strcpy(s, \"a\"); strcat(s, s, 2, 3); return 0; function f() { return 3; }", false, true, false},
    };
    auto compiledAt = [](const vetra::DecodedLogic& logic, std::size_t position) {
        const vetra::DecodedToken* token = logic.tokenAt(position);
        return token != nullptr && logic.statements().at(logic.indexOf(*token)) != nullptr;
    };
    auto call = [](const char* name) { return std::string("M") + char('A' + vetra::BuiltinTable::indexOf(name)); };
    for (const auto& l : kLogics) {
        const std::string encoded = metabuild::compileEdit(l.source, nullptr).logic;
        const vetra::DecodedLogic logic(encoded);
        ASSERT_NE(std::string::npos, encoded.find(call("strcat"))) << l.source;
        EXPECT_EQ(l.declaration, compiledAt(logic, logic.bodyStart())) << l.source;
        EXPECT_EQ(l.copy, compiledAt(logic, encoded.find(call("strcpy")))) << l.source;
        EXPECT_EQ(l.append, compiledAt(logic, encoded.find(call("strcat")))) << l.source;
        expectSame(encoded, l.source);
    }
    // A declaration's arrays are blocks of the run's level, kept by a main-level return.
    const Observed kept = runWith(metabuild::compileEdit("char a[3], b[5]; return 1;", nullptr).logic, Path::kStatements);
    EXPECT_NE(std::string::npos, kept.memory.find(":2:45:5:")) << kept;
}

TEST_F(CompiledStatementsAgainstTokenPath, NestingPastTheInterpretersLimitFailsTheSameWay) {
    // Blocks inside blocks up to and past the limit of 64, the innermost
    // an assignment or a return (which an if runs directly).
    const char* const kInnermost[] = {"x = 7; return x;", "return 7;", "{ x = 7; }", "{ return 7; }",
                                      "if (!empty(#20)) return 7;"};
    for (int depth : {30, 62, 63, 64, 70}) {
        for (const char* innermost : kInnermost) {
            // Blocks in braces when the innermost is one.
            const bool braces = innermost[0] == '{';
            std::string source = "int x; x = 0; ";
            for (int i = 0; i < depth; ++i) source += braces ? "if (1) { " : "if (1) ";
            source += innermost;
            for (int i = 0; braces && i < depth; ++i) source += " }";
            const std::string logic = metabuild::compileEdit(source, nullptr).logic;
            ASSERT_FALSE(logic.empty()) << depth;
            const Observed read = runWith(logic, Path::kTokens);
            EXPECT_EQ(read, runWith(logic, Path::kStatements)) << depth << innermost;
            // An if inside the innermost if is one level deeper.
            const int levels = depth + (innermost[0] == 'i' ? 1 : 0);
            EXPECT_EQ(levels < 64 ? 0 : 456, read.code) << depth << innermost;
        }
    }
}

TEST_F(CompiledStatementsAgainstTokenPath, AReturnInsideDeepParenthesesFailsAtTheSameDepth) {
    // A function's compiled return of a constant or of a sum, entered from
    // parentheses inside each other up to and past the expression limit of
    // 200: each pair counts twice, a return's value once and an assignment's
    // twice, so that the function's return meets the limit itself.
    int failedInside = 0;
    for (int depth : {97, 98, 99, 100, 101}) {
        for (const char* value : {"1", "1 + 1"}) {
            for (const char* form : {"return %;", "int x; x = %; return x;"}) {
                const std::string call = std::string(std::size_t(depth), '(') + "f()" + std::string(std::size_t(depth), ')');
                std::string source = form;
                source.replace(source.find('%'), 1, call);
                source += std::string(" function f() { return ") + value + "; }";
                const std::string logic = metabuild::compileEdit(source, nullptr).logic;
                ASSERT_FALSE(logic.empty()) << source;
                const Observed read = runWith(logic, Path::kTokens);
                EXPECT_EQ(read, runWith(logic, Path::kStatements)) << source;
                EXPECT_EQ(read, runWith(logic, Path::kExpressions)) << source;
                if (depth <= 98) {
                    EXPECT_EQ(0, read.code) << source;
                }
                if (depth >= 100) {
                    EXPECT_EQ(456, read.code) << source;
                }
                if (depth == 99 && read.code == 456) ++failedInside;
            }
        }
    }
    EXPECT_EQ(2, failedInside);  // the assignments, whose function's return is one too deep
}

TEST_F(CompiledStatementsAgainstTokenPath, ARunInsideABuiltinLeavesTheOuterRunToReadOnAsTheTokenPathDoes) {
    // The caller's function a message calls may run other logic on the same
    // engine: the outer run then reads on from where the inner run left the
    // token reader. Each inner logic ends in another way (a constant return,
    // an if's, a computed one, one ending on a field reference, the end of
    // the logic, a failure); each pair is run with both logics read token by
    // token, with their expressions compiled and with their statements.
    const char* const kInner[] = {
        "return 5;",
        "if (1) return 6; return 7;",
        "if (empty(#20)) return 8; return 9;",
        "int y; y = 2; if (y == 2) return y + 1; return 0;",
        "int y; y = 3;",
        "return 1 / 0;",
        "if (!empty(#20) && inlist(#20, \"Smith\")) return 10; return 11;",
    };
    const char* const kOuter[] = {
        "save_text(\"a\"); return 40;",
        "int x; x = 1; if (x == 1) { save_text(\"a\"); x = 2; } return x + 40;",
        "if (save_text(\"a\") || 1) return 40; return 41;",
        "if (empty(#20) || save_text(\"a\") == 0) return 40; if (!empty(#20)) return 42; return 41;",
    };
    std::vector<std::string> inners;
    for (const char* source : kInner) inners.push_back(metabuild::compileEdit(source, nullptr).logic);
    // A constant return whose ending token is a field reference (placing the
    // reader reads the field): the encoding of "return 5;" with its ";" made
    // a reference to local 20.
    std::string onField = inners[0];
    const std::size_t semicolon = onField.rfind(';');
    ASSERT_NE(std::string::npos, semicolon);
    std::string reference = metabuild::compileEdit("return strlen(#20);", nullptr).logic;
    const std::size_t at = reference.find('#');
    ASSERT_NE(std::string::npos, at);
    inners.push_back(onField.substr(0, semicolon) + reference.substr(at, reference.rfind(')') - at) +
                     onField.substr(semicolon));
    for (const char* outerSource : kOuter) {
        const std::string outer = metabuild::compileEdit(outerSource, nullptr).logic;
        for (const std::string& inner : inners) {
            Observed first;
            int32_t firstInner = 0;
            for (Path path : {Path::kTokens, Path::kExpressions, Path::kStatements}) {
                reopen();
                put(20, "Smith");
                mf->layouts.noteRecordChange();
                const vetra::DecodedLogic outerLogic(outer, path != Path::kTokens, path == Path::kStatements);
                const vetra::DecodedLogic innerLogic(inner, path != Path::kTokens, path == Path::kStatements);
                InnerRun run;
                run.mf = mf.get();
                run.logic = &innerLogic;
                innerRun = &run;
                mf->VRi_SetEditsMessagesCallback(0, &runInnerLogicOnce);
                Observed r;
                runOnce(outerLogic, r);
                for (int32_t i = 1; i <= mf->messages.VRi_MessageCount(); ++i) r.messages.push_back(mf->messages.text(i));
                innerRun = nullptr;
                EXPECT_TRUE(run.ran) << outerSource;
                if (path == Path::kTokens) {
                    first = r;
                    firstInner = run.result;
                    continue;
                }
                EXPECT_EQ(first, r) << outerSource << " inner " << printable(inner) << " path " << int(path);
                EXPECT_EQ(firstInner, run.result) << outerSource << " inner " << printable(inner);
            }
        }
    }
}

TEST_F(CompiledStatementsAgainstTokenPath, ARunAfterAnotherReadsOnlyItsOwnTokens) {
    // A run whose first statement is compiled starts the reader only for
    // its logic: whatever the run before left in it (another logic, a
    // failure part way, a loop read token by token) is never read. Each
    // pair runs on one engine, read token by token and compiled.
    const char* const kBefore[] = {
        "int x; x = 1; do { x = x + 1; } while (x < 4); return x;",
        "int x; x = 7 / 0; return x;",
        "int i; for (i = 0; i < 2; i = i + 1) i = i;",
        "return strlen(left(#20, 3));",
        "if (empty(#20)) return 1; return 2;",
    };
    const char* const kAfter[] = {
        "if (empty(#20)) return 1; return 2;",
        "int x; x = 0; do { x = x + 1; } while (x < 2); return x;",
        "int x; x = 0; if (x) x = 5; for (x = 1; x < 3; x = x + 1) x = x; return x;",
        "int i; i = 0; while (i < 3) i = i + 1; return i;",
        "int x; x = 1; if (x == 3) x = 4;",
        "int x; x = 1; { int x; x = 2; } return x;",
        "int x; x = 1; if (x) { x = strlen(left(#20, 2)); } else x = 3; return x;",
    };
    for (const char* beforeSource : kBefore) {
        const std::string before = metabuild::compileEdit(beforeSource, nullptr).logic;
        for (const char* afterSource : kAfter) {
            const std::string after = metabuild::compileEdit(afterSource, nullptr).logic;
            Observed tokens;
            for (Path path : {Path::kTokens, Path::kStatements}) {
                reopen();
                put(20, "Smith");
                mf->layouts.noteRecordChange();
                const vetra::DecodedLogic beforeLogic(before, path != Path::kTokens, path == Path::kStatements);
                const vetra::DecodedLogic afterLogic(after, path != Path::kTokens, path == Path::kStatements);
                Observed first;
                runOnce(beforeLogic, first);
                mf->errors.VRi_SetLastEngineError(0);
                Observed r;
                runOnce(afterLogic, r);
                r.firstRun = std::to_string(first.result) + ' ' + std::to_string(first.code);
                if (path == Path::kTokens) {
                    tokens = r;
                    continue;
                }
                EXPECT_EQ(tokens, r) << beforeSource << " then " << afterSource;
            }
        }
    }
}

TEST_F(CompiledStatementsAgainstTokenPath, AReturnEndingOnAFieldReferenceIsRunAsTheTokenPathRunsIt) {
    // A return of a constant, alone, as an if's true branch (taken or not),
    // after an assignment and in a function, with the last ";" (the one
    // ending the last return's value) made a reference to local 20: placing
    // the reader on it reads the field.
    const char* const kSources[] = {
        "return 5;",
        "if (1) return 5;",
        "if (strlen(#20) == 5) return 5;",
        "if (0) return 4; return 5;",
        "int x; x = 1; if (x == 1) return 5;",
        "return f(); function f() { if (1) return 5; return 6; }",
    };
    const std::string call = metabuild::compileEdit("return strlen(#20);", nullptr).logic;
    const std::size_t at = call.find('#');
    ASSERT_NE(std::string::npos, at);
    const std::string reference = call.substr(at, call.rfind(')') - at);
    for (const char* source : kSources) {
        const std::string logic = metabuild::compileEdit(source, nullptr).logic;
        ASSERT_FALSE(logic.empty()) << source;
        const std::size_t semicolon = logic.rfind(';');
        ASSERT_NE(std::string::npos, semicolon) << source;
        const std::string onField = logic.substr(0, semicolon) + reference + logic.substr(semicolon);
        expectSame(logic, source);
        expectSame(onField, std::string("on a field: ") + source);
    }
}

TEST_F(CompiledStatementsAgainstTokenPath, IfsReturningAConstantAreRunInOneStepWhereTheirFormAllows) {
    // The form the first statement of each logic is given, so that the
    // comparisons above cover the one-step forms and not only the others.
    using Step = vetra::CompiledStatement::Step;
    const struct {
        const char* source;
        Step step;
    } kForms[] = {
        {"if (empty(#20)) return 1; return 2;", Step::kIfFieldTests},
        {"if (!inlist(#20, \"A,B\")) return 1; return 2;", Step::kIfFieldTests},
        {"if (empty(#20) || match(#20, \"dd\")) return 1; return 2;", Step::kIfFieldTests},
        {"if (!empty(#20) || empty(#21)) return 1; return 2;", Step::kIfCondition},  // a test under ! beside another
        {"if (lookup(#20, \"CODES.DBF.CODE\")) return 1; return 2;", Step::kIfCondition},
        {"if (strlen(#20) > 3 && strlen(#20) != 9) return 1; return 2;", Step::kIfCondition},
        {"if (empty(#20)) return 1; else return 2;", Step::kGeneral},     // an else
        {"if (empty(#20)) { return 1; } return 2;", Step::kGeneral},      // a block
        {"if (empty(#20)) return strlen(#20); return 2;", Step::kGeneral},  // a computed value
        {"return 5;", Step::kReturnConstant},
        {"return 2 + 3;", Step::kGeneral},
        // The walker's date forms are no field tests.
        {"if (valid_date(#40)) return 1; return 2;", Step::kIfCondition},
        {"if (!valid_date(#40)) return 1; return 2;", Step::kIfCondition},
        {"if (empty(#20) && datecmp(#40, dt_today) > 0) return 1; return 2;", Step::kIfCondition},
        {"if (date_year(#40) || empty(#20)) return 1; return 2;", Step::kIfCondition},
    };
    for (const auto& form : kForms) {
        const std::string logic = metabuild::compileEdit(form.source, nullptr).logic;
        const vetra::DecodedLogic decoded(logic, true, true);
        ASSERT_GT(decoded.statements().count(), 0u) << form.source;
        EXPECT_EQ(form.step, decoded.statements().statement(0).step) << form.source;
        expectSame(logic, form.source);
    }
}

TEST_F(CompiledStatementsAgainstTokenPath, AFalseIfBeforeTheEditsConstantReturnEndsTheEditInOneStep) {
    // Whether the first statement's false condition ends the edit with the
    // return after it (nextReturns), and the run against the token path:
    // each if is true for the first record ("") and false for the second.
    // Outside a block (an if's branch without braces) the return after the
    // if is not the block's next statement; inside a function (the first
    // statement compiled there) the if keeps its form, but the row is not
    // at the edit's own level.
    const struct {
        const char* source;
        bool nextReturns;
    } kRows[] = {
        {"if (empty(#20)) return 1; return 2;", true},
        {"if (!empty(#20)) return 1; return 2;", true},
        {"if (strlen(#20) == 0) return 1; return 2;", true},
        {"if (empty(#20) && lookup(#20, \"CODES.DBF.CODE\")) return 1; return 2;", true},
        {"if (empty(#20)) return 1; if (strlen(#20) > 9) return 3; return 2;", false},
        {"if (empty(#20)) return 1; return 2 + 3;", false},
        {"if (empty(#20)) return 1; else return 2; return 3;", false},
        {"if (empty(#20)) return 1; int x; return 2;", false},
        {"if (1) if (empty(#20)) return 1; return 2;", false},
        {"if (0) return 3; else if (empty(#20)) return 1; return 2;", false},
        // A loop's branch: the if's false condition goes on with the loop.
        {"int x; for (x = 0; x < 2; x = x + 1) if (x == 1 || empty(#20)) return 7; return 2;", false},
        {"if (1) { if (empty(#20)) return 1; return 2; } return 4;", false},
        {"return f(); function f() { if (empty(#20)) return 1; return 2; }", true},
        {"int x; x = 0; while (x < 2) { x = x + 1; if (empty(#20)) return x; } return 5;", false},
    };
    for (const auto& row : kRows) {
        const std::string logic = metabuild::compileEdit(row.source, nullptr).logic;
        const vetra::DecodedLogic decoded(logic, true, true);
        ASSERT_GT(decoded.statements().count(), 0u) << row.source;
        EXPECT_EQ(row.nextReturns, decoded.statements().statement(0).nextReturns) << row.source;
        expectSame(logic, row.source);
    }
}
