/*
 * Turns decoded tokens into statement records that can be run without reading the tokens again.
 * Each token is tried as a possible start, and a recognised statement is appended to the shared
 * Building arrays and found again through the token's entry in startAt_. Later passes link the
 * records: first an if to its constant return, then each statement to its successor and one-step
 * form, and last the indexes become byte distances. Expressions must be compiled beforehand, since
 * statements only refer to their roots. The finished arrays are first viewed in place, then laid
 * into a block, and their strings are destroyed by release.
 */
#include "CompiledStatements.h"

#include "DecodedLogic.h"
#include "TokenTable.h"

namespace vetra {

// Each rule below follows what the interpreter reads for that statement, and
// refuses (leaves to the token path) wherever the tokens are not exactly
// those the statement's reading expects.
class StatementCompiler {
public:
    StatementCompiler(const DecodedLogic& logic, CompiledStatements::Building& out)
        : logic_(logic), expressions_(logic.compiled()), out_(out) {}

    void run() {
        const int count = int(logic_.tokenCount());
        // A token keeps -1 unless a statement compiles there, so the later passes can look up any
        // token.
        out_.startAt_.assign(std::size_t(count), -1);
        for (int i = 0; i < count; ++i) {
            CompiledStatement s;
            // A refused statement may leave s half filled; s belongs to this round only and is
            // dropped.
            if (!statementAt(i, s)) continue;
            out_.statements_.push_back(s);
            out_.startAt_[std::size_t(i)] = int16_t(out_.statements_.size() - 1);
        }
        // An if whose true branch is a compiled return runs it directly.
        for (CompiledStatement& s : out_.statements_) {
            // For an if, returnsValue stays false unless its branch is a constant return or
            // another compiled return copied here, and stepOf relies on that.
            if (s.kind != CompiledStatement::kIf) continue;
            // The token after the condition's ")" starts the true branch. A branch opening with
            // "{" has no statement there, so body stays -1.
            const int branch = after(s.last);
            const int32_t k = branch >= 0 ? out_.startAt_[std::size_t(branch)] : -1;
            if (k < 0 || out_.statements_[std::size_t(k)].kind != CompiledStatement::kReturn) continue;
            const CompiledStatement& body = out_.statements_[std::size_t(k)];
            s.body = k;
            s.returnsValue = body.returnsValue;
            s.endsOnField = body.endsOnField;
            s.value = body.value;
        }
        // Runs after the branch pass because stepOf reads the returnsValue and endsOnField copied
        // from the branch.
        for (CompiledStatement& s : out_.statements_) {
            s.next = followingStatement(s);
            s.step = stepOf(s);
        }
        // A separate pass, because a successor lies later in the array and its step must be known
        // before it is tested here.
        for (CompiledStatement& s : out_.statements_) {
            const bool oneStepIf = s.step == CompiledStatement::kIfFieldTests || s.step == CompiledStatement::kIfCondition;
            s.nextReturns = oneStepIf && s.next >= 0 &&
                            out_.statements_[std::size_t(s.next)].step == CompiledStatement::kReturnConstant;
        }
        // Indexes to distances (CompiledStatement::next).
        for (std::size_t k = 0; k < out_.statements_.size(); ++k) {
            // Comes last: the passes above use next and body as indexes into statements_, which
            // distances would break.
            CompiledStatement& s = out_.statements_[k];
            s.next = distance(k, s.next);
            s.body = distance(k, s.body);
        }
    }

private:
    const DecodedToken& tok(int i) const { return logic_.token(i); }
    // Matches on the type and first character; a token with empty text matches nothing. The index
    // must be a real token, so callers rule out -1 first.
    bool is(int i, int8_t type, char c) const {
        const DecodedToken& t = tok(i);
        return t.type == type && t.textLength > 0 && t.first == c;
    }
    // The token read after token i; -1 where the decoding stopped.
    int after(int i) const {
        // A token whose after is itself marks where decoding stopped.
        const int next = tok(i).after;
        return next == i ? -1 : next;
    }
    // From statement 2 to statement 5 the distance is 3 * sizeof(CompiledStatement). A real
    // distance is a multiple of that size, so -1 stays free to mean none.
    static int32_t distance(std::size_t from, int32_t to) {
        if (to < 0) return -1;
        return int32_t((std::ptrdiff_t(to) - std::ptrdiff_t(from)) * std::ptrdiff_t(sizeof(CompiledStatement)));
    }
    // The statement the block reads after s without a token read between.
    int32_t followingStatement(const CompiledStatement& s) const {
        // resume is the token the reader is left on, next the token it would read from there. They
        // differ after a ";" and coincide for an if, whose jump token is put back.
        int resume = -1, next = -1;
        switch (s.kind) {
        case CompiledStatement::kExpression:
        case CompiledStatement::kAssign:
        case CompiledStatement::kDeclare:
        case CompiledStatement::kDeclareArrays:
            resume = s.last;
            next = after(resume);
            break;
        case CompiledStatement::kIf:
            if (s.jumpIsElse) return -1;
            resume = next = s.jump;  // read and put back
            break;
        default: return -1;
        }
        // Placing the reader on a field reference reads the field; the end stops the block.
        if (next < 0 || tok(resume).type == kFieldRef || (tok(resume).type == kDelimiter && tok(resume).code == code::kEnd))
            return -1;
        return out_.startAt_[std::size_t(next)];
    }

    // The one-step form of a statement (CompiledStatement::Step).
    CompiledStatement::Step stepOf(CompiledStatement& s) const {
        // This covers returns and ifs alike, since an if carries its branch's values. Statements
        // of other kinds never set returnsValue and end here too.
        if (!s.returnsValue || s.endsOnField) return CompiledStatement::kGeneral;
        if (s.kind == CompiledStatement::kReturn) return CompiledStatement::kReturnConstant;
        if (s.kind != CompiledStatement::kIf || s.jumpIsElse) return CompiledStatement::kGeneral;
        // The sides are filled even when the field tests then succeed, so both one-step forms of
        // an if have them. If fieldTestsOf fails after its first test, testCount still holds the
        // count set here.
        sidesOf(s);
        return fieldTestsOf(s) ? CompiledStatement::kIfFieldTests : CompiledStatement::kIfCondition;
    }
    // An if's condition as one side, or two joined by && or ||; a side
    // compared with a constant or under ! is its operand compared.
    void sidesOf(CompiledStatement& s) const {
        const ExpressionNode& root = expressions_.node(s.expression.root);
        if (root.kind == ExpressionNode::kLogical) {
            s.sides[0] = sideAt(root.left);
            s.sides[1] = sideAt(root.right);
            s.testCount = 2;
            // The root's four truth bits are indexed by 2 * first + second; shifting by 4 moves
            // them to 4 + 2 * first + second. For &&, bit 3 becomes bit 7, reached only when both
            // sides are non-zero.
            s.sidesTruth = uint8_t(root.truth << 4);
            return;
        }
        s.sides[0] = sideAt(s.expression.root);
        s.testCount = 1;
        // Sets bit 3, which is 2 + 1: the condition holds when its single side is true. A leading
        // ! is already absorbed in the side's own truth.
        s.sidesTruth = 0b10 << 2;
    }
    // Peels off one level only. For x == 5 the operand is x, value 5 and truth 0b010; any other
    // node keeps the defaults, which test it as != 0.
    ConditionSide sideAt(int32_t index) const {
        const ExpressionNode& node = expressions_.node(index);
        ConditionSide side;
        side.operand = index;
        if (node.kind == ExpressionNode::kCompareValue) {
            side.operand = node.left;
            side.truth = node.truth;
            side.value = node.value;
        } else if (node.kind == ExpressionNode::kUnary && node.op == '!') {
            side.operand = node.left;
            // With operand 0 the outcome is equal, bit 1, so the side is true; with 7 it is
            // greater, bit 2, which is clear.
            side.truth = 0b010;  // == 0
        }
        return side;
    }
    // An if's condition as field tests: one, one under !, or two joined
    // by && or ||.
    bool fieldTestsOf(CompiledStatement& s) const {
        const ExpressionNode& root = expressions_.node(s.expression.root);
        if (root.kind == ExpressionNode::kLogical) {
            // Each joined side must be a bare field test. One under ! is refused here, and the if
            // runs as kIfCondition instead.
            if (!fieldTestAt(root.left, s.tests[0]) || !fieldTestAt(root.right, s.tests[1])) return false;
            s.testCount = 2;
            s.testTruth = root.truth;
            return true;
        }
        const bool negated = root.kind == ExpressionNode::kUnary && root.op == '!';
        if (!fieldTestAt(negated ? root.left : s.expression.root, s.tests[0])) return false;
        s.testCount = 1;
        // The bit is picked by the test's answer: 0b10 holds on a non-zero answer, 0b01 on zero.
        s.testTruth = negated ? 0b01 : 0b10;
        return true;
    }
    bool fieldTestAt(int32_t index, FieldTest& test) const {
        const ExpressionNode& node = expressions_.node(index);
        if (node.kind != ExpressionNode::kCall || !ExpressionNode::isFieldTest(node.op)) return false;
        test.form = node.op;
        // node.left is the index of the call's first argument, the field; the list or pattern is
        // the argument right after it.
        test.field = expressions_.argument(node.left).value;
        test.prepared = -1;
        if (node.op != ExpressionNode::kEmptyOfField) test.prepared = expressions_.argument(node.left + 1).prepared;
        return true;
    }

    // The compiled expression eval_exp finds at token i, if any.
    bool expressionAt(int i, CompiledExpression& e) const {
        // Accepts the -1 that after returns, so callers can pass its result on unchecked.
        const CompiledExpression* compiled = i >= 0 ? expressions_.at(i) : nullptr;
        if (compiled == nullptr) return false;
        e = *compiled;
        return true;
    }

    // Tries the statement forms by the type and code of the first token. False means the token
    // gets no statement and is left to the token path.
    bool statementAt(int i, CompiledStatement& s) {
        const DecodedToken& t = tok(i);
        if (t.type == kBranch && t.code == code::kIf) return ifAt(i, s);
        if (t.type == kBranch && t.code == code::kWhile) {
            s.kind = CompiledStatement::kWhile;
            s.skip = t.skip;
            s.start = t.start;
            // Unlike an if, no "(" is consumed first: the expression starts at the token right
            // after while.
            return expressionAt(after(i), s.expression);
        }
        if (t.type == kKeyword && t.code == code::kReturn) return returnAt(i, s);
        if (t.type == kKeyword && (t.code == code::kChar || t.code == code::kInt)) return declarationAt(i, s);
        if (t.type == kVariable) {
            const int next = after(i);
            // Once "=" follows, a refused assignment is final; it is not retried as a plain
            // expression.
            if (next >= 0 && is(next, kOperator, '=')) return assignmentAt(i, next, s);
        }
        if (t.type == kVariable || t.type == kFunction) {
            // The statement's expression, then its ";".
            s.kind = CompiledStatement::kExpression;
            if (!expressionAt(i, s.expression) || !is(s.expression.end, kDelimiter, ';')) return false;
            s.last = s.expression.end;
            return true;
        }
        return false;
    }

    // return value: a constant value kept in the statement.
    bool returnAt(int i, CompiledStatement& s) {
        // A return of a non-constant value is compiled too, but with returnsValue false, so its
        // step stays kGeneral.
        s.kind = CompiledStatement::kReturn;
        if (!expressionAt(after(i), s.expression)) return false;
        const ExpressionNode& root = expressions_.node(s.expression.root);
        s.returnsValue = root.kind == ExpressionNode::kValue;
        s.value = s.returnsValue ? root.value : 0;
        s.endsOnField = tok(s.expression.end).type == kFieldRef;
        return true;
    }

    // if ( condition ) ...: the condition compiled and ended by ")", and the
    // skip count leading to a decoded token inside the logic.
    bool ifAt(int i, CompiledStatement& s) {
        s.kind = CompiledStatement::kIf;
        const int open = after(i);
        if (open < 0 || !is(open, kDelimiter, '(')) return false;
        if (!expressionAt(after(open), s.expression)) return false;
        const int close = s.expression.end;
        if (!is(close, kDelimiter, ')')) return false;
        s.last = close;
        // The skip count is in bytes from just after the ")". If the byte after it is 40 and the
        // skip is 12, the jump must land on a token starting at byte 52.
        const std::size_t target = std::size_t(tok(close).next) + std::size_t(tok(i).skip);
        if (target >= logic_.bytes().size()) return false;
        const DecodedToken* jump = logic_.tokenAt(target);
        if (jump == nullptr) return false;
        s.jump = logic_.indexOf(*jump);
        s.jumpIsElse = jump->type == kBranch && jump->code == code::kElse;
        return true;
    }

    // int or char, then names, each perhaps after "*" and perhaps an array
    // ("[", a compiled size ended by "]"), separated by "," and ended by ";".
    bool declarationAt(int i, CompiledStatement& s) {
        s.kind = CompiledStatement::kDeclare;
        const int32_t base = tok(i).code == code::kChar ? vartype::kChar : vartype::kInt;
        // Remembers where this declaration's entries begin, both to record them and to undo them
        // on refusal. With 4 entries present, "int a, *b;" gives name 4 and count 2.
        const int32_t first = int32_t(out_.declared_.size());
        int pos = i;
        for (;;) {
            VariableEntry entry;
            entry.type = base;
            entry.size = base == vartype::kChar ? 1 : 0;
            pos = after(pos);
            if (pos >= 0 && is(pos, kOperator, '*')) {
                entry.type |= vartype::kPointer;
                pos = after(pos);
            }
            if (pos < 0 || tok(pos).type != kVariable) break;
            entry.name.assign(logic_.text(tok(pos)), tok(pos).textLength);
            pos = after(pos);
            int32_t size = -1;
            if (pos >= 0 && is(pos, kDelimiter, '[')) {
                CompiledExpression e;
                if (!expressionAt(after(pos), e) || !is(e.end, kDelimiter, ']')) break;
                entry.type |= vartype::kArray;
                size = e.root;
                // One array among the names changes the kind of the whole declaration, and later
                // plain names do not change it back.
                s.kind = CompiledStatement::kDeclareArrays;
                pos = after(e.end);
            }
            if (pos < 0) break;
            // The two arrays grow together, so one index gives both an entry and its size root, -1
            // for a plain name.
            out_.declared_.push_back(entry);
            out_.declaredSizes_.push_back(size);
            if (is(pos, kOperator, ',')) continue;
            if (!is(pos, kDelimiter, ';')) break;
            s.name = first;
            s.count = int32_t(out_.declared_.size()) - first;
            s.last = pos;
            return true;
        }
        // A refusal may come after several names were added; cutting back to first removes them
        // and keeps the arrays in step.
        out_.declared_.resize(std::size_t(first));
        out_.declaredSizes_.resize(std::size_t(first));
        return false;
    }

    // name = expression; with the expression compiled.
    bool assignmentAt(int i, int equals, CompiledStatement& s) {
        s.kind = CompiledStatement::kAssign;
        if (!expressionAt(after(equals), s.expression) || !is(s.expression.end, kDelimiter, ';')) return false;
        s.last = s.expression.end;
        // The name is added only after the checks have passed, so a refusal leaves nothing behind.
        // Assigning the same variable twice adds two entries, each with a place of its own.
        s.name = int32_t(out_.names_.size());
        out_.names_.emplace_back(logic_.text(tok(i)), tok(i).textLength);
        return true;
    }

    const DecodedLogic& logic_;
    const CompiledExpressions& expressions_;
    CompiledStatements::Building& out_;
};

// The place arrays get one entry per name or declared variable, starting at -1 as nothing has been
// found yet. After view, out must stay alive and its vectors must not grow until lay has run.
void CompiledStatements::compile(const DecodedLogic& logic, Building& out) {
    StatementCompiler(logic, out).run();
    out.namePlaces_.assign(out.names_.size(), -1);
    out.declaredPlaces_.assign(out.declared_.size(), -1);
    view(out);
}

void CompiledStatements::view(Building& from) {
    startAt_.point(from.startAt_);
    statements_.point(from.statements_);
    names_.point(from.names_);
    declared_.point(from.declared_);
    namePlaces_.point(from.namePlaces_);
    declaredPlaces_.point(from.declaredPlaces_);
    declaredSizes_.point(from.declaredSizes_);
}

// Moving the statements needs no relinking, because next and body are distances within the one
// array.
void CompiledStatements::lay(BlockLayout& layout, Building& from) {
    layout.put(startAt_, from.startAt_);
    layout.put(statements_, from.statements_);
    layout.put(names_, from.names_);
    layout.put(namePlaces_, from.namePlaces_);
    layout.put(declared_, from.declared_);
    layout.put(declaredPlaces_, from.declaredPlaces_);
    layout.put(declaredSizes_, from.declaredSizes_);
}

// Names and declared entries hold strings, so their elements need destroying. Call this only after
// lay; before it the slabs still view Building's vectors, which destroy their own elements.
void CompiledStatements::release() {
    destroyElements(names_);
    destroyElements(declared_);
}

}  // namespace vetra
