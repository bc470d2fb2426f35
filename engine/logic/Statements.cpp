// Statements compiled when the logic loaded, run as interp_block and its
// statement routines run them from the tokens: the same values, variables,
// memory levels and failures in the same order, and the token reader left
// on the token reading would leave it on.
#include "TreeWalk.h"

namespace vetra {

namespace {

// The depth of eval_assign, which an assignment's reading enters first.
struct AssignmentDepth {
    int& depth;
    AssignmentDepth(int& d, int limit, EngineErrors& errors) : depth(d) {
        if (++depth > limit) {
            --depth;
            errors.fail(456, "interp_block");
        }
    }
    ~AssignmentDepth() { --depth; }
};

}  // namespace

// GCC would hoist the addresses an if's condition uses (the depth, the
// built-in count, the call's nodes) out of the row's loops into stack
// slots, which costs more than it saves in rows of two or three statements.
#if defined(__GNUC__) && !defined(__clang__)
#define ROW_KEEPS_INVARIANTS_IN_PLACE [[gnu::optimize("no-move-loop-invariants")]]
#else
#define ROW_KEEPS_INVARIANTS_IN_PLACE
#endif

// An if's condition of field tests answered as the walker answers each
// call: its truth, or -1 where a test has no answer at hand (what was read
// is read again by the condition's walk, which reads nothing else first).
[[gnu::always_inline]] inline int Interpreter::fieldTestsTruth(const CompiledStatement& statement) {
    FieldText* const fields = sharedFields_;
    if (fields == nullptr || fields != builtins_.walkerFieldReads()) return -1;
    const auto answerOf = [&](const FieldTest& test, int32_t& answer) {
        if (test.form == ExpressionNode::kEmptyOfField) return emptyOfSharedField(*fields, test.field, answer);
        answer = answerListOrPattern(*fields, errors_, logic_->compiled(), test.form, test.field, test.prepared);
        return true;
    };
    int32_t answer = 0;
    if (!answerOf(statement.tests[0], answer)) return -1;
    unsigned outcome = answer != 0;
    if (statement.testCount == 2) {
        if (!answerOf(statement.tests[1], answer)) return -1;
        outcome = outcome * 2 + (answer != 0);
    }
    return (statement.testTruth >> outcome) & 1;
}

// An if's condition by its sides (CompiledStatement::sides), as the walk
// of its tree evaluates it: the same nodes in the same order.
[[gnu::always_inline]] inline int Interpreter::conditionTruth(const CompiledStatement& statement) {
    ExpressionDepth depth(expressionDepth_, kMaxExpression, errors_);
    const CompiledExpressions& compiled = logic_->compiled();
    // The outcomes under a leading 1, which ends the loop once it passes
    // the last side (see CompiledStatement::sidesTruth).
    unsigned outcome = 1;
    const ConditionSide* side = statement.sides;
#pragma GCC unroll 1
    do {
        const int32_t value = evalNode(compiled, side->operand);
        outcome = outcome * 2 + unsigned(compareTruth(side->truth, value, side->value));
        ++side;
    } while ((outcome >> statement.testCount) == 0);
    return (statement.sidesTruth >> outcome) & 1;
}

// Compiled statements one after another as the block's loop reads them:
// the reader is placed only where the block goes on reading tokens (after
// the last statement of a row, a branch taken or a loop), as the token
// path would leave it there. Most of each edit is a row of ifs returning a
// constant and a last constant return: in a block at the edit's own level
// (where nothing can make them differ from their kinds' way) each of those
// runs here in one step (CompiledStatement::Step), any other statement as
// its kind says.
ROW_KEEPS_INVARIANTS_IN_PLACE Interpreter::Flow Interpreter::runOneStepRow(const CompiledStatement* statement,
                                                                          int32_t& status) {
    // That the row is at the edit's own level (runCompiled's oneStep,
    // found by the caller) holds for all of it: every statement
    // gives back the depths it enters, and a run started inside one (by a
    // built-in's caller's function) leaves them as at an edit's own level.
    // A statement that reads tokens (and so may call a user function, in
    // which such a run would leave callDepth changed) ends the row: the
    // row goes on only after compiled expressions, which call none.
    for (;;) {
        // The commonest first: an if on field tests, an if on any other
        // condition, any other kind, and a constant return.
        int truth;
        if (statement->step == CompiledStatement::kIfFieldTests) {
            truth = fieldTestsTruth(*statement);
            if (truth < 0) truth = conditionTruth(*statement);
        } else if (statement->step == CompiledStatement::kIfCondition) {
            truth = conditionTruth(*statement);
        } else if (statement->step == CompiledStatement::kGeneral) {
            // Declarations and assignments, the commonest statements of
            // other kinds, without a call of their own here.
            if (statement->kind == CompiledStatement::kDeclare || statement->kind == CompiledStatement::kAssign) {
                if (statement->kind == CompiledStatement::kDeclare) {
                    runDeclare(*statement);
                } else {
                    runAssign(*statement);
                }
                if (!readsOnAfter(*statement, true)) return Flow::kPlaced;
                statement = &statement->following();
                continue;
            }
            Flow flow = Flow::kPlaced;
            statement = runStatement(*statement, true, status, flow);
            if (statement == nullptr) return flow;
            continue;
        } else {
            // The edit's own constant return leaves the reader where it is (see runReturn).
            status = returnValue_ = statement->value;
            endOfEdit_ = true;
            return Flow::kEnded;
        }
        if (truth) {
            // The true branch returning a constant: one block level more
            // (kept, as the edit ends); nothing else in it can fail.
            ++level_;
            status = returnValue_ = statement->value;
            endOfEdit_ = true;
            return Flow::kEnded;
        }
        // A false condition without else: on at the token the if's count
        // leads to, which is the edit's constant return where nextReturns.
        if (statement->nextReturns) {
            status = returnValue_ = statement->following().value;
            endOfEdit_ = true;
            return Flow::kEnded;
        }
        status = 0;
        if (statement->next < 0) {
            placeAfter(statement->jump);
            return Flow::kPlaced;
        }
        statement = &statement->following();
    }
}

// A row anywhere (not in a block, or not at the edit's own level): each
// statement as its kind says.
Interpreter::Flow Interpreter::runRow(const CompiledStatement* statement, bool blockMode, int32_t& status) {
    for (;;) {
        Flow flow = Flow::kPlaced;
        statement = runStatement(*statement, blockMode, status, flow);
        if (statement == nullptr) return flow;
    }
}

// One statement of any kind where its block reads it: the statement the
// block reads next (in the row's statements), or nullptr with how the row
// left the block.
const CompiledStatement* Interpreter::runStatement(const CompiledStatement& statement, bool blockMode,
                                                   int32_t& status, Flow& flow) {
    if (statement.kind == CompiledStatement::kIf) {
        if (evalRoot(statement.expression.root) != 0) {
            flow = takeTrueBranch(statement, status);
            return nullptr;
        }
        if (statement.jumpIsElse) {
            status = runBranch(statement, false);
            flow = endOfEdit_ ? Flow::kEnded : Flow::kPlaced;
            return nullptr;
        }
        // A false condition without else: on at the token the if's count leads to.
        status = 0;
        if (statement.next < 0 || !blockMode) {
            placeAfter(statement.jump);
            flow = Flow::kPlaced;
            return nullptr;
        }
        return &statement.following();
    }
    if (statement.kind == CompiledStatement::kReturn) {
        returnValue_ = runReturn(statement);
        status = returnValue_;
        if (callDepth_ != 1) {
            flow = Flow::kLeft;
            return nullptr;
        }
        endOfEdit_ = true;
        flow = Flow::kEnded;
        return nullptr;
    }
    switch (statement.kind) {
    case CompiledStatement::kExpression:
        evalRoot(statement.expression.root);
        break;
    case CompiledStatement::kAssign:
        runAssign(statement);
        break;
    case CompiledStatement::kDeclare:
        runDeclare(statement);
        break;
    case CompiledStatement::kDeclareArrays:
        runDeclareArrays(statement);
        break;
    case CompiledStatement::kWhile:
        status = runWhile(statement);
        flow = endOfEdit_ ? Flow::kEnded : Flow::kPlaced;
        return nullptr;
    default:
        break;
    }
    if (!readsOnAfter(statement, blockMode)) {
        flow = Flow::kPlaced;
        return nullptr;
    }
    return &statement.following();
}

// After an expression, assignment or declaration: true where the block
// reads the next compiled statement; otherwise the ";" that ends it, read.
bool Interpreter::readsOnAfter(const CompiledStatement& statement, bool blockMode) {
    if (statement.next >= 0 && blockMode) return true;
    reader_.readAt(statement.last);
    return false;
}

// An if's true branch once its condition is known true.
Interpreter::Flow Interpreter::takeTrueBranch(const CompiledStatement& statement, int32_t& status) {
    // A constant return of the edit (returnsValue is set only with its
    // body): one block level more (kept, as the edit ends), the nesting and
    // the depth checked; nothing else in it can fail.
    if (statement.returnsValue && !statement.endsOnField && callDepth_ == 1 && builtinCalls_ == 0) {
        if (nesting_ >= kMaxNesting || expressionDepth_ >= kMaxExpression) failTooDeep();
        ++level_;
        status = returnValue_ = statement.value;
        endOfEdit_ = true;
        return Flow::kEnded;
    }
    if (statement.body >= 0 && callDepth_ == 1) {
        status = runReturnBranch(statement.branch());
        return Flow::kEnded;
    }
    status = runBranch(statement, true);
    return endOfEdit_ ? Flow::kEnded : Flow::kPlaced;
}

void Interpreter::failTooDeep() { errors_.fail(456, "interp_block"); }

void Interpreter::runDeclare(const CompiledStatement& statement) {
    // Most declarations name one variable, which the edit's last run declared
    // at the same entry: made with no search and nothing that can fail.
    if (statement.count == 1) {
        const CompiledStatements& statements = logic_->statements();
        if (locals_.pushAgain(logic_, statements.declared(statement.name), statements.declaredPlace(statement.name)))
            return;
    }
    declareSearching(statement);
}

void Interpreter::declareSearching(const CompiledStatement& statement) {
    guarded(errors_, 457, "decl_var", [&] {
        const CompiledStatements& statements = logic_->statements();
        // As VRi_LocalPush for each name, with the frame taken once.
        locals_.useFrame(logic_);
        const int32_t end = statement.name + statement.count;
        for (int32_t k = statement.name; k < end; ++k)
            if (!locals_.push(statements.declared(k), statements.declaredPlace(k))) errors_.fail(2004, "VRi_LocalPush");
    });
}

int32_t Interpreter::runReturn(const CompiledStatement& statement) {
    // Most edits return a constant (pass, fail): its value, once the depth
    // its evaluation enters is checked.
    if (statement.returnsValue && expressionDepth_ >= kMaxExpression) failTooDeep();
    const int32_t value = statement.returnsValue ? statement.value : evalTree(statement.expression);
    // The token ending the value, read and put back. Once the edit's own
    // return ends it nothing reads on (the next run starts the reader
    // again), unless reading that token reads a field or the run started
    // inside a built-in's call of an outer run (the caller's function a
    // message calls may start one), which reads on from where it is left.
    if (callDepth_ != 1 || statement.endsOnField || builtinCalls_ != 0) placeAfter(statement.expression.end);
    return value;
}

void Interpreter::placeAfter(int32_t end) {
    reader_.readAt(end);
    reader_.putBack();
}

// As eval_assign over "name = value": a name no variable has fails as an
// operand (2010); a char array or pointer takes the value in its first byte.
void Interpreter::runAssign(const CompiledStatement& statement) {
    AssignmentDepth depth(expressionDepth_, kMaxExpression, errors_);
    const CompiledStatements& statements = logic_->statements();
    const std::string& name = statements.name(statement.name);
    int32_t& place = statements.namePlace(statement.name);
    VRi_FindVar(name, true, place);
    const int32_t value = evalRoot(statement.expression.root);
    // The value may have declared variables (a lookup declares its table's fields).
    VariableEntry* target = VRi_FindVar(name, true, place);
    if (target->type == vartype::kCharArray || target->type == vartype::kCharPointer) {
        unsigned char* cell = element(target->value, 0);
        if (cell == nullptr) errors_.fail(454, "VRi_interpret");
        *cell = static_cast<unsigned char>(value & 0xFF);
    } else {
        target->value = value;
    }
}

// As exec_if once its condition is read: the true branch as a block of one
// statement, then an else skipped by its own count; a false condition with
// an else runs the else (found where the if's count leads when the logic
// loaded).
int32_t Interpreter::runBranch(const CompiledStatement& statement, bool taken) {
    if (taken) {
        reader_.readAt(statement.last);
        return afterTrueBranch(runBranchAfter(statement.last));
    }
    reader_.readAt(statement.jump);
    return runBranchAfter(statement.jump);
}

// A true branch that is a return of the edit, as interp_block(false) runs
// it: one block level more (kept, as the edit ends), the nesting checked.
int32_t Interpreter::runReturnBranch(const CompiledStatement& statement) {
    return guarded(errors_, 456, "interp_block", [&]() -> int32_t {
        if (nesting_ >= kMaxNesting) errors_.fail(456, "interp_block");
        ++level_;
        returnValue_ = runReturn(statement);
        endOfEdit_ = true;
        return returnValue_;
    });
}

// As exec_while: one round, then back to the while, which the block reads again.
int32_t Interpreter::runWhile(const CompiledStatement& statement) {
    const int32_t condition = evalTree(statement.expression);
    reader_.readAt(statement.expression.end);
    reader_.putBack();
    if (condition == 0) {
        reader_.skipForward(statement.skip);
        return 0;
    }
    const int32_t status = interp_block(false);
    if (endOfEdit_) return status;
    reader_.setPosition(statement.start);
    return 0;
}

}  // namespace vetra
