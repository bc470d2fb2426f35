// The interpreter of encoded edit logic: statements (declarations, if/else,
// while, do, for, blocks, return), user functions with their call stack,
// the local table and the memory levels of a run, and the expression
// evaluator (Expressions.cpp). Values are signed 32-bit integers; text lives
// in engine memory and is reached through 32-bit references.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BuiltinTable.h"
#include "LocalTable.h"
#include "TokenReader.h"
#include "store/EngineErrors.h"
#include "store/MemoryTable.h"

namespace vetra {

class FieldText;

// Keeps a recursion depth counter honest on every way out.
struct DepthGuard {
    int& depth;
    DepthGuard(int& d, int limit, EngineErrors& errors, int32_t code, const char* routine) : depth(d) {
        if (++depth > limit) {
            --depth;
            errors.fail(code, routine);
        }
    }
    ~DepthGuard() { --depth; }
};

class Interpreter {
public:
    static constexpr int kMaxFunctions = 26;
    static constexpr int kMaxArguments = 16;
    static constexpr int kMaxCalls = 16;
    static constexpr int kMaxNesting = 64;     // statements inside statements
    static constexpr int kMaxExpression = 200; // parentheses and assignments inside each other
    static constexpr uint32_t kRunLevel = 2;
    static constexpr uint32_t kFirstBlockLevel = 10;

    struct Hooks {
        std::function<const char*(int32_t local)> fieldValue;  // text of a field, or nullptr
        std::function<int32_t()> today;                        // YYYYMMDD of the current run
        std::function<void()> endOfRun;                        // forget the table of `use`
    };

    Interpreter(EngineErrors& errors, MemoryTable& memory, int32_t& tableOpenMode, Hooks hooks);

    // Runs one edit's encoded logic; its result (1 when it ends without return).
    int32_t VRi_interpret(const std::string& logic);
    // The same over logic decoded when its edit set loaded.
    int32_t VRi_interpret(const DecodedLogic& logic) { return VRi_interpret(logic, firstStatement(logic)); }
    // The same given the logic's firstStatement (nothing else), which a
    // caller running the logic again and again keeps from its first run.
    int32_t VRi_interpret(const DecodedLogic& logic, const CompiledStatement* first);
    // The same for a firstStatement known not to be nullptr, run where no
    // built-in's call is under way (builtinCallUnderWay() false).
    int32_t VRi_interpret(const DecodedLogic& logic, const CompiledStatement& first) {
        return runLogic(logic, &first, true);
    }
    // A run started now is nested in an outer run, which reads on after it.
    bool builtinCallUnderWay() const { return builtinCalls_ != 0; }
    // The compiled statement a run of the logic reads first; nullptr when
    // the run reads its first statement from the tokens.
    static const CompiledStatement* firstStatement(const DecodedLogic& logic);

    // For the built-ins, which read their own argument lists.
    EngineErrors& errors() { return errors_; }
    MemoryTable& memory() { return memory_; }
    TokenReader& reader() { return reader_; }
    BuiltinTable& builtins() { return builtins_; }
    LocalTable& locals() { return locals_; }
    int32_t eval_exp();
    VariableEntry* VRi_FindVar(const std::string& name, bool mustExist);
    void VRi_LocalPush(const VariableEntry& entry);
    // The same for compiled logic, which keeps where each name was found last.
    VariableEntry* VRi_FindVar(const std::string& name, bool mustExist, int32_t& place) {
        // Found where it was last: nothing there can fail.
        if (VariableEntry* entry = locals_.placed(name, place)) return entry;
        return findVariable(name, mustExist, place);
    }
    void VRi_LocalPush(const VariableEntry& entry, int32_t& place);
    // The same from a name, size, type and value (a table's field, whose name is copied
    // only into a new entry).
    void VRi_LocalPush(std::string_view name, int32_t size, int32_t type, int32_t value, int32_t& place);
    // A text argument: a string literal's or field reference's text, or the
    // text an expression's value refers to.
    std::string textArgument();
    // The NUL-terminated text a value refers to; nullopt when it is no reference.
    std::optional<std::string> textOf(int32_t reference) const;
    // The same into `out` (the empty text when it is no reference), which
    // keeps its room.
    void textInto(int32_t reference, std::string& out) const;
    // The same in its block, valid until the block is written or freed.
    std::string_view textAt(int32_t reference) const;
    // textArgument into `out`.
    void textArgumentInto(std::string& out);

    // Working texts of the built-ins, taken and given back in turn (a
    // built-in's argument may call another): their room stays for the next
    // call, so that a run allocates nothing once warm.
    std::string& takeWorkText() {
        if (workTextsInUse_ == workTexts_.size()) addWorkText();
        return *workTexts_[workTextsInUse_++];
    }
    void giveBackWorkText() { --workTextsInUse_; }
    // A new text at the current block level (a built-in's result); its reference.
    int32_t newText(std::string_view text, int32_t kind);
    uint32_t memoryLevel() const { return level_; }

    // For calls compiled when the logic loaded (CompiledCalls.h): the logic
    // being run, a field's text as a field reference reads it (valid until
    // the next field read) and an argument's tree evaluated as eval_exp does.
    const DecodedLogic* runningLogic() const { return logic_; }
    // `stable`: the text stays until a record or the field table changes.
    std::string_view fieldText(const CallArgument& field, bool& stable) const;
    // leadingInteger of that text (a date field's YYYYMMDD), kept with a shared read.
    int32_t fieldNumber(const CallArgument& field) const;
    int32_t evalArgument(int32_t root);
    // Whether an argument's evaluation can enter `levels` more expression
    // depths without failing for depth.
    bool expressionRoomFor(int levels) const { return expressionDepth_ + levels <= kMaxExpression; }
    // evalArgument of a tree that is dt_today alone, without the walk.
    int32_t todayArgument();
    // Field texts for compiled calls taken straight from the shared reads
    // (the same answer as the field value hook, without the hook).
    void shareFieldReads(FieldText* fields) { sharedFields_ = fields; }
    FieldText* sharedFieldReads() const { return sharedFields_; }

    int32_t messageOverride = 0;
    int32_t returnValue() const { return returnValue_; }
    bool endedByReturn() const { return endOfEdit_; }

private:
    // dt_today: the date the today hook gives (0 with no hook).
    int32_t todayValue() const { return hooks_.today ? hooks_.today() : 0; }
    // Statements (Interpreter.cpp)
    int32_t interp_block(bool blockMode);
    // The block's statements from the reader's place on, at the block's own
    // level; the status it ends with.
    int32_t blockStatements(bool blockMode, uint32_t myLevel, int32_t status);
    // A run's logic as interp_block(true), entered at its first statement
    // when that is compiled.
    // `outsideCalls`: no built-in's call under way (runLogic's).
    int32_t runMainBlock(const CompiledStatement* first, bool outsideCalls);
    // VRi_interpret's body, and the same for logic whose first statement is
    // not compiled.
    // `outsideCalls`: no built-in's call is under way.
    int32_t runLogic(const DecodedLogic& logic, const CompiledStatement* first, bool outsideCalls);
    [[gnu::noinline]] int32_t runFromTokens(const DecodedLogic& logic);
    // blockStatements(true, ...) once the reader is placed inside the main block.
    int32_t readOnInBlock(uint32_t myLevel, int32_t status);
    int32_t exec_if();
    int32_t afterTrueBranch(int32_t status);
    int32_t exec_while();
    int32_t exec_do();
    int32_t exec_for();
    void skip_else_block();
    void decl_var();
    // An array's storage at the run's level, as a declaration makes it: its reference.
    int32_t arrayStorage(int32_t type, int32_t size);
    void call();
    int get_args();
    void get_params(int arguments);
    void func_push(int32_t count);
    int32_t func_pop();
    void releaseRun();
    [[gnu::noinline]] void addWorkText();
    VariableEntry* findVariable(const std::string& name, bool mustExist, int32_t& place);

    // Expressions (Expressions.cpp), each entered with its first token read.
    void eval_assign(int32_t& value);
    void eval_logical(int32_t& value);
    void eval_relational(int32_t& value);
    void eval_additive(int32_t& value);
    void eval_multiplicative(int32_t& value);
    void eval_unary(int32_t& value);
    void eval_exp5(int32_t& value);
    void VRi_atom(int32_t& value);
    unsigned char* element(int32_t reference, int32_t index);
    // Compiled expressions (Expressions.cpp): the value, with the reader left
    // as the token path leaves it.
    int32_t evalCompiled(const CompiledExpression& expression);
    // The same without moving the reader (a compiled statement moves it).
    int32_t evalTree(const CompiledExpression& expression) { return evalArgument(expression.root); }
    // Compiled statements (Statements.cpp): the statement the block reads
    // next, if compiled; each leaves the reader as the token path leaves it.
    const CompiledStatement* compiledStatement() const {
        if (logic_ == nullptr || reader_.decoded() != logic_) return nullptr;
        return logic_->statements().at(reader_.nextIndex());
    }
    // How a row of compiled statements left the block: the edit ended, a
    // return left the block, or the reader is placed for the block to read on.
    enum class Flow : uint8_t { kEnded, kLeft, kPlaced };
    // `oneStep`: the row runs at the edit's own level (atEditLevel), given
    // by the caller, where it may be known already.
    Flow runCompiled(const CompiledStatement* statement, bool blockMode, int32_t& status) {
        return runCompiled(statement, blockMode, status, atEditLevel());
    }
    Flow runCompiled(const CompiledStatement* statement, bool blockMode, int32_t& status, bool oneStep) {
        if (!oneStep || !blockMode) return runRow(statement, blockMode, status);
        return runOneStepRow(statement, status);
    }
    // A row in a block at the edit's own level; and any other row.
    Flow runOneStepRow(const CompiledStatement* statement, int32_t& status);
    [[gnu::noinline]] Flow runRow(const CompiledStatement* statement, bool blockMode, int32_t& status);
    [[gnu::noinline]] const CompiledStatement* runStatement(const CompiledStatement& statement, bool blockMode,
                                                            int32_t& status, Flow& flow);
    [[gnu::noinline]] Flow takeTrueBranch(const CompiledStatement& statement, int32_t& status);
    int fieldTestsTruth(const CompiledStatement& statement);
    int conditionTruth(const CompiledStatement& statement);
    // Where a row's one-step statements run (runCompiled): the edit's own
    // level, no built-in's call under way, and room for the depths an if's
    // condition and branch enter.
    bool atEditLevel() const {
        return callDepth_ == 1 && builtinCalls_ == 0 && nesting_ < kMaxNesting && expressionDepth_ < kMaxExpression;
    }
    [[gnu::noinline]] void runDeclare(const CompiledStatement& statement);
    [[gnu::noinline]] void declareSearching(const CompiledStatement& statement);
    [[gnu::noinline]] void runDeclareArrays(const CompiledStatement& statement);  // CompiledArrays.cpp
    // interp_block(false) entered after an if's ")" or an else, and a block
    // in braces entered at its "{" (CompiledBlocks.cpp).
    int32_t runBranchAfter(int32_t token);
    int32_t runBlock(int32_t brace);
    int32_t runReturn(const CompiledStatement& statement);
    // Reads the token ending a statement and puts it back.
    [[gnu::noinline]] void placeAfter(int32_t end);
    [[noreturn, gnu::noinline, gnu::cold]] void failTooDeep();
    int32_t runReturnBranch(const CompiledStatement& statement);
    [[gnu::noinline]] int32_t runBranch(const CompiledStatement& statement, bool taken);
    int32_t runWhile(const CompiledStatement& statement);
    [[gnu::noinline]] void runAssign(const CompiledStatement& statement);
    bool readsOnAfter(const CompiledStatement& statement, bool blockMode);
    int32_t evalNode(const CompiledExpressions& compiled, int32_t node);  // TreeWalk.h
    int32_t evalRoot(int32_t root);
    [[gnu::noinline]] int32_t evalInner(const CompiledExpressions& compiled, const ExpressionNode& node);
    [[gnu::noinline]] int32_t evalWalked(int32_t root);  // evalRoot, for evalArgument
    [[gnu::noinline]] int32_t evalCall(const CompiledExpressions& compiled, const ExpressionNode& node);
    [[gnu::noinline]] int32_t evalOther(const CompiledExpressions& compiled, const ExpressionNode& node);
    [[gnu::noinline]] int32_t evalVariable(const CompiledExpressions& compiled, const ExpressionNode& node);
    bool isOperator(char text) const;

    EngineErrors& errors_;
    MemoryTable& memory_;
    int32_t& tableOpenMode_;
    Hooks hooks_;
    FieldText* sharedFields_ = nullptr;
    TokenReader reader_;
    BuiltinTable builtins_;
    LocalTable locals_;
    const DecodedLogic* logic_ = nullptr;
    std::unique_ptr<DecodedLogic> readLogic_;
    std::vector<std::unique_ptr<std::string>> workTexts_;
    std::size_t workTextsInUse_ = 0;  // logic given as bytes, decoded for its run
    std::array<int32_t, kMaxCalls> callStack_{};
    int callStackIndex_ = 0;
    int32_t returnValue_ = 1;
    int32_t callDepth_ = 1;
    uint32_t level_ = kFirstBlockLevel;
    int nesting_ = 0;
    int expressionDepth_ = 0;
    // Built-in calls under way: a run started inside one (by the caller's
    // function, which a message calls) is nested in an outer run.
    int builtinCalls_ = 0;
    bool endOfEdit_ = false;
};

// Inline: every edit run comes here, and its caller's loop takes it in.
// The failure convention (guarded) is written out, so that no closure is made.
inline int32_t Interpreter::runMainBlock(const CompiledStatement* first, bool outsideCalls) {
    if (first == nullptr) return interp_block(true);
    try {
        DepthGuard depth(nesting_, kMaxNesting, errors_, 456, "interp_block");
        const uint32_t myLevel = ++level_;
        int32_t status = 0;
        // interp_block's first round, its compiled statement known. Right
        // after runLogic's resets the run is at its edit's own level
        // (atEditLevel) when no built-in's call is under way.
        const Flow flow = runCompiled(first, true, status, outsideCalls);
        if (flow == Flow::kEnded) return status;
        if (flow == Flow::kPlaced && !reader_.isEnd()) return readOnInBlock(myLevel, status);
        memory_.VRi_FreeLevel(myLevel);
        --level_;
        return status;
    } catch (...) {
        errors_.recordIfNone(456);
        throw EngineFailure("interp_block");
    }
}

// Taken into the batch loop: a call of its own costs as much as the resets it
// makes. A run from the tokens goes out of line; the run from a compiled
// statement is runLogic with its tests of `first` folded away.
[[gnu::always_inline]] inline int32_t Interpreter::VRi_interpret(const DecodedLogic& logic,
                                                                 const CompiledStatement* first) {
    if (first == nullptr) return runFromTokens(logic);
    return runLogic(logic, first, builtinCalls_ == 0);
}

[[gnu::always_inline]] inline int32_t Interpreter::runLogic(const DecodedLogic& logic, const CompiledStatement* first,
                                                           bool outsideCalls) {
    // A first statement is found only in logic that is not empty and whose header is valid.
    if (first == nullptr && logic.empty()) return 1;
    try {
        logic_ = &logic;
        messageOverride = 0;
        if (first == nullptr && !logic.headerValid()) errors_.fail(2017, "VRi_GetToken");
        // A run started inside a built-in's call may end without placing
        // the reader, where the outer run reads on: it starts it in full.
        if (first != nullptr && outsideCalls) {
            reader_.startForCompiledRun(logic);
        } else {
            reader_.startAtBody(logic);
        }
        memory_.VRi_FreeLevel(kRunLevel);
        // First among the stores, which then need not be read again (the
        // mode is an int held elsewhere, which another int could be).
        tableOpenMode_ = 1;
        locals_.clear();
        callStackIndex_ = 0;
        returnValue_ = 1;
        level_ = kFirstBlockLevel;
        callDepth_ = 1;
        nesting_ = 0;
        expressionDepth_ = 0;
        endOfEdit_ = false;
        try {
            runMainBlock(first, outsideCalls);
        } catch (...) {
            releaseRun();
            throw;
        }
        if (endOfEdit_) return returnValue_;  // a main-level return leaves the run as it is
        releaseRun();
        return returnValue_;
    } catch (...) {
        errors_.recordIfNone(474);
        throw EngineFailure("VRi_interpret");
    }
}

}  // namespace vetra
