/*
 * Turns the decoded tokens of one logic into expression trees by recursive descent, from the
 * loosest binding level down to single operands and built-in calls. The parsing methods share a
 * token position: on success it is left on the first token not taken, and a negative result
 * refuses the whole expression, which then gets no tree. Trees are indexes into growing vectors,
 * and a memo by start token lets a call's argument and a start found by the token scan share one
 * tree. Once the scan is done, compile points the read side at the vectors; layRun and layRest
 * then move them into a block, and release destroys what needs destroying there.
 */
#include "CompiledExpressions.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "BuiltinTable.h"
#include "DecodedLogic.h"
#include "TokenReader.h"
#include "TokenTable.h"

namespace vetra {

namespace {

// The argument lists of the built-ins whose calls are compiled, one letter
// per argument: T a text (a string literal, a field reference or an
// expression), S a string literal, N an expression. Arguments after "[" are
// optional, each brought in by a comma. Each of these built-ins reads its
// list in that order and ends with its closing parenthesis, so the list's
// tokens are exactly those it reads. (The destination of strcpy and strcat
// is kept an expression: a field or literal one is read token by token.)
struct CallShape {
    const char* name;
    const char* arguments;
};
// A shape gives both the kinds and the allowed counts: "TT[TNN" takes two to five arguments,
// "TN[N" two or three, and "TT" exactly two. The longest list allowed here must fit the eight
// places call keeps for arguments.
constexpr CallShape kShapes[] = {
    {"empty", "T"},   {"strlen", "T"},      {"val", "T"},        {"match", "TT"},
    {"lookup", "TS[NN"}, {"rlookup", "TS[NN"}, {"ilookup", "TS"}, {"inlist", "TT[TNN"},
    {"trim", "TN"},   {"left", "TN"},       {"right", "TN"},     {"substr", "TN[N"},
    {"strcmp", "TT[N"}, {"datecmp", "TT"},  {"valid_date", "T"}, {"date_year", "T"},
    {"date_month", "T"}, {"date_day", "T"},
    {"strcpy", "NT[N"}, {"strcat", "NT[N"},
    {"daydiff", "TTT"}, {"monthdiff", "TTT"}, {"yeardiff", "TTT"},
    {"dayinterval", "TTTTT"}, {"monthinterval", "TTTTT"}, {"yearinterval", "TTTTT"},
};

// The shapes by built-in index, found once.
const std::array<const char*, BuiltinTable::kCount>& shapesByIndex() {
    // Built on first use and shared by all compilers afterwards. Built-ins without a shape keep
    // the nullptr of the empty initializer, which call takes as a refusal. Each name in kShapes
    // must be one indexOf knows, since its result is used as an array index unchecked.
    static const std::array<const char*, BuiltinTable::kCount> shapes = [] {
        std::array<const char*, BuiltinTable::kCount> byIndex{};
        for (const CallShape& shape : kShapes) byIndex[std::size_t(BuiltinTable::indexOf(shape.name))] = shape.arguments;
        return byIndex;
    }();
    return shapes;
}

// Bounds the recursion: from depth 0, sixty nested parentheses compile and a sixty-first refuses
// the whole expression.
constexpr int kMaxDepth = 60;  // parentheses and calls inside each other

}  // namespace

// Compiles one logic into one Building, both held by reference. Children are added before their
// parent, so a node's operands have smaller indexes than its own. A refused attempt does not take
// back the nodes, names and arguments it had already added.
class ExpressionCompiler {
public:
    ExpressionCompiler(const DecodedLogic& logic, CompiledExpressions::Building& out)
        : logic_(logic), out_(out), shapes_(shapesByIndex()) {}

    void run() {
        const int count = int(logic_.tokenCount());
        out_.startAt_.assign(std::size_t(count), -1);
        // An expression starts after a delimiter, brace, keyword, branch,
        // comma or assignment's "=" (the value a compiled statement assigns),
        // or where no token leads to it: never inside an operand.
        std::vector<bool> inside(std::size_t(count), false);
        for (int i = 0; i < count; ++i) {
            // In a + b * 2 the variable a marks "+", "+" marks b, and so on, so only a is left as
            // a start. The token after "(" is not marked by it, so what stands inside parentheses
            // also gets a tree of its own.
            const DecodedToken& t = logic_.token(i);
            const bool leads = t.type == kDelimiter || t.type == kBrace || t.type == kBranch ||
                               t.type == kKeyword || (t.type == kOperator && (t.first == ',' || t.first == '='));
            if (!leads && t.after >= 0 && t.after != i) inside[std::size_t(t.after)] = true;
        }
        for (int i = 0; i < count; ++i)
            if (!inside[std::size_t(i)]) expressionAt(i);
    }

private:
    const DecodedToken& tok(int i) const { return logic_.token(i); }
    // A token without text matches nothing, whatever its first character holds.
    bool is(int i, int8_t type, char c) const {
        const DecodedToken& t = tok(i);
        return t.type == type && t.textLength > 0 && t.first == c;
    }
    // Moves to the token read next; false where the decoding stopped.
    bool advance(int& pos) const {
        // On false the position is unchanged, and callers give up the expression.
        const int next = tok(pos).after;
        if (next < 0 || next == pos) return false;
        pos = next;
        return true;
    }
    // Hands out an index, not a pointer, because the vector may move its nodes when it grows.
    int32_t add(const ExpressionNode& node) {
        out_.nodes_.push_back(node);
        return int32_t(out_.nodes_.size() - 1);
    }

    // The expression from token i as eval_exp reads it; its end token in
    // `end`. One started too deep inside others is refused (and stays so).
    int32_t expressionAt(int i, int* end = nullptr, int depth = 0) {
        // Sized before the reference below is taken and not resized later, so k stays valid while
        // the nested calls fill other entries.
        if (memo_.size() < logic_.tokenCount()) memo_.assign(logic_.tokenCount(), kUnknown);
        int32_t& k = memo_[std::size_t(i)];
        if (k == kUnknown) {
            k = kRefused;  // a start met again while compiling itself is refused
            int pos = i;
            int32_t root = -1;
            // An empty expression, a lone ";", gets no tree. Otherwise assign moves pos to the
            // token after the expression, which becomes its end.
            if (depth < kMaxDepth && !is(pos, kDelimiter, ';')) root = assign(pos, depth);
            if (root >= 0) {
                out_.expressions_.push_back({root, pos});
                k = int32_t(out_.expressions_.size() - 1);
                // Only success is written here; a refused start keeps the -1 that run filled in.
                out_.startAt_[std::size_t(i)] = int16_t(k);
            }
        }
        if (k < 0) return -1;
        if (end != nullptr) *end = out_.expressions_[std::size_t(k)].end;
        return out_.expressions_[std::size_t(k)].root;
    }

    // Entered for whole expressions and for the inside of parentheses, so (x = 1) is refused just
    // like x = 1. The 1 still gets its own tree, because run counts the token after "=" as a
    // start.
    int32_t assign(int& pos, int depth) {
        // An assignment or an element is left to the token reader.
        if (tok(pos).type == kVariable) {
            const int next = tok(pos).after;
            if (next < 0 || is(next, kOperator, '=') || is(next, kDelimiter, '[')) return -1;
        }
        return logical(pos, depth);
    }

    int32_t binary(char op, int32_t left, int32_t right) {
        ExpressionNode n;
        n.kind = ExpressionNode::kBinary;
        n.op = op;
        n.left = left;
        n.right = right;
        // Comparisons by the outcome less, equal, greater (bits 0, 1, 2);
        // && and || by the truth of both sides (bit 2 * left + right).
        switch (op) {
        // For <= the mask is 0b011: 5 <= 5 comes out equal, bit 1, giving 1, while 7 <= 5 comes
        // out greater, bit 2, giving 0. For && only bit 3 is set, 2 * 1 + 1, so both sides must be
        // true; for || only bit 0, both false, is clear.
        case '<': n.truth = 0b001; break;
        case code::kEqual: n.truth = 0b010; break;
        case '>': n.truth = 0b100; break;
        case code::kLessEqual: n.truth = 0b011; break;
        case code::kNotEqual: n.truth = 0b101; break;
        case code::kGreaterEqual: n.truth = 0b110; break;
        case code::kAnd: n.truth = 0b1000; break;
        case code::kOr: n.truth = 0b1110; break;
        // Arithmetic operators stay kBinary and carry no mask.
        default: return add(n);
        }
        if (op == code::kAnd || op == code::kOr) {
            // Only a bare constant on the right qualifies. In x < -5 the right side is a unary
            // node and in x < (5) a parentheses node, so both become kCompare, as does 5 < x,
            // whose sides are not swapped.
            n.kind = ExpressionNode::kLogical;
        } else if (out_.nodes_[std::size_t(right)].kind == ExpressionNode::kValue) {
            n.kind = ExpressionNode::kCompareValue;
            n.value = out_.nodes_[std::size_t(right)].value;
        } else {
            n.kind = ExpressionNode::kCompare;
        }
        return add(n);
    }

    // && and || share one level and group from the left, unlike in C: a || b && c is built as (a
    // || b) && c. With a = 1, b = 0 and c = 0 that is 0, where C would give 1.
    int32_t logical(int& pos, int depth) {
        int32_t value = relational(pos, depth);
        while (value >= 0 && (is(pos, kOperator, code::kAnd) || is(pos, kOperator, code::kOr))) {
            const char op = tok(pos).first;
            if (!advance(pos)) return -1;
            const int32_t right = relational(pos, depth);
            if (right < 0) return -1;
            value = binary(op, value, right);
        }
        return value;
    }

    // Takes at most one comparison. In a < b < c the tree is a < b and its end is the second "<";
    // inside parentheses or as an argument that refuses the whole, since neither ")" nor a comma
    // follows.
    int32_t relational(int& pos, int depth) {
        int32_t value = additive(pos, depth);
        if (value < 0) return -1;
        const DecodedToken& t = tok(pos);
        if (t.type != kOperator || t.first == '\0') return value;
        const char op = t.first;
        if (op != '<' && op != '>' && op != code::kEqual && op != code::kGreaterEqual &&
            op != code::kNotEqual && op != code::kLessEqual)
            return value;
        if (!advance(pos)) return -1;
        const int32_t right = additive(pos, depth);
        return right < 0 ? -1 : binary(op, value, right);
    }

    // Each new operand takes the tree so far as its left side, so 10 - 4 - 3 is (10 - 4) - 3,
    // which is 3.
    int32_t additive(int& pos, int depth) {
        int32_t value = multiplicative(pos, depth);
        while (value >= 0 && (is(pos, kOperator, '+') || is(pos, kOperator, '-'))) {
            const char op = tok(pos).first;
            if (!advance(pos)) return -1;
            const int32_t right = multiplicative(pos, depth);
            if (right < 0) return -1;
            value = binary(op, value, right);
        }
        return value;
    }

    // The three operators bind equally and group from the left, as in additive.
    int32_t multiplicative(int& pos, int depth) {
        int32_t value = unary(pos, depth);
        while (value >= 0 &&
               (is(pos, kOperator, '*') || is(pos, kOperator, '/') || is(pos, kOperator, code::kMod))) {
            const char op = tok(pos).first;
            if (!advance(pos)) return -1;
            const int32_t right = unary(pos, depth);
            if (right < 0) return -1;
            value = binary(op, value, right);
        }
        return value;
    }

    // At most one sign or "!" is taken, and it binds tighter than any binary operator: !a * b is
    // (!a) * b. A second one, as in !!a, reaches atom as an operator and is refused.
    int32_t unary(int& pos, int depth) {
        char op = 0;
        if (is(pos, kOperator, '+') || is(pos, kOperator, '-') || is(pos, kOperator, '!')) {
            op = tok(pos).first;
            if (!advance(pos)) return -1;
        }
        const int32_t operand = parentheses(pos, depth);
        if (operand < 0 || op == 0) return operand;
        ExpressionNode n;
        n.kind = ExpressionNode::kUnary;
        n.op = op;
        n.left = operand;
        return add(n);
    }

    // The pair keeps a node of its own, so checks on a node's kind, such as the constant test in
    // binary, do not look through it. Something must follow the ")" too: where decoding stops
    // there, the expression is refused.
    int32_t parentheses(int& pos, int depth) {
        if (!is(pos, kDelimiter, '(')) return atom(pos, depth);
        if (depth >= kMaxDepth || !advance(pos)) return -1;
        const int32_t inner = assign(pos, depth + 1);
        if (inner < 0 || !is(pos, kDelimiter, ')') || !advance(pos)) return -1;
        ExpressionNode n;
        n.kind = ExpressionNode::kParentheses;
        n.left = inner;
        return add(n);
    }

    int32_t atom(int& pos, int depth) {
        const DecodedToken& t = tok(pos);
        ExpressionNode n;
        switch (t.type) {
        case kVariable: {
            const int next = t.after;
            // User function calls and elements are refused here, as is a variable with no token
            // after it.
            if (next < 0 || is(next, kDelimiter, '(') || is(next, kDelimiter, '[')) return -1;
            n.kind = ExpressionNode::kVariable;
            // Every read adds its own name entry, even for a name seen before, so two reads of x
            // have separate indexes and separate places.
            n.value = int32_t(out_.names_.size());
            out_.names_.emplace_back(logic_.text(t), t.textLength);
            break;
        }
        case kNumber: n.value = t.number; break;
        // Character codes above 127 come out negative: 200 becomes -56.
        case kCharConst: n.value = static_cast<signed char>(t.code); break;
        case kConstant:
            // Today gets a node kind instead of a value, so no date is fixed in the tree when the
            // logic loads. The other constants become plain values: the largest 32-bit integer for
            // kUnknown, else the distance of the code from '0', so '1' gives 1.
            if (t.first == code::kToday)
                n.kind = ExpressionNode::kToday;
            else
                n.value = t.first == code::kUnknown ? 2147483647 : t.code - '0';
            break;
        case kFunction:
            // call moves past its own closing parenthesis, so it must not reach the advance below.
            return call(pos, depth);
        default:
            return -1;  // empty operands and everything else: read by the token reader
        }
        if (!advance(pos)) return -1;
        return add(n);
    }

    // A built-in call with its argument list checked against its shape.
    int32_t call(int& pos, int depth) {
        const DecodedToken& t = tok(pos);
        // Taken as unsigned so that the index cannot be negative; the upper bound is tested below
        // before the shape is looked up.
        const int builtin = static_cast<unsigned char>(t.first);
        if (t.code != code::kBuiltin || t.textLength == 0 || builtin >= BuiltinTable::kCount) return -1;
        const char* shape = shapes_[std::size_t(builtin)];
        if (shape == nullptr || depth >= kMaxDepth) return -1;
        ExpressionNode n;
        n.kind = ExpressionNode::kCall;
        n.value = builtin;
        n.callToken = pos;
        if (!advance(pos) || !is(pos, kDelimiter, '(') || !advance(pos)) return -1;
        // Arguments of calls inside this one are added while it is read: its
        // own are kept aside and added in a row at the end.
        CallArgument arguments[8];
        int count = 0;
        bool optional = false;
        int index = 0;
        // Traced for substr(f, 2) with "TN[N": f is followed by a comma, then 2 by ")", which is
        // accepted because "[" comes next in the shape. In left(f) the ")" comes while a required
        // argument is still due, so the call is refused.
        for (const char* a = shape; *a != '\0'; ++a) {
            if (*a == '[') {
                optional = true;
                continue;
            }
            // Preparation has to come before argument, which moves pos off the literal. What is
            // prepared stays recorded for its token even if the call is refused further on, so
            // listAt, patternAt and lookupAt still find it.
            int16_t prepared = -1;
            if (builtin == inlist_ && index == 1 && tok(pos).type == kString) prepared = splitList(pos);
            if (((builtin == inlist_ && index == 2) || (builtin == match_ && index == 1)) && tok(pos).type == kString)
                prepared = preparePattern(pos);
            if (isLookup(builtin) && index == 1 && tok(pos).type == kString) prepared = lookupSite(pos);
            ++index;
            if (count >= 8 || !argument(pos, *a, depth, arguments[count++])) return -1;
            arguments[count - 1].prepared = prepared;
            const bool last = a[1] == '\0';
            const bool nextOptional = a[1] == '[';
            if (is(pos, kDelimiter, ')') && (last || optional || nextOptional)) break;
            if (last || !is(pos, kOperator, ',') || !advance(pos)) return -1;
        }
        if (!is(pos, kDelimiter, ')')) return -1;
        n.closeToken = pos;
        if (!advance(pos)) return -1;
        // Taken only now, after nested calls have added their arguments, so that this call's own
        // lie in a row from here.
        n.left = int32_t(out_.arguments_.size());
        n.right = count;
        n.op = callForm(builtin, arguments, count);
        out_.arguments_.insert(out_.arguments_.end(), arguments, arguments + count);
        return add(n);
    }

    // Picks the short form the walker can answer itself; each of them needs a field as first
    // argument. inlist(f, "A,B") becomes kInlistOfField, but a third argument makes the count 3
    // and leaves it kAnyCall. The first argument can be read unchecked because every shape
    // requires one.
    char callForm(int builtin, const CallArgument* arguments, int count) const {
        if (arguments[0].kind != CallArgument::kField) return ExpressionNode::kAnyCall;
        if (builtin == empty_) return ExpressionNode::kEmptyOfField;
        const bool prepared = count == 2 && arguments[1].kind == CallArgument::kLiteral && arguments[1].prepared >= 0;
        if (prepared && builtin == inlist_) return ExpressionNode::kInlistOfField;
        if (prepared && builtin == match_) return ExpressionNode::kMatchOfField;
        if (count == 1 && builtin == validDate_) return ExpressionNode::kValidDateOfField;
        if (count == 1 && builtin == dateYear_) return ExpressionNode::kDateYearOfField;
        if (count == 1 && builtin == dateMonth_) return ExpressionNode::kDateMonthOfField;
        if (count == 1 && builtin == dateDay_) return ExpressionNode::kDateDayOfField;
        if (count != 2 || builtin != dateCompare_) return ExpressionNode::kAnyCall;
        if (arguments[1].kind == CallArgument::kField) return ExpressionNode::kDateCompareOfFields;
        // Only a root node that is today itself counts; an expression merely containing it stays
        // kAnyCall.
        const bool today = arguments[1].kind == CallArgument::kExpression &&
                           out_.nodes_[std::size_t(arguments[1].value)].kind == ExpressionNode::kToday;
        return today ? ExpressionNode::kDateCompareWithToday : ExpressionNode::kAnyCall;
    }

    // Reads one argument of the given kind and leaves pos on the token after it. A string or field
    // is taken as that single token, so a field followed by an operator is refused by the caller,
    // which expects a comma or ")" there.
    bool argument(int& pos, char kind, int depth, CallArgument& out) {
        const DecodedToken& t = tok(pos);
        out.token = pos;
        if (t.type == kString || t.type == kFieldRef) {
            if (kind == 'N' || (kind == 'S' && t.type != kString)) return false;
            out.kind = t.type == kString ? CallArgument::kLiteral : CallArgument::kField;
            if (t.type == kFieldRef) out.value = t.fieldNumber;
            return advance(pos);
        }
        if (kind == 'S' || is(pos, kDelimiter, ';')) return false;
        // The argument is an expression of its own, read by the built-in's eval_exp.
        out.kind = CallArgument::kExpression;
        // Looks at the first token only, so x + 1 has x as its leading name as well. The entry is
        // separate from the one atom adds for the same token.
        if (t.type == kVariable) {
            out.leadingName = int32_t(out_.names_.size());
            out_.names_.emplace_back(logic_.text(t), t.textLength);
        }
        int end = -1;
        // May return a tree already built for this start. One level deeper is counted, so calls
        // nested in arguments use up the same limit as parentheses.
        out.value = expressionAt(pos, &end, depth + 1);
        if (out.value < 0) return false;
        pos = end;
        // The tree may have ended early at a token it could not take; anything but a comma or ")"
        // there refuses the call.
        return is(pos, kOperator, ',') || is(pos, kDelimiter, ')');
    }

    // A literal argument prepared once from the token's own text: an inlist
    // list split into its items, a match or inlist pattern read.
    // Its index among those kept.
    template <typename Prepared>
    int16_t prepareOnce(int token, std::vector<int16_t>& at, std::vector<Prepared>& kept) {
        // The map is made on first need; while it is empty, the lookups by token answer nullptr
        // through their size check.
        if (at.empty()) at.assign(logic_.tokenCount(), -1);
        int16_t& k = at[std::size_t(token)];
        // The same literal can be met twice: for (match(f, "x")) the call is compiled within the
        // parentheses and again as a start of its own. Both calls then share one prepared object.
        if (k >= 0) return k;
        const DecodedToken& t = tok(token);
        kept.emplace_back(std::string_view(logic_.text(t), t.textLength));
        k = int16_t(kept.size() - 1);
        return k;
    }
    int16_t splitList(int token) { return prepareOnce(token, out_.listAt_, out_.lists_); }
    int16_t preparePattern(int token) { return prepareOnce(token, out_.patternAt_, out_.patterns_); }

    bool isLookup(int builtin) const { return builtin == lookup_ || builtin == rlookup_ || builtin == ilookup_; }

    // A lookup's table name, upper-cased once from the token's own text; its index.
    int16_t lookupSite(int token) {
        if (out_.lookupAt_.empty()) out_.lookupAt_.assign(logic_.tokenCount(), -1);
        int16_t& k = out_.lookupAt_[std::size_t(token)];
        if (k >= 0) return k;
        const DecodedToken& t = tok(token);
        LookupSite site;
        // Names longer than TokenReader::kMaxText are cut to that length before they are
        // upper-cased.
        site.name.assign(logic_.text(t), std::min<std::size_t>(t.textLength, TokenReader::kMaxText));
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& c : site.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out_.lookups_.push_back(std::move(site));
        k = int16_t(out_.lookups_.size() - 1);
        return k;
    }

    static constexpr int32_t kUnknown = -2, kRefused = -1;
    const DecodedLogic& logic_;
    CompiledExpressions::Building& out_;
    const std::array<const char*, BuiltinTable::kCount>& shapes_;
    const int inlist_ = BuiltinTable::indexOf("inlist"), match_ = BuiltinTable::indexOf("match");
    const int empty_ = BuiltinTable::indexOf("empty");
    const int validDate_ = BuiltinTable::indexOf("valid_date"), dateCompare_ = BuiltinTable::indexOf("datecmp");
    const int dateYear_ = BuiltinTable::indexOf("date_year"), dateMonth_ = BuiltinTable::indexOf("date_month");
    const int dateDay_ = BuiltinTable::indexOf("date_day");
    const int lookup_ = BuiltinTable::indexOf("lookup"), rlookup_ = BuiltinTable::indexOf("rlookup"),
              ilookup_ = BuiltinTable::indexOf("ilookup");
    // Per token: kUnknown before the first try, kRefused during a try and after a failed one, else
    // the index of its expression.
    std::vector<int32_t> memo_;
};

// The order matters: the number of names is known only after run, and view must come last because
// the vectors may still move while they grow. Until the arrays are laid out, out has to stay alive
// and unchanged.
void CompiledExpressions::compile(const DecodedLogic& logic, Building& out) {
    ExpressionCompiler(logic, out).run();
    out.places_.assign(out.names_.size(), -1);
    view(out);
}

// Covers every array of Building. A new one needs a line here and in either layRun or layRest, or
// its slab would still refer to the vector after the others have moved.
void CompiledExpressions::view(Building& from) {
    nodes_.point(from.nodes_);
    arguments_.point(from.arguments_);
    listAt_.point(from.listAt_);
    lists_.point(from.lists_);
    patternAt_.point(from.patternAt_);
    patterns_.point(from.patterns_);
    lookupAt_.point(from.lookupAt_);
    lookups_.point(from.lookups_);
    names_.point(from.names_);
    places_.point(from.places_);
    startAt_.point(from.startAt_);
    expressions_.point(from.expressions_);
}

// Together with layRest this places each array exactly once; the order of the calls is the order
// in which the arrays are put into the layout.
void CompiledExpressions::layRun(BlockLayout& layout, Building& from) {
    layout.put(nodes_, from.nodes_);
    layout.put(arguments_, from.arguments_);
    layout.put(lists_, from.lists_);
    layout.put(patterns_, from.patterns_);
    layout.put(lookups_, from.lookups_);
    layout.put(lookupAt_, from.lookupAt_);
    layout.put(names_, from.names_);
    layout.put(places_, from.places_);
}

void CompiledExpressions::layRest(BlockLayout& layout, Building& from) {
    layout.put(listAt_, from.listAt_);
    layout.put(patternAt_, from.patternAt_);
    layout.put(startAt_, from.startAt_);
    layout.put(expressions_, from.expressions_);
}

// Meant for arrays already in a block; before that the vectors of Building own the elements and
// destroy them. The arrays left out hold integers or plain structs of them, which need no
// destruction.
void CompiledExpressions::release() {
    destroyElements(lists_);
    destroyElements(patterns_);
    destroyElements(lookups_);
    destroyElements(names_);
}

}  // namespace vetra
