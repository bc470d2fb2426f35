// A run entered straight at its first compiled statement against the same
// run going through the block's loop from the start: the same result,
// failure code, variables and what the run leaves behind (block level,
// memory, table mode), run after run on one engine.
#include <sstream>

#include "BuiltinTestSupport.h"

#include "EditCompiler.h"
#include "logic/DecodedLogic.h"

using namespace builtintest;

namespace {

struct Left {
    int32_t result = 0;
    int32_t code = 0;
    bool endedByReturn = false;
    uint32_t level = 0;       // the interpreter's block level after the run
    uint32_t highest = 0;     // the highest memory handle in use
    int32_t tableMode = 0;
    std::string variables;
    bool operator==(const Left& o) const {
        return result == o.result && code == o.code && endedByReturn == o.endedByReturn && level == o.level &&
               highest == o.highest && tableMode == o.tableMode && variables == o.variables;
    }
};

std::ostream& operator<<(std::ostream& out, const Left& r) {
    return out << "result " << r.result << " code " << r.code << " return " << r.endedByReturn << " level "
               << r.level << " highest " << r.highest << " table mode " << r.tableMode << " variables {"
               << r.variables << "}";
}

}  // namespace

class RunEntry : public BuiltinCalls {
protected:
    Left runOnce(const vetra::DecodedLogic& logic, const vetra::CompiledStatement* first) {
        Left r;
        try {
            r.result = mf->interpreter.VRi_interpret(logic, first);
            r.endedByReturn = mf->interpreter.endedByReturn();
        } catch (const vetra::EngineFailure&) {
            r.result = kFails;
            r.code = mf->errors.last();
            mf->errors.VRi_SetLastEngineError(0);
        }
        r.level = mf->interpreter.memoryLevel();
        r.highest = mf->memory.highestInUse();
        r.tableMode = mf->tableOpenMode;
        std::ostringstream variables;
        for (std::size_t i = 0; i < mf->interpreter.locals().count(); ++i) {
            const vetra::VariableEntry& v = mf->interpreter.locals().at(i);
            variables << v.name << ':' << v.type << ':' << v.size << ':' << v.value << ' ';
        }
        r.variables = variables.str();
        return r;
    }
    // Three runs on a fresh engine, each entered the given way.
    std::vector<Left> runs(const vetra::DecodedLogic& logic, const vetra::CompiledStatement* first) {
        reopen();
        put(20, "Smith");
        std::vector<Left> out;
        for (int i = 0; i < 3; ++i) out.push_back(runOnce(logic, first));
        return out;
    }
};

TEST_F(RunEntry, EnteredAtItsFirstCompiledStatementARunEndsAsTheBlockLoopEndsIt) {
    struct Snippet {
        const char* source;
        bool compiledFirst;  // whether its first statement is compiled
    };
    const Snippet kSnippets[] = {
        // Ends by a return: of the first statement, of a branch, after a row.
        {"return pass;", true},
        {"if (strlen(#20) == 5) return fail; return pass;", true},
        {"int x; x = strlen(#20); if (x > 3) { x = x + 1; } return x;", true},
        // The row ends and the loop reads on: a block, a loop read token by
        // token, the end of the logic, a false if at the end.
        {"int x; x = 1; { x = 2; } return x;", true},
        {"int x; x = 0; for (x = 1; x < 3; x = x + 1) x = x; return x;", true},
        {"int x; x = 1; if (x == 3) x = 4;", true},
        {"int x; x = 2;", true},
        {"int x; x = 0; while (x < 3) x = x + 1; return x;", true},
        // Memory made by the run at its levels, kept by a main-level return
        // or freed when the logic ends without one.
        {"int n; char s[10]; strcpy(s, #20); return strlen(s);", true},
        {"int n; char s[10]; strcpy(s, #20);", true},
        {"int x; x = 1; char s[4]; if (x) return 3;", true},
        {"char s[10]; strcpy(s, #20); return strlen(s);", true},
        // The first statement fails: as an operand, by nesting, by the reader.
        {"x = 1; return 2;", true},
        {"return 1 / 0;", true},
        {"if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) "
         "if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) "
         "if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) "
         "if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) if (1) "
         "if (1) if (1) if (1) if (1) return 1; return 2;",
         true},
        // First statements read token by token.
        {"{ return 4; }", false},
        {"char s[f()]; strcpy(s, #20); return strlen(s); function f() { return 10; }", false},
        {"do { return 5; } while (1);", false},
    };
    for (const Snippet& s : kSnippets) {
        const vetra::DecodedLogic logic(metabuild::compileEdit(s.source, nullptr).logic);
        const vetra::CompiledStatement* first = vetra::Interpreter::firstStatement(logic);
        EXPECT_EQ(s.compiledFirst, first != nullptr) << s.source;
        EXPECT_EQ(runs(logic, nullptr), runs(logic, first)) << s.source;
    }
}

TEST_F(RunEntry, AnyCutOrDamagedLogicEndsTheSameEitherWay) {
    const std::string logic =
        metabuild::compileEdit("int x; x = strlen(#20); if (x > 3) x = x - 1; else return 0; return x;", nullptr)
            .logic;
    std::vector<std::string> forms;
    for (std::size_t n = 0; n <= logic.size(); ++n) forms.push_back(logic.substr(0, n));
    for (std::size_t i = 0; i < logic.size(); ++i)
        for (const char c : {'\0', '\x01', ';', '{', '}', 'A'}) {
            std::string damaged = logic;
            damaged[i] = c;
            forms.push_back(damaged);
        }
    for (const std::string& form : forms) {
        const vetra::DecodedLogic decoded(form);
        EXPECT_EQ(runs(decoded, nullptr), runs(decoded, vetra::Interpreter::firstStatement(decoded)))
            << printable(form);
    }
}
