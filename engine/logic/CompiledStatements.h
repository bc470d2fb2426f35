// The statements of one edit's logic compiled when the logic is decoded: for
// each token where a statement can start, what the statement does without
// reading its tokens again — the compiled expression it evaluates, the
// variable it assigns or the variables it declares, the token it ends on and,
// for an if, the token its skip count leads to. The interpreter runs a
// compiled statement where its block reads one and leaves the token reader
// exactly where reading the tokens leaves it. Only what the compiler fully
// understands is compiled: any other statement (for, do, a stray else,
// braces outside an if's branch, arrays whose size is left to the token
// path, calls of user functions, expressions left to the token path, a skip
// count leading outside the decoded tokens, malformed token sequences) is
// read token by token as before, so its results and failure codes stay
// those of the token reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CompiledExpressions.h"
#include "LocalTable.h"
#include "LogicBlock.h"

namespace vetra {

class DecodedLogic;

// One call of a condition the walker answers on a field (empty, inlist
// or match; see ExpressionNode::CallForm): its form, the field's local
// number and the list or pattern prepared for it (-1 for empty).
struct FieldTest {
    char form = ExpressionNode::kAnyCall;
    int16_t prepared = -1;
    int32_t field = 0;
};

// One side of an if's condition run in one step: the node evaluated, and
// the side's truth as its comparison with a constant gives it (bit k of
// `truth`, k the outcome less, equal, greater; a plain value is "!= 0").
struct ConditionSide {
    int32_t operand = -1;
    uint8_t truth = 0b101;
    int32_t value = 0;
};

struct CompiledStatement {
    enum Kind : uint8_t {
        kExpression,  // an expression and its ";"
        kAssign,      // variable = expression;
        kReturn,      // return expression
        kIf,          // if (expression) ...
        kWhile,       // while expression ...
        kDeclare,     // int or char, then names (a name may be a pointer)
        kDeclareArrays,  // the same with arrays among the names, each size compiled
    };
    Kind kind = kExpression;
    bool jumpIsElse = false;        // kIf: the token its skip count leads to is an else
    CompiledExpression expression;  // the value, condition or assigned value
    int32_t last = -1;   // the token read last: ";" or the condition's ")"
    int32_t jump = -1;   // kIf: the token read after skipping the true branch
    int32_t body = -1;   // kIf: its true branch when that is a compiled return (a distance, see next)
    int32_t skip = 0;    // kWhile: its skip count
    uint32_t start = 0;  // kWhile: its first byte, where each round starts again
    int32_t name = -1;   // kAssign: the variable's name; kDeclare(Arrays): the first entry declared
    int32_t count = 0;   // kDeclare(Arrays): the entries declared
    // The compiled statement the block reads next, where the reader is left
    // on an ordinary token (no end, no field reference): after the ";" of
    // an expression, assignment or declaration, or at the token an if
    // without else leads to when its condition is false. -1 otherwise: the
    // reader is then placed and the block reads on from it. Kept as its
    // distance in bytes from this statement (always after it, in the same
    // array wherever the array is moved), so that a row steps on without
    // its array at hand.
    int32_t next = -1;
    // Shapes found when the logic loaded, each run in one step. kReturn: its
    // value is the constant `value`; kIf: its true branch (body) is such a
    // return. `endsOnField`: the token ending that return's value is a field
    // reference, which placing the reader on reads.
    bool returnsValue = false;
    bool endsOnField = false;
    // kIfFieldTests and kIfCondition: the statement `next` is a constant
    // return of the edit (kReturnConstant), which a false condition reaches.
    bool nextReturns = false;
    int32_t value = 0;
    // How a row at the edit's own level runs it in one step (runCompiled):
    // a constant return of the edit; an if without else whose true branch
    // is one, its condition one or two field tests joined by && or ||
    // (perhaps one test under !), or any other condition (one or two sides,
    // each perhaps compared with a constant). kGeneral: as its kind says,
    // wherever it is.
    enum Step : uint8_t { kGeneral, kReturnConstant, kIfFieldTests, kIfCondition };
    Step step = kGeneral;
    // kIfFieldTests and kIfCondition: the condition's sides (one, or two
    // joined by && or ||), each a node with the comparison that takes its
    // value, and the condition's truth by their outcomes under a leading 1
    // (sidesTruth): bit k, k = 2 + (first != 0) for one side, 4 + 2 *
    // (first != 0) + (second != 0) for two.
    // kIfFieldTests: each side also as a field test, and the truth by the
    // tests' answers (testTruth: bit k as above, without the leading 1; a
    // test under ! is the side's operand, answered).
    uint8_t testCount = 0;
    uint8_t sidesTruth = 0;
    uint8_t testTruth = 0;
    FieldTest tests[2];
    ConditionSide sides[2];

    // The statements at the distances `next` and `body`.
    const CompiledStatement& following() const { return at(next); }
    const CompiledStatement& branch() const { return at(body); }

private:
    const CompiledStatement& at(int32_t distance) const {
        return *reinterpret_cast<const CompiledStatement*>(reinterpret_cast<const char*>(this) + distance);
    }
};

class CompiledStatements {
public:
    // What the compiler fills, kept in vectors until the logic is laid out
    // in its block (per-token indexes in 16 bits, as for expressions).
    struct Building {
        std::vector<int16_t> startAt_;  // per token: its statement, -1 none
        std::vector<CompiledStatement> statements_;
        std::vector<std::string> names_;
        std::vector<VariableEntry> declared_;
        std::vector<int32_t> declaredSizes_;  // per entry declared: its array size's root, -1 none
        std::vector<int32_t> namePlaces_;
        std::vector<int32_t> declaredPlaces_;
    };

    CompiledStatements() = default;
    CompiledStatements(const CompiledStatements&) = delete;
    CompiledStatements& operator=(const CompiledStatements&) = delete;

    // Compiles every statement that starts at a decoded token of `logic`,
    // whose expressions are compiled already, into `out`, which this then
    // views until the arrays are laid out.
    void compile(const DecodedLogic& logic, Building& out);
    // Moves the arrays into a logic block, in the order a run reads them.
    void lay(BlockLayout& layout, Building& from);
    // Destroys what was moved into a block.
    void release();

    // The statement starting at a token, or nullptr when it has none.
    const CompiledStatement* at(int token) const {
        if (token < 0 || std::size_t(token) >= startAt_.size()) return nullptr;
        const int32_t k = startAt_[std::size_t(token)];
        return k < 0 ? nullptr : &statements_[std::size_t(k)];
    }
    const CompiledStatement& statement(int32_t index) const { return statements_[std::size_t(index)]; }
    const std::string& name(int32_t index) const { return names_[std::size_t(index)]; }
    const VariableEntry& declared(int32_t index) const { return declared_[std::size_t(index)]; }
    // The root of a declared array's size expression; -1 for a name without "[".
    int32_t declaredSize(int32_t index) const { return declaredSizes_[std::size_t(index)]; }
    // Where the variable of a name, or a declared entry, was found last
    // (LocalTable's place).
    int32_t& namePlace(int32_t index) const { return namePlaces_[std::size_t(index)]; }
    int32_t& declaredPlace(int32_t index) const { return declaredPlaces_[std::size_t(index)]; }
    std::size_t count() const { return statements_.size(); }

private:
    friend class StatementCompiler;
    void view(Building& from);

    // What a compiled run reads first; then what declarations and assignments read.
    Slab<int16_t> startAt_;
    Slab<CompiledStatement> statements_;
    Slab<std::string> names_;
    Slab<int32_t> namePlaces_;
    Slab<VariableEntry> declared_;
    Slab<int32_t> declaredPlaces_;
    Slab<int32_t> declaredSizes_;
};

}  // namespace vetra
