// The expressions of one edit's logic compiled when the logic is decoded:
// for each token where an expression can start, a small tree of literals,
// variable reads, operators, parentheses and calls of the common built-ins,
// with the token that ends it. The interpreter evaluates the tree instead of
// reading the tokens again. Only what the compiler fully understands is
// compiled: any other expression (assignments, elements, user functions,
// other built-ins, malformed or unusual token sequences) has no tree and is
// read token by token as before, so its results and failure codes stay
// those of the token reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LogicBlock.h"
#include "StringBuiltins.h"

namespace vetra {

class DecodedLogic;

// The table a lookup, rlookup or ilookup call names by a literal: the name
// upper-cased when the logic loaded, and the metafile's target for it once
// the first call resolved it (valid while the epoch is the lookups' own).
struct LookupSite {
    std::string name;
    mutable uint64_t epoch = 0;
    mutable int32_t target = -1;
};

struct ExpressionNode {
    // kCompare, kCompareValue and kLogical are the binary operators whose
    // value is 0 or 1 (a comparison; && and ||), chosen when the logic
    // loaded: their value is bit k of `truth`, k the outcome of the pair
    // (see compareTruth and logicalTruth in Expressions.cpp), so that no
    // operator is switched on as they run. kCompareValue compares with a
    // constant right operand, kept in `value`.
    enum Kind : uint8_t { kValue, kToday, kVariable, kUnary, kBinary, kParentheses, kCall, kCompare, kCompareValue, kLogical };
    // kCall: the calls the walker answers without the built-in's routine
    // where it can (kept in `op`): empty of a field, and inlist and match
    // of a field with a list or pattern prepared from a literal, without
    // inlist's options (the field tests, up to kMatchOfField); valid_date,
    // date_year, date_month and date_day of a field, and datecmp of a field
    // with another field or with dt_today (the date forms). Any other call
    // is kAnyCall.
    enum CallForm : char {
        kAnyCall = 0, kEmptyOfField, kInlistOfField, kMatchOfField,
        kValidDateOfField, kDateYearOfField, kDateMonthOfField, kDateDayOfField,
        kDateCompareOfFields, kDateCompareWithToday
    };
    static bool isFieldTest(char form) { return form != kAnyCall && form <= kMatchOfField; }
    Kind kind = kValue;
    char op = 0;           // the operator's code (unary and binary); kCall: its CallForm
    uint8_t truth = 0;     // kCompare, kCompareValue, kLogical: the values by outcome
    int32_t value = 0;     // kValue: the value; kVariable: its name's index; kCall: the built-in's index
    int32_t left = -1;     // operands: node indexes; kCall: its first argument's index
    int32_t right = -1;    // kCall: its number of arguments
    int32_t callToken = -1;   // kCall: the call token and its closing parenthesis
    int32_t closeToken = -1;
};

// One argument of a compiled call as the built-in would read it: a string
// literal (its token's text), a field reference (its local number; the text
// is the field's when the call runs) or an expression (its tree). What a
// call reads of it lies in its first 24 bytes, and an argument never
// crosses a cache line.
struct alignas(32) CallArgument {
    enum Kind : uint8_t { kLiteral, kField, kExpression };
    Kind kind = kExpression;
    // kLiteral: the list, pattern or lookup site prepared from it for its
    // call (by the argument's place in the call); -1 none.
    int16_t prepared = -1;
    int32_t value = 0;         // kField: the local number; kExpression: the root node
    int32_t token = -1;        // the argument's first token
    int32_t leadingName = -1;  // kExpression starting with a variable: its name's index
};

struct CompiledExpression {
    int32_t root = -1;
    int32_t end = -1;  // the token that ends it, read and put back at the end
};

class CompiledExpressions {
public:
    // What the compiler fills, kept in vectors until the logic is laid out
    // in its block. Per-token maps hold indexes of 16 bits: decoded logic
    // has fewer tokens than that, and so fewer of anything made from them.
    struct Building {
        std::vector<int16_t> startAt_;  // per token: its expression, -1 none
        std::vector<CompiledExpression> expressions_;
        std::vector<ExpressionNode> nodes_;
        std::vector<std::string> names_;
        std::vector<int32_t> places_;  // per name
        std::vector<CallArgument> arguments_;  // each call's arguments in a row
        std::vector<int16_t> listAt_;  // per token once a list is found: its list, -1 none
        std::vector<InlistItems> lists_;
        std::vector<int16_t> patternAt_;  // per token once a pattern is found: its pattern, -1 none
        std::vector<PreparedPattern> patterns_;
        std::vector<int16_t> lookupAt_;  // per token once a lookup is found: its site, -1 none
        std::vector<LookupSite> lookups_;
    };

    CompiledExpressions() = default;
    CompiledExpressions(const CompiledExpressions&) = delete;
    CompiledExpressions& operator=(const CompiledExpressions&) = delete;

    // Compiles every expression that starts at a decoded token of `logic`
    // into `out`, which this then views until the arrays are laid out.
    void compile(const DecodedLogic& logic, Building& out);
    // Moves the arrays into a logic block: those a compiled statement's run
    // reads, then those only the token path and the compilers read.
    void layRun(BlockLayout& layout, Building& from);
    void layRest(BlockLayout& layout, Building& from);
    // Destroys what was moved into a block.
    void release();

    // The expression starting at a token, or nullptr when it has none.
    const CompiledExpression* at(int token) const {
        if (token < 0 || std::size_t(token) >= startAt_.size()) return nullptr;
        const int32_t k = startAt_[std::size_t(token)];
        return k < 0 ? nullptr : &expressions_[std::size_t(k)];
    }
    const ExpressionNode& node(int32_t index) const { return nodes_[std::size_t(index)]; }
    const std::string& name(int32_t index) const { return names_[std::size_t(index)]; }
    // Where the variable of that name was found last (LocalTable::find's place).
    int32_t& place(int32_t index) const { return places_[std::size_t(index)]; }
    const CallArgument& argument(int32_t index) const { return arguments_[std::size_t(index)]; }
    // A list or pattern by its index (a literal argument's `prepared`).
    const InlistItems& list(int32_t index) const { return lists_[std::size_t(index)]; }
    const PreparedPattern& pattern(int32_t index) const { return patterns_[std::size_t(index)]; }
    // A lookup's site by its index (its table literal's `prepared`).
    const LookupSite& lookup(int32_t index) const { return lookups_[std::size_t(index)]; }
    std::size_t count() const { return expressions_.size(); }
    // The list of an inlist call given as a literal at a token, split when
    // the logic loaded; nullptr for any other token.
    const InlistItems* listAt(int token) const {
        if (token < 0 || std::size_t(token) >= listAt_.size()) return nullptr;
        const int32_t k = listAt_[std::size_t(token)];
        return k < 0 ? nullptr : &lists_[std::size_t(k)];
    }
    // The pattern of a match or inlist call given as a literal at a token,
    // prepared when the logic loaded; nullptr for any other token.
    const PreparedPattern* patternAt(int token) const {
        if (token < 0 || std::size_t(token) >= patternAt_.size()) return nullptr;
        const int32_t k = patternAt_[std::size_t(token)];
        return k < 0 ? nullptr : &patterns_[std::size_t(k)];
    }

    // The table name of a lookup call at a token; nullptr for any other token.
    const LookupSite* lookupAt(int token) const {
        if (token < 0 || std::size_t(token) >= lookupAt_.size()) return nullptr;
        const int32_t k = lookupAt_[std::size_t(token)];
        return k < 0 ? nullptr : &lookups_[std::size_t(k)];
    }

private:
    friend class ExpressionCompiler;
    void view(Building& from);

    // What a compiled run reads, first (a call's arguments find what was
    // prepared for them by index); then what the token path reads.
    Slab<ExpressionNode> nodes_;
    Slab<CallArgument> arguments_;
    Slab<InlistItems> lists_;
    Slab<PreparedPattern> patterns_;
    Slab<LookupSite> lookups_;
    Slab<int16_t> lookupAt_;
    Slab<std::string> names_;
    Slab<int32_t> places_;
    Slab<int16_t> listAt_;
    Slab<int16_t> patternAt_;
    Slab<int16_t> startAt_;
    Slab<CompiledExpression> expressions_;
};

}  // namespace vetra
