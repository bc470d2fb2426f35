// Built-in calls compiled when their logic loaded: each routine takes its
// arguments from the call's tree (literal texts held by the logic, field
// references by local number, expressions as trees) and never reads a token.
// The routines answer, fail and leave the field reads' flags behind exactly
// as the same built-ins reading their argument lists token by token.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "BuiltinTable.h"
#include "CompiledExpressions.h"
#include "DateCheckMemo.h"
#include "PatternMatch.h"
#include "store/FieldText.h"

namespace vetra {

class Interpreter;

// A working text for one argument, taken from the interpreter only when the
// argument's text has to be copied: literals and shared field reads are
// used where they are.
class ArgumentRoom {
public:
    explicit ArgumentRoom(Interpreter& in) : in_(in) {}
    // Inline: most calls never take their room, and then give nothing back.
    ~ArgumentRoom() {
        if (text_ != nullptr) giveBack();
    }
    ArgumentRoom(const ArgumentRoom&) = delete;
    ArgumentRoom& operator=(const ArgumentRoom&) = delete;
    std::string& operator*();
    // True when `text` is the room's own text (taken, and where it starts).
    bool holds(std::string_view text) const { return text_ != nullptr && text.data() == text_->data(); }

private:
    void giveBack();
    Interpreter& in_;
    std::string* text_ = nullptr;
};

// The arguments of one compiled call.
class CompiledCall {
public:
    CompiledCall(Interpreter& in, const CompiledExpressions& compiled, const ExpressionNode& node)
        : in_(in), compiled_(compiled), node_(node) {}

    int count() const { return node_.right; }
    const CompiledExpressions& compiled() const { return compiled_; }
    const CallArgument& at(int i) const { return compiled_.argument(node_.left + i); }
    bool isLiteral(int i) const { return at(i).kind == CallArgument::kLiteral; }
    // A text argument as the built-in reads it: a literal's text, a field's
    // text or the text an expression's value refers to ("" when none). A
    // literal's text is the logic's own and a shared field read's the read's
    // own; the others are put into `room`.
    std::string_view text(int i, std::string& room) const;
    std::string_view text(int i, ArgumentRoom& room) const;
    // text for a caller that is done with the text before anything else
    // runs (no other argument is read, nothing is allocated): an
    // expression's text is read in its block instead of copied, and a cut
    // (left, right, trim, substr) of a field by literal numbers makes its
    // block without the walk to its routine.
    std::string_view textReadAtOnce(int i, ArgumentRoom& room) const;
    // An expression argument's value.
    int32_t number(int i) const;
    // The name of the variable an expression argument starts with; nullptr
    // when it starts with none.
    const std::string* leadingVariable(int i) const {
        const int32_t name = at(i).leadingName;
        return name < 0 ? nullptr : &compiled_.name(name);
    }
    // The list or pattern prepared from a literal argument when the logic
    // loaded (an inlist's list, a match's or inlist's pattern); nullptr when none.
    const InlistItems* list(int i) const {
        const int32_t k = at(i).prepared;
        return k < 0 ? nullptr : &compiled_.list(k);
    }
    const PreparedPattern* pattern(int i) const {
        const int32_t k = at(i).prepared;
        return k < 0 ? nullptr : &compiled_.pattern(k);
    }

private:
    Interpreter& in_;
    const CompiledExpressions& compiled_;
    const ExpressionNode& node_;
};

// empty's answer for its argument's text, read last. Inline: each field's
// first empty in a record asks it, and most texts end the test at their
// first byte (above the blank, no space).
inline int32_t emptyAnswer(std::string_view text, const FieldText& fieldText) {
    if (fieldText.lastDateForm() != ' ') return fieldText.dateBlank();
    if (text.size() > 80) text = text.substr(0, 80);
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ' || (c != ' ' && c != '\t' && c != '\n' && c != '\r')) return 0;
    return 1;
}

// empty of a field from the field's shared read, which keeps the answer
// beside it: the run's later calls naming the field answer with no text.
// False, having read nothing, where the field has no shared read to keep
// it (its first read in the run is not a short text field's).
[[gnu::always_inline]] inline bool emptyOfSharedField(FieldText& fields, int32_t local, int32_t& answer) {
    std::string_view text;
    int8_t* note = nullptr;
    if (!fields.sharedTextWithNote(local, text, note)) return false;
    if (*note < 0) *note = int8_t(emptyAnswer(text, fields));
    answer = *note;
    return true;
}

// empty with its argument's text read as any text argument is read (the
// way on where emptyOfSharedField answers nothing).
[[gnu::noinline]] int32_t emptyOfAnyArgument(Interpreter& in, const CompiledCall& call, FieldText& fieldText);

// inlist of a text with a prepared list, out of the walker's code: the
// list's test inline there costs the walk more than the call.
[[gnu::noinline]] int32_t inlistOfText(std::string_view text, const InlistItems& list);

// inlist of a field with the list prepared for it, as the built-in's
// routine answers it when the field reads are shared.
[[gnu::always_inline]] inline int32_t inlistOfField(FieldText& fields, EngineErrors& errors, int32_t field,
                                                   const InlistItems& list) {
    // A fresh read is a replay and a prepared list's test throws nothing:
    // no failure convention to keep, so no call for it.
    if (const std::string_view text = fields.freshSharedText(field); text.data() != nullptr)
        return inlistOfText(text, list);
    // The text a field argument gives needs no copy: nothing reads a field
    // before the list is tested.
    bool stable = false;
    return guarded(errors, 502, "call_inlist", [&] { return inlistOf(fields.sharedText(field, stable), list); });
}

// match of a field with the pattern prepared for it, as inlistOfField.
[[gnu::always_inline]] inline int32_t matchOfField(FieldText& fields, EngineErrors& errors, int32_t field,
                                                  const PreparedPattern& pattern) {
    // Only a pattern made character sets is matched here: the general
    // matcher stays under the failure convention.
    if (pattern.prepared())
        if (const std::string_view text = fields.freshSharedText(field); text.data() != nullptr)
            return pattern.match(text);
    bool stable = false;
    return guarded(errors, 514, "call_match", [&] { return pattern.match(fields.sharedText(field, stable)); });
}

// inlist or match of a field with the list or pattern prepared for it.
[[gnu::always_inline]] inline int32_t answerListOrPattern(FieldText& fields, EngineErrors& errors,
                                                         const CompiledExpressions& compiled, char form,
                                                         int32_t field, int32_t prepared) {
    if (form == ExpressionNode::kInlistOfField) return inlistOfField(fields, errors, field, compiled.list(prepared));
    return matchOfField(fields, errors, field, compiled.pattern(prepared));
}

// A call of the walker's own form (ExpressionNode::CallForm) on a field, as
// the built-in's routine answers it when the field reads are shared; false,
// having read nothing, for an empty whose field keeps no answer (see
// emptyOfSharedField).
[[gnu::always_inline]] inline bool answerOnField(FieldText& fields, EngineErrors& errors,
                                                 const CompiledExpressions& compiled, const ExpressionNode& node,
                                                 int32_t& answer) {
    const CallArgument& field = compiled.argument(node.left);
    if (node.op == ExpressionNode::kEmptyOfField) return emptyOfSharedField(fields, field.value, answer);
    const int32_t prepared = compiled.argument(node.left + 1).prepared;
    answer = answerListOrPattern(fields, errors, compiled, node.op, field.value, prepared);
    return true;
}

struct CompiledCallParts {
    FieldText& fieldText;    // the flags field reads leave behind
    const int32_t& today;    // the engine's today, YYYYMMDD, read at each call
    int32_t& lastDateCheck;  // reason code of the last validity test
};

// What the date routines share: the engine's parts and the validity tests kept.
struct DateCallState {
    explicit DateCallState(const CompiledCallParts& p) : parts(p) {}
    CompiledCallParts parts;
    DateCheckMemo validity;

    // valid_date's answer for a date read, kept as the last date check.
    int32_t validDate(int32_t date) {
        // Nothing in the test can fail: no failure to record (476) is left to guard.
        const DateCheck check =
            validity.check(date, {parts.fieldText.datePartFlag(), parts.fieldText.lastDateForm(), parts.today});
        parts.lastDateCheck = check.code;
        return check.result;
    }
};

// The compiled routines of the string, date and field-test built-ins (the
// lookups register theirs with the other lookup calls).
void registerCompiledCalls(BuiltinTable& table, CompiledCallParts parts);

}  // namespace vetra
