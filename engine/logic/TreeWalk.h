// The parts of the compiled expression walk that the statement walk runs
// inline (Expressions.cpp and Statements.cpp): the depth an expression's
// evaluation enters, and a node that is a call or a literal without a call
// of the walker's own.
#pragma once

#include "CompiledCalls.h"
#include "DateBuiltins.h"
#include "Interpreter.h"

namespace vetra {

// The depth of the expression evaluator, entered once per expression and
// per parentheses: past the limit the edit fails as the token path fails.
struct ExpressionDepth {
    int& depth;
    ExpressionDepth(int& d, int limit, EngineErrors& errors) : depth(d) {
        if (++depth > limit) {
            --depth;
            errors.fail(456, "interp_block");
        }
    }
    ~ExpressionDepth() { --depth; }
};

// A comparison's value by the outcome less, equal, greater; && and ||
// by the truth of both sides (the bits as the compiler chose them).
inline int32_t compareTruth(uint8_t truth, int32_t value, int32_t right) {
    return (truth >> ((value > right) + (value >= right))) & 1;
}
inline int32_t logicalTruth(uint8_t truth, int32_t value, int32_t right) {
    return (truth >> ((value != 0) * 2 + (right != 0))) & 1;
}

// A built-in's call under way, counted on every way out.
struct BuiltinCallUnderWay {
    int& calls;
    explicit BuiltinCallUnderWay(int& c) : calls(c) { ++calls; }
    ~BuiltinCallUnderWay() { --calls; }
};

// valid_date's answer for a date read, kept beside the read (kept not
// nullptr) for today. Out of line: the walker's inline code stays small.
[[gnu::noinline]] inline int32_t validDateKept(DateCallState& dates, int32_t date, FieldText::KeptAnswer* kept,
                                               uint64_t read) {
    const int32_t result = dates.validDate(date);
    if (kept != nullptr) *kept = FieldText::KeptAnswer{read, dates.parts.today, dates.parts.lastDateCheck, result};
    return result;
}

// valid_date of a field read shared, its answer kept beside a usual read
// for today: the edits of a record test the same date field again and
// again, and only today can change the answer while the read holds.
[[gnu::always_inline]] inline int32_t validDateOfField(FieldText& fields, DateCallState& dates, int32_t local) {
    FieldText::KeptAnswer* kept = nullptr;
    uint64_t read = 0;
    const int32_t date = fields.sharedNumber(local, kept, read);
    if (kept != nullptr && kept->read == read && kept->key == dates.parts.today) {
        dates.parts.lastDateCheck = kept->code;
        return kept->result;
    }
    return validDateKept(dates, date, kept, read);
}

// A date form of a call on a field (ExpressionNode::CallForm) as the date
// routines answer it when the field reads are shared: the same reads in the
// same order, the date-part flag cleared first, the same last date check.
[[gnu::always_inline]] inline int32_t answerDateOnField(Interpreter& in, FieldText& fields, DateCallState& dates,
                                                       const CompiledExpressions& compiled,
                                                       const ExpressionNode& node) {
    // Only the fields read for this call's own arguments set the flag.
    fields.clearDatePartFlag();
    if (node.op == ExpressionNode::kValidDateOfField) return validDateOfField(fields, dates, compiled.argument(node.left).value);
    const int32_t date = fields.sharedNumber(compiled.argument(node.left).value);
    switch (node.op) {
    case ExpressionNode::kDateYearOfField: return dateYear(date);
    case ExpressionNode::kDateMonthOfField: return dateMonth(date);
    case ExpressionNode::kDateDayOfField: return dateDay(date);
    case ExpressionNode::kDateCompareOfFields:
        return VRi_DateCompare(date, fields.sharedNumber(compiled.argument(node.left + 1).value));
    default: break;
    }
    return VRi_DateCompare(date, in.todayArgument());
}

// Each node as the token path evaluates it: operands left to right, both
// sides of && and ||, the same failures at the same points. A compiled
// call goes straight to its routine, a literal costs a load and a variable
// one call (the commonest nodes, tested first); the other kinds are calls
// of their own.
[[gnu::always_inline]] inline int32_t Interpreter::evalNode(const CompiledExpressions& compiled, int32_t index) {
    const ExpressionNode& node = compiled.node(index);
    if (node.kind == ExpressionNode::kCall) {
        // empty, inlist, match and the date forms on a field, as their routines answer, without the routines.
        if (node.op != ExpressionNode::kAnyCall && sharedFields_ != nullptr &&
            sharedFields_ == builtins_.walkerFieldReads()) {
            if (ExpressionNode::isFieldTest(node.op)) {
                int32_t answer = 0;
                if (answerOnField(*sharedFields_, errors_, compiled, node, answer)) return answer;
                BuiltinCallUnderWay underWay(builtinCalls_);
                return emptyOfAnyArgument(*this, CompiledCall(*this, compiled, node), *sharedFields_);
            }
            if (DateCallState* dates = builtins_.walkerDates())
                return answerDateOnField(*this, *sharedFields_, *dates, compiled, node);
        }
        // Arguments taken from the tree where the built-in has a compiled routine.
        if (const BuiltinTable::CompiledRoutine* routine = builtins_.compiled(node.value)) {
            BuiltinCallUnderWay underWay(builtinCalls_);
            return (*routine)(*this, CompiledCall(*this, compiled, node));
        }
        return evalCall(compiled, node);
    }
    if (node.kind == ExpressionNode::kValue) return node.value;
    if (node.kind == ExpressionNode::kVariable) return evalVariable(compiled, node);
    return evalInner(compiled, node);
}

// An expression's tree from its root, as eval_exp enters it.
[[gnu::always_inline]] inline int32_t Interpreter::evalRoot(int32_t root) {
    ExpressionDepth depth(expressionDepth_, kMaxExpression, errors_);
    return evalNode(logic_->compiled(), root);
}

}  // namespace vetra
