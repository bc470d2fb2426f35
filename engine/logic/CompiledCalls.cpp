#include "CompiledCalls.h"

#include <memory>

#include "CallFrame.h"
#include "DateBuiltins.h"
#include "DateValues.h"
#include "Interpreter.h"
#include "PatternMatch.h"
#include "StringBuiltins.h"
#include "TextNumber.h"

namespace vetra {

void ArgumentRoom::giveBack() { in_.giveBackWorkText(); }

std::string& ArgumentRoom::operator*() {
    if (text_ == nullptr) text_ = &in_.takeWorkText();
    return *text_;
}

namespace {

// A literal argument's text, as it stands in the running logic.
std::string_view literalText(Interpreter& in, const CallArgument& a) {
    const DecodedLogic& logic = *in.runningLogic();
    const DecodedToken& token = logic.token(a.token);
    return std::string_view(logic.text(token), token.textLength);
}

// The arguments argumentText does not answer in place: literals, fields
// without shared reads or too long to share, and expressions. Out of line,
// so that the shared field reads stay short where they are used.
template <typename Room>
[[gnu::noinline]] std::string_view otherArgumentText(Interpreter& in, const CallArgument& a, Room&& room) {
    switch (a.kind) {
    case CallArgument::kLiteral:
        return literalText(in, a);
    case CallArgument::kField: {
        bool stable = false;
        const std::string_view field = in.fieldText(a, stable);
        if (stable) return field;
        std::string& text = room();
        text.assign(field);
        return text;
    }
    case CallArgument::kExpression: break;
    }
    const int32_t value = in.evalArgument(a.value);
    std::string& text = room();
    in.textInto(value, text);
    return text;
}

// CompiledCall::text for either kind of room: `Room` gives its string when
// the text has to be copied. A shared read's text stays while the call
// runs and is answered here without a call (most arguments).
template <typename Room>
inline std::string_view argumentText(Interpreter& in, const CallArgument& a, Room&& room) {
    if (a.kind == CallArgument::kField) {
        if (FieldText* shared = in.sharedFieldReads()) {
            bool stable = false;
            const std::string_view field = shared->sharedText(a.value, stable);
            if (stable) return field;
            // A field too long to share is in the field text buffer until the next read.
            std::string& text = room();
            text.assign(field);
            return text;
        }
    }
    return otherArgumentText(in, a, room);
}

// left, right and trim: (S, N); substr: (S, N [, N]). Each fails with its
// own code and makes its result's block of its own kind.
struct Cut {
    int32_t code;
    const char* routine;
    int32_t kind;
};
constexpr Cut kCuts[] = {{516, "call_left", frame::kind::kLeft},
                         {517, "call_right", frame::kind::kRight},
                         {518, "call_trim", frame::kind::kTrim},
                         {521, "call_substr", frame::kind::kSubstr}};
constexpr int kLeft = 0, kRight = 1, kTrim = 2, kSubstr = 3;

std::optional<std::string_view> cutPart(int which, std::string_view s, int32_t n, std::optional<int32_t> length) {
    switch (which) {
    case kLeft: return leftPart(s, n);
    case kRight: return rightPart(s, n);
    case kSubstr: return substringPart(s, n, length);
    case kTrim: break;
    }
    return trimmedPart(s, n);
}

int32_t callCut(Interpreter& in, const CompiledCall& call, int which) {
    const Cut& cut = kCuts[which];
    return guarded(in.errors(), cut.code, cut.routine, [&]() -> int32_t {
        ArgumentRoom room(in);
        const std::string_view s = call.text(0, room);
        const int32_t n = call.number(1);
        std::optional<int32_t> length;
        if (which == kSubstr && call.count() > 2) length = call.number(2);
        return frame::resultText(in, cutPart(which, s, n, length), cut.kind);
    });
}

// The compiled routine of the four cuts: one type, so that a call's routine
// is known to be one of them by its `run` alone.
struct CutRoutine {
    int which;
    int32_t operator()(Interpreter& in, const CompiledCall& call) const { return callCut(in, call, which); }
};

// An argument that is a cut of a field by literal numbers, read at once: the
// cut routine's own steps (its field read, then its result's block, under
// its failure convention) without the walk to it; the text is the part cut,
// which the block holds and gives back whole (a field's text ends at its
// first zero byte, so the part has none). False, having done nothing, for
// any other argument, a cut that fails or one whose walk would fail for
// depth (those are walked).
bool cutOfFieldAtOnce(Interpreter& in, const CompiledExpressions& compiled, int32_t root, ArgumentRoom& room,
                      std::string_view& text) {
    const ExpressionNode& node = compiled.node(root);
    if (node.kind != ExpressionNode::kCall || node.op != ExpressionNode::kAnyCall) return false;
    const BuiltinTable::CompiledRoutine* routine = in.builtins().compiled(node.value);
    if (routine == nullptr || routine->run != &BuiltinTable::runRoutine<CutRoutine>) return false;
    const int which = static_cast<const CutRoutine*>(routine->state)->which;
    if (compiled.argument(node.left).kind != CallArgument::kField) return false;
    // The numbers: literals alone, each walked one depth below the cut.
    int32_t numbers[2] = {0, 0};
    for (int k = 1; k < node.right; ++k) {
        const CallArgument& a = compiled.argument(node.left + k);
        if (a.kind != CallArgument::kExpression || compiled.node(a.value).kind != ExpressionNode::kValue) return false;
        numbers[k - 1] = compiled.node(a.value).value;
    }
    if (node.right < 2 || !in.expressionRoomFor(2)) return false;
    const int32_t n = numbers[0];
    std::optional<int32_t> length;
    if (which == kSubstr && node.right > 2) length = numbers[1];
    // A negative count or length fails: as the routine fails.
    if ((which == kLeft || which == kRight) ? n < 0 : (length && *length < 0)) return false;
    const Cut& cut = kCuts[which];
    text = guarded(in.errors(), cut.code, cut.routine, [&] {
        const std::string_view s = CompiledCall(in, compiled, node).text(0, room);
        const std::string_view part = *cutPart(which, s, n, length);
        in.newText(part, cut.kind);
        return part;
    });
    return true;
}

}  // namespace

std::string_view CompiledCall::text(int i, std::string& room) const {
    return argumentText(in_, at(i), [&]() -> std::string& { return room; });
}

std::string_view CompiledCall::text(int i, ArgumentRoom& room) const {
    return argumentText(in_, at(i), [&]() -> std::string& { return *room; });
}

std::string_view CompiledCall::textReadAtOnce(int i, ArgumentRoom& room) const {
    const CallArgument& a = at(i);
    if (a.kind != CallArgument::kExpression) return text(i, room);
    std::string_view cut;
    if (cutOfFieldAtOnce(in_, compiled_, a.value, room, cut)) return cut;
    return in_.textAt(in_.evalArgument(a.value));
}

int32_t CompiledCall::number(int i) const { return in_.evalArgument(at(i).value); }

namespace {

// dateArgument for the arguments other than a field with shared reads.
[[gnu::noinline]] int32_t otherDate(Interpreter& in, const CompiledExpressions& compiled, const CallArgument& a) {
    if (a.kind == CallArgument::kLiteral) return dateFromLiteral(literalText(in, a));
    if (a.kind == CallArgument::kField) return in.fieldNumber(a);
    if (compiled.node(a.value).kind == ExpressionNode::kToday) return in.todayArgument();
    // A char array or pointer standing alone is the address of a date text.
    const bool lone = compiled.node(a.value).kind == ExpressionNode::kVariable;
    const bool characters = lone && frame::namesCharacters(in, compiled.name(compiled.node(a.value).value));
    const int32_t value = in.evalArgument(a.value);
    if (!characters) return value;
    frame::WorkText room(in);
    in.textInto(value, *room);
    return leadingInteger(*room);
}

// A date argument, read inline where the date routines read their
// arguments: a literal as a date (MM/DD/YYYY or its leading integer), a
// field's leading integer, a lone char array or pointer's text's leading
// integer, or any other expression's value. A shared read's number is
// answered without a call (most date arguments).
[[gnu::always_inline]] inline int32_t dateArgument(Interpreter& in, const CompiledCall& call, int i) {
    const CallArgument& a = call.at(i);
    if (a.kind == CallArgument::kField)
        if (FieldText* shared = in.sharedFieldReads()) return shared->sharedNumber(a.value);
    return otherDate(in, call.compiled(), a);
}

}  // namespace

int32_t inlistOfText(std::string_view text, const InlistItems& list) { return inlistOf(text, list); }

int32_t emptyOfAnyArgument(Interpreter& in, const CompiledCall& call, FieldText& fieldText) {
    return guarded(in.errors(), 496, "call_empty", [&]() -> int32_t {
        ArgumentRoom room(in);
        return emptyAnswer(call.text(0, room), fieldText);
    });
}

namespace {

using Call = const CompiledCall&;

int32_t callEmpty(Interpreter& in, Call call, FieldText& fieldText) {
    const CallArgument& a = call.at(0);
    int32_t answer = 0;
    if (a.kind == CallArgument::kField && in.sharedFieldReads() == &fieldText &&
        emptyOfSharedField(fieldText, a.value, answer))
        return answer;
    return emptyOfAnyArgument(in, call, fieldText);
}

int32_t callStrlen(Interpreter& in, Call call) {
    return guarded(in.errors(), 489, "call_strlen", [&]() -> int32_t {
        ArgumentRoom room(in);
        return int32_t(call.text(0, room).size());
    });
}

int32_t callVal(Interpreter& in, Call call) {
    return guarded(in.errors(), 498, "call_val", [&]() -> int32_t {
        if (const std::string* name = call.leadingVariable(0)) {
            const VariableEntry* entry = in.VRi_FindVar(*name, false);
            if (entry != nullptr && entry->type == vartype::kInt) in.errors().fail(505, "call_val");
        }
        ArgumentRoom room(in);
        return leadingInteger(call.text(0, room));
    });
}

int32_t callStrcmp(Interpreter& in, Call call) {
    return guarded(in.errors(), 508, "call_strcmp", [&]() -> int32_t {
        ArgumentRoom room1(in), room2(in);
        const std::string_view s1 = call.text(0, room1);
        const std::string_view s2 = call.text(1, room2);
        const int32_t n = call.count() > 2 ? call.number(2) : 80;
        return compareStrings(s1, s2, n);
    });
}

// match with a pattern that is not a literal: read on every call.
[[gnu::noinline]] int32_t matchReadingThePattern(Interpreter& in, Call call) {
    ArgumentRoom room1(in), room2(in);
    const std::string_view text = call.text(0, room1);
    return VRi_MatchPattern(call.text(1, room2), text);
}

int32_t callMatch(Interpreter& in, Call call) {
    return guarded(in.errors(), 514, "call_match", [&]() -> int32_t {
        // A literal pattern was prepared when the logic loaded.
        const PreparedPattern* prepared = call.isLiteral(1) ? call.pattern(1) : nullptr;
        if (prepared == nullptr) return matchReadingThePattern(in, call);
        ArgumentRoom room(in);
        return prepared->match(call.textReadAtOnce(0, room));
    });
}

// inlist with a list that is not a literal, or with a pattern, start or length.
[[gnu::noinline]] int32_t inlistWithOptions(Interpreter& in, Call call, const InlistItems* items) {
    ArgumentRoom value(in), list(in), pattern(in);
    const std::string_view v = call.text(0, value);
    std::string_view l;
    if (items == nullptr) l = call.text(1, list);
    InlistOptions options;
    if (call.count() > 2) {
        if (call.isLiteral(2)) options.preparedPattern = call.pattern(2);
        if (options.preparedPattern == nullptr) options.pattern = call.text(2, pattern);
        if (call.count() > 3) options.start = call.number(3);
        if (call.count() > 4) options.length = call.number(4);
    }
    return items != nullptr ? inlistOf(v, *items, options) : inlistOf(v, l, options);
}

int32_t callInlist(Interpreter& in, Call call) {
    return guarded(in.errors(), 502, "call_inlist", [&]() -> int32_t {
        // A literal list and a literal pattern were prepared when the logic loaded.
        const InlistItems* items = call.isLiteral(1) ? call.list(1) : nullptr;
        if (items == nullptr || call.count() != 2) return inlistWithOptions(in, call, items);
        ArgumentRoom value(in);
        return inlistOf(call.textReadAtOnce(0, value), *items);
    });
}

enum DateOperation {
    kDateCompare, kValidDate, kDateValue,
    kDayInterval, kMonthInterval, kYearInterval, kDayDiff, kMonthDiff, kYearDiff
};

// A mode, minimum or maximum: a literal's or field's leading integer, or an
// expression's value.
int32_t numberOrText(Interpreter& in, Call call, int i) {
    if (call.at(i).kind == CallArgument::kExpression) return call.number(i);
    ArgumentRoom room(in);
    return leadingInteger(call.text(i, room));
}

// daydiff ... yeardiff (D1, D2, mode) and dayinterval ... yearinterval
// (D1, D2, minimum, maximum, mode), their arguments read in that order.
int32_t dateDifference(Interpreter& in, Call call, int32_t date1, DateOperation op) {
    const int32_t date2 = dateArgument(in, call, 1);
    const int32_t third = numberOrText(in, call, 2);
    switch (op) {
    case kDayDiff: return VRi_DayDiff(date1, date2, third);
    case kMonthDiff: return VRi_MonthDiff(date1, date2, third);
    case kYearDiff: return VRi_YearDiff(date1, date2, third);
    default: break;
    }
    const int32_t maximum = numberOrText(in, call, 3);
    const int32_t mode = numberOrText(in, call, 4);
    switch (op) {
    case kDayInterval: return VRi_DayInterval(date1, date2, third, maximum, mode);
    case kMonthInterval: return VRi_MonthInterval(date1, date2, third, maximum, mode);
    default: return VRi_YearInterval(date1, date2, third, maximum, mode);
    }
}

int32_t callDate(Interpreter& in, Call call, DateCallState& state, DateOperation op) {
    CompiledCallParts& p = state.parts;
    // Only the fields read for this call's own arguments set the flag.
    p.fieldText.clearDatePartFlag();
    const int32_t date1 = dateArgument(in, call, 0);
    if (op == kDateValue) return date1;
    if (op == kDateCompare) return VRi_DateCompare(date1, dateArgument(in, call, 1));
    if (op != kValidDate) return dateDifference(in, call, date1, op);
    return state.validDate(date1);
}

}  // namespace

void registerCompiledCalls(BuiltinTable& table, CompiledCallParts parts) {
    auto p = std::make_shared<DateCallState>(parts);
    FieldText* fieldText = &parts.fieldText;
    table.setCompiled("empty", [fieldText](Interpreter& in, Call c) { return callEmpty(in, c, *fieldText); });
    table.setCompiled("strlen", callStrlen);
    table.setCompiled("val", callVal);
    table.setCompiled("strcmp", callStrcmp);
    // As routines of their own, so that the table's call reaches them directly.
    table.setCompiled("match", [](Interpreter& in, Call c) { return callMatch(in, c); });
    table.setCompiled("inlist", [](Interpreter& in, Call c) { return callInlist(in, c); });

    table.setCompiled("left", CutRoutine{kLeft});
    table.setCompiled("right", CutRoutine{kRight});
    table.setCompiled("trim", CutRoutine{kTrim});
    table.setCompiled("substr", CutRoutine{kSubstr});
    table.setCompiled("datecmp", [p](Interpreter& in, Call c) { return callDate(in, c, *p, kDateCompare); });
    table.setCompiled("valid_date", [p](Interpreter& in, Call c) { return callDate(in, c, *p, kValidDate); });
    const struct {
        const char* name;
        DateOperation op;
    } differences[] = {{"dayinterval", kDayInterval}, {"monthinterval", kMonthInterval},
                       {"yearinterval", kYearInterval}, {"daydiff", kDayDiff},
                       {"monthdiff", kMonthDiff},       {"yeardiff", kYearDiff}};
    for (const auto& d : differences) {
        const DateOperation op = d.op;
        table.setCompiled(d.name, [p, op](Interpreter& in, Call c) { return callDate(in, c, *p, op); });
    }
    table.setCompiled("date_year", [p](Interpreter& in, Call c) { return dateYear(callDate(in, c, *p, kDateValue)); });
    table.setCompiled("date_month", [p](Interpreter& in, Call c) { return dateMonth(callDate(in, c, *p, kDateValue)); });
    table.setCompiled("date_day", [p](Interpreter& in, Call c) { return dateDay(callDate(in, c, *p, kDateValue)); });
    table.setWalkerFieldReads(fieldText, p.get());
}

}  // namespace vetra
