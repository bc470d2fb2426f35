// The expression evaluator: one routine per precedence level, lowest first
// (assignment, && and ||, one comparison, + -, * / mod, one prefix
// operator, parentheses, operands). Each is entered with the first token of
// its operand read and returns with the token after it read.
#include <climits>
#include <cstring>

#include "TreeWalk.h"
#include "logic/TextNumber.h"
#include "store/FieldText.h"

namespace vetra {

namespace {

constexpr int32_t kUnknownDate = 2147483647;

int32_t wrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t wrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
int32_t wrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// / and mod, as the token path divides (out of the evaluator's way).
[[gnu::noinline]] int32_t divide(EngineErrors& errors, char op, int32_t value, int32_t right) {
    if (right == 0) errors.fail(454, "VRi_interpret");
    if (value == INT32_MIN && right == -1) return op == '/' ? INT32_MIN : 0;
    return op == '/' ? value / right : value % right;
}

// + - * / and mod of two operands (both evaluated, left first).
inline int32_t arithmetic(EngineErrors& errors, char op, int32_t value, int32_t right) {
    switch (op) {
    case '+': return wrapAdd(value, right);
    case '-': return wrapSub(value, right);
    case '*': return wrapMul(value, right);
    default: return divide(errors, op, value, right);
    }
}

}  // namespace

bool Interpreter::isOperator(char text) const {
    return reader_.type() == kOperator && reader_.is(text);
}

// The byte at index of the storage a reference names; nullptr outside it.
unsigned char* Interpreter::element(int32_t reference, int32_t index) {
    MemoryTable::Span span = memory_.resolve(uint32_t(reference));
    if (span.data == nullptr || index < 0 || std::size_t(index) >= span.size) return nullptr;
    return span.data + index;
}

int32_t Interpreter::eval_exp() {
    // An expression compiled when the logic loaded is evaluated from its tree.
    if (logic_ != nullptr && reader_.decoded() == logic_) {
        if (const CompiledExpression* compiled = logic_->compiled().at(reader_.nextIndex()))
            return evalCompiled(*compiled);
    }
    int32_t value = 0;
    reader_.VRi_GetToken();
    if (reader_.type() == kDelimiter && reader_.is(';')) return 0;
    eval_assign(value);
    reader_.putBack();
    return value;
}

int32_t Interpreter::evalCompiled(const CompiledExpression& expression) {
    const int32_t value = evalTree(expression);
    // The token that ended the expression, read and put back.
    reader_.readAt(expression.end);
    reader_.putBack();
    return value;
}

// A variable found where it was last is read here; the search is left to a
// call of its own, so that this keeps no registers for it.
int32_t Interpreter::evalVariable(const CompiledExpressions& compiled, const ExpressionNode& node) {
    const std::string& name = compiled.name(node.value);
    int32_t& place = compiled.place(node.value);
    if (const VariableEntry* entry = locals_.placed(name, place)) return entry->value;
    return findVariable(name, true, place)->value;  // failing 2010 when no variable has the name
}

// The nodes other than calls, literals and variables, the commonest tested
// first. An operand that is itself a comparison with a constant or an
// arithmetic operator (the commonest nesting: a chain of || over
// comparisons, a sum of products) is evaluated here too, a call fewer.
int32_t Interpreter::evalInner(const CompiledExpressions& compiled, const ExpressionNode& node) {
    const auto operand = [&](int32_t index) __attribute__((always_inline)) -> int32_t {
        const ExpressionNode& inner = compiled.node(index);
        if (inner.kind == ExpressionNode::kCompareValue)
            return compareTruth(inner.truth, evalNode(compiled, inner.left), inner.value);
        if (inner.kind == ExpressionNode::kBinary) {
            const int32_t value = evalNode(compiled, inner.left);
            return arithmetic(errors_, inner.op, value, evalNode(compiled, inner.right));
        }
        return evalNode(compiled, index);
    };
    if (node.kind == ExpressionNode::kCompareValue) return compareTruth(node.truth, operand(node.left), node.value);
    if (node.kind != ExpressionNode::kLogical && node.kind != ExpressionNode::kCompare &&
        node.kind != ExpressionNode::kBinary)
        return evalOther(compiled, node);
    // Two operands, left first, whatever the operator.
    const int32_t value = operand(node.left);
    const int32_t right = operand(node.right);
    if (node.kind == ExpressionNode::kLogical) return logicalTruth(node.truth, value, right);
    if (node.kind == ExpressionNode::kCompare) return compareTruth(node.truth, value, right);
    return arithmetic(errors_, node.op, value, right);
}

int32_t Interpreter::evalOther(const CompiledExpressions& compiled, const ExpressionNode& node) {
    switch (node.kind) {
    case ExpressionNode::kToday: return todayValue();
    case ExpressionNode::kUnary: {
        const int32_t value = evalNode(compiled, node.left);
        if (node.op == '!') return value == 0;
        if (node.op == '-') return wrapSub(0, value);
        return value;
    }
    default: {  // kParentheses
        ExpressionDepth parentheses(expressionDepth_, kMaxExpression, errors_);
        ExpressionDepth inner(expressionDepth_, kMaxExpression, errors_);
        return evalNode(compiled, node.left);
    }
    }
}

// A built-in without a compiled routine reads its arguments from the tokens.
int32_t Interpreter::evalCall(const CompiledExpressions&, const ExpressionNode& node) {
    reader_.readAt(node.callToken);
    BuiltinCallUnderWay underWay(builtinCalls_);
    const int32_t value = builtins_.call(node.value, *this);
    // The built-ins compiled read their whole argument list, up to this token.
    if (reader_.currentIndex() != node.closeToken) errors_.fail(2017, "VRi_GetToken");
    return value;
}

int32_t Interpreter::evalArgument(int32_t root) {
    // A literal or a variable (most numbers a built-in is given): its value,
    // once the depth its evaluation enters is checked, with no walk.
    const CompiledExpressions& compiled = logic_->compiled();
    const ExpressionNode& node = compiled.node(root);
    if (node.kind == ExpressionNode::kValue || node.kind == ExpressionNode::kVariable) {
        if (expressionDepth_ >= kMaxExpression) failTooDeep();
        return node.kind == ExpressionNode::kValue ? node.value : evalVariable(compiled, node);
    }
    return evalWalked(root);
}

int32_t Interpreter::evalWalked(int32_t root) { return evalRoot(root); }

int32_t Interpreter::todayArgument() {
    ExpressionDepth depth(expressionDepth_, kMaxExpression, errors_);
    return todayValue();
}

std::string_view Interpreter::fieldText(const CallArgument& field, bool& stable) const {
    if (sharedFields_ != nullptr) return sharedFields_->sharedText(field.value, stable);
    stable = false;
    const char* value = hooks_.fieldValue ? hooks_.fieldValue(field.value) : nullptr;
    return value != nullptr ? std::string_view(value, strnlen(value, TokenReader::kMaxText)) : std::string_view();
}

int32_t Interpreter::fieldNumber(const CallArgument& field) const {
    if (sharedFields_ != nullptr) return sharedFields_->sharedNumber(field.value);
    bool stable = false;
    return leadingInteger(fieldText(field, stable));
}

void Interpreter::eval_assign(int32_t& value) {
    ExpressionDepth depth(expressionDepth_, kMaxExpression, errors_);
    if (reader_.type() == kVariable) {
        VariableEntry* variable = VRi_FindVar(reader_.text(), false);
        if (variable != nullptr) {
            const std::string name = reader_.text();
            const std::size_t after = reader_.position();
            const int32_t marks = variable->type;
            int32_t index = 0;
            reader_.VRi_GetToken();
            if (reader_.type() == kDelimiter && reader_.is('[') &&
                (marks & (vartype::kArray | vartype::kPointer)) != 0) {
                index = eval_exp();
                reader_.VRi_GetHardToken(']', 19);
                reader_.VRi_GetToken();
            }
            if (isOperator('=')) {
                reader_.VRi_GetToken();
                eval_assign(value);
                VariableEntry* target = VRi_FindVar(name, true);
                if (target->type == vartype::kCharArray || target->type == vartype::kCharPointer) {
                    unsigned char* cell = element(target->value, index);
                    // An element outside the array's storage is never written.
                    if (cell == nullptr) errors_.fail(454, "VRi_interpret");
                    *cell = static_cast<unsigned char>(value & 0xFF);
                } else {
                    target->value = value;
                }
                return;
            }
            reader_.restore(after, kVariable, name);
        }
    }
    eval_logical(value);
}

void Interpreter::eval_logical(int32_t& value) {
    eval_relational(value);
    while (isOperator(code::kAnd) || isOperator(code::kOr)) {
        const bool both = reader_.is(code::kAnd);
        reader_.VRi_GetToken();
        int32_t right = 0;
        eval_relational(right);
        value = both ? (value != 0 && right != 0) : (value != 0 || right != 0);
    }
}

void Interpreter::eval_relational(int32_t& value) {
    eval_additive(value);
    if (reader_.type() != kOperator || reader_.first() == '\0') return;
    const char op = reader_.first();
    if (op != '<' && op != '>' && op != code::kEqual && op != code::kGreaterEqual &&
        op != code::kNotEqual && op != code::kLessEqual)
        return;
    reader_.VRi_GetToken();
    int32_t right = 0;
    eval_additive(right);
    switch (op) {
    case '<': value = value < right; break;
    case '>': value = value > right; break;
    case code::kEqual: value = value == right; break;
    case code::kGreaterEqual: value = value >= right; break;
    case code::kNotEqual: value = value != right; break;
    default: value = value <= right; break;
    }
}

void Interpreter::eval_additive(int32_t& value) {
    eval_multiplicative(value);
    while (isOperator('+') || isOperator('-')) {
        const bool add = reader_.is('+');
        reader_.VRi_GetToken();
        int32_t right = 0;
        eval_multiplicative(right);
        value = add ? wrapAdd(value, right) : wrapSub(value, right);
    }
}

void Interpreter::eval_multiplicative(int32_t& value) {
    eval_unary(value);
    while (isOperator('*') || isOperator('/') || isOperator(code::kMod)) {
        const char op = reader_.first();
        reader_.VRi_GetToken();
        int32_t right = 0;
        eval_unary(right);
        if (op == '*') {
            value = wrapMul(value, right);
            continue;
        }
        // Division by zero fails the edit in order instead of the process.
        if (right == 0) errors_.fail(454, "VRi_interpret");
        if (value == INT32_MIN && right == -1) {
            value = op == '/' ? INT32_MIN : 0;
            continue;
        }
        value = op == '/' ? value / right : value % right;
    }
}

void Interpreter::eval_unary(int32_t& value) {
    char op = 0;
    if (isOperator('+') || isOperator('-') || isOperator('!')) {
        op = reader_.first();
        reader_.VRi_GetToken();
    }
    eval_exp5(value);
    if (op == '!') value = value == 0;
    if (op == '-') value = wrapSub(0, value);
}

void Interpreter::eval_exp5(int32_t& value) {
    if (reader_.type() == kDelimiter && reader_.is('(')) {
        ExpressionDepth depth(expressionDepth_, kMaxExpression, errors_);
        reader_.VRi_GetToken();
        eval_assign(value);
        if (!reader_.is(')')) errors_.fail(2013, "eval_exp5");
        reader_.VRi_GetToken();
        return;
    }
    VRi_atom(value);
}

void Interpreter::VRi_atom(int32_t& value) {
    switch (reader_.type()) {
    case kVariable: {
        const std::string name = reader_.text();
        reader_.VRi_GetToken();
        if (reader_.type() == kDelimiter && reader_.is('(')) errors_.fail(2014, "VRi_atom");
        reader_.putBack();
        value = VRi_FindVar(name, true)->value;
        if (reader_.type() == kDelimiter && reader_.is('[')) {
            reader_.VRi_GetToken();
            const int32_t index = eval_exp();
            reader_.VRi_GetHardToken(']', 19);
            unsigned char* cell = element(value, index);
            if (cell == nullptr) errors_.fail(454, "VRi_interpret");
            value = static_cast<signed char>(*cell);
        }
        break;
    }
    case kNumber:
        value = reader_.numberValue();
        break;
    case kCharConst:
        value = static_cast<signed char>(reader_.code());
        break;
    case kConstant:
        switch (reader_.first()) {
        case code::kToday: value = todayValue(); break;
        case code::kUnknown: value = kUnknownDate; break;
        default: value = reader_.code() - '0'; break;  // fail, pass, dt_max, dt_exact
        }
        break;
    case kFunction:
        if (reader_.code() == code::kUserCall) {
            call();
            value = returnValue_;
        } else {
            BuiltinCallUnderWay underWay(builtinCalls_);
            value = builtins_.call(static_cast<unsigned char>(reader_.first()), *this);
        }
        break;
    case kDelimiter:
        return;  // an empty operand: the value stays as the caller set it
    default:
        if (reader_.is(')')) return;
        errors_.fail(2016, "VRi_atom");
    }
    reader_.VRi_GetToken();
}

}  // namespace vetra
