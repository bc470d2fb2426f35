#include "DateCalls.h"

#include <memory>

#include "CallFrame.h"
#include "DateBuiltins.h"
#include "DateValues.h"
#include "Interpreter.h"
#include "TextNumber.h"

namespace vetra {

namespace {

enum Operation {
    kDayInterval = 1, kMonthInterval, kYearInterval, kDayDiff, kMonthDiff, kYearDiff,
    kDateCompare, kValidDate, kDateValue
};

// An argument that is just a char array or char pointer is the address of a
// date text: its leading integer is the date. Any other value (an int
// variable, an element, an expression) is the date itself, so a number is
// never read as text.
int32_t evaluated(Interpreter& in) {
    TokenReader& reader = in.reader();
    reader.VRi_GetToken();
    const std::size_t start = reader.tokenStart();
    bool text = false;
    if (reader.type() == kVariable && frame::namesCharacters(in, reader.text())) {
        reader.VRi_GetToken();
        text = frame::isToken(reader, ',') || frame::isToken(reader, ')');
    }
    reader.setPosition(start);
    const int32_t value = in.eval_exp();
    return text ? leadingInteger(in.textOf(value).value_or(std::string())) : value;
}

// The first and second date: a literal MM/DD/YYYY or any other literal, a
// field's text (YYYYMMDD for a date field), or an evaluated value.
int32_t dateArgument(Interpreter& in) {
    TokenReader& reader = in.reader();
    reader.VRi_GetToken();
    if (reader.type() == kString) return dateFromLiteral(reader.textView());
    if (reader.type() == kFieldRef) return leadingInteger(reader.textView());
    reader.putBack();
    return evaluated(in);
}

// Mode, minimum and maximum: a literal's or field's leading integer, or a value.
int32_t numberArgument(Interpreter& in) { return frame::numberOrTextArgument(in); }

int32_t VRi_DateBuiltin(Interpreter& in, DateCallParts& p, int op) {
    TokenReader& reader = in.reader();
    // Only the fields read for this call's own arguments set the flag.
    p.fieldText.clearDatePartFlag();
    reader.VRi_GetHardToken('(', 12);
    const int32_t date1 = dateArgument(in);
    if (op == kDateValue || op == kValidDate) {
        reader.VRi_GetHardToken(')', 12);
        if (op == kDateValue) return date1;
        return guarded(in.errors(), 476, "VRi_ValidDate", [&]() -> int32_t {
            const DateCheck check = VRi_ValidDate(
                date1, {p.fieldText.datePartFlag(), p.fieldText.lastDateForm(), p.today()});
            p.lastDateCheck = check.code;
            return check.result;
        });
    }
    reader.VRi_GetHardToken(',', 18);
    const int32_t date2 = dateArgument(in);
    if (op == kDateCompare) {
        reader.VRi_GetHardToken(')', 12);
        return VRi_DateCompare(date1, date2);
    }
    reader.VRi_GetHardToken(',', 18);
    const int32_t third = numberArgument(in);
    switch (op) {
    case kDayDiff:
    case kMonthDiff:
    case kYearDiff: {
        const int32_t result = op == kDayDiff     ? VRi_DayDiff(date1, date2, third)
                               : op == kMonthDiff ? VRi_MonthDiff(date1, date2, third)
                                                  : VRi_YearDiff(date1, date2, third);
        reader.VRi_GetHardToken(')', 12);
        return result;
    }
    default: break;
    }
    reader.VRi_GetHardToken(',', 18);
    const int32_t maximum = numberArgument(in);
    reader.VRi_GetHardToken(',', 18);
    const int32_t mode = numberArgument(in);
    reader.VRi_GetHardToken(')', 12);
    switch (op) {
    case kDayInterval: return VRi_DayInterval(date1, date2, third, maximum, mode);
    case kMonthInterval: return VRi_MonthInterval(date1, date2, third, maximum, mode);
    default: return VRi_YearInterval(date1, date2, third, maximum, mode);
    }
}

}  // namespace

void registerDateCalls(BuiltinTable& table, DateCallParts parts) {
    auto p = std::make_shared<DateCallParts>(parts);
    auto entry = [p](int op) {
        return [p, op](Interpreter& in) { return VRi_DateBuiltin(in, *p, op); };
    };
    table.set("dayinterval", entry(kDayInterval));
    table.set("monthinterval", entry(kMonthInterval));
    table.set("yearinterval", entry(kYearInterval));
    table.set("daydiff", entry(kDayDiff));
    table.set("monthdiff", entry(kMonthDiff));
    table.set("yeardiff", entry(kYearDiff));
    table.set("datecmp", entry(kDateCompare));
    table.set("valid_date", entry(kValidDate));
    table.set("date_day", [p](Interpreter& in) { return dateDay(VRi_DateBuiltin(in, *p, kDateValue)); });
    table.set("date_month", [p](Interpreter& in) { return dateMonth(VRi_DateBuiltin(in, *p, kDateValue)); });
    table.set("date_year", [p](Interpreter& in) { return dateYear(VRi_DateBuiltin(in, *p, kDateValue)); });
}

}  // namespace vetra
