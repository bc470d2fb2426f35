/*
 * Registers five script built-ins whose handlers read their own arguments straight from the
 * interpreter's token reader and then work on rows of the bound layouts. Reading a token moves the
 * reader on, so the order of the reads in a handler is the grammar of its call. A field is passed
 * about as its index into the layout rows, with a negative index for one not found. Handler bodies
 * run inside guarded under their own number and routine name.
 */
#include "FieldCalls.h"

#include <cstring>
#include <memory>

#include "CallFrame.h"
#include "Interpreter.h"
#include "TextNumber.h"
#include "store/TextFields.h"

namespace vetra {

namespace {

void markWritten(AppVariables& variables, int32_t layoutNumber) {
    variables.VRi_SetVarIndex("_BUFDIRTY", "Y", layoutNumber);
}

// The field reference a built-in requires as its first argument: its local number.
int32_t fieldArgument(Interpreter& in, int32_t code, const char* routine) {
    in.reader().VRi_GetToken();
    if (in.reader().type() != kFieldRef) in.errors().fail(code, routine);
    return in.reader().fieldNumber();
}

// The layout argument is optional. Without it this code reads no ")" itself, so that branch relies
// on moreArguments having dealt with the end of the call.
int32_t callGetfield(Interpreter& in, FieldCallParts& p) {
    return guarded(in.errors(), 495, "call_getfield", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const int32_t local = fieldArgument(in, 2038, "call_getfield");
        int32_t field = -1;
        if (frame::moreArguments(in, 2039, "call_getfield")) {
            const int32_t layout = in.eval_exp();
            field = p.fieldText.VRi_FieldByLocalNumInLayout(local, layout);
            reader.VRi_GetHardToken(')', 12);
        } else {
            field = p.fieldText.VRi_FieldByLocalNum(local);
        }
        // A field not found and a field without text both give a new empty text, so the script
        // gets a text reference either way.
        const char* text = field >= 0 ? p.fieldText.VRi_FldAccess(field) : nullptr;
        return in.newText(text != nullptr ? text : "", frame::kind::kText);
    });
}

int32_t callPutfield(Interpreter& in, FieldCallParts& p) {
    return guarded(in.errors(), 491, "call_putfield", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const int32_t local = fieldArgument(in, 2036, "call_putfield");
        reader.VRi_GetHardToken(',', 18);
        // The value is held in its own string because the layout argument that may follow can be a
        // whole expression.
        const std::string value = frame::textArgument(in).text;
        int32_t field = -1;
        if (frame::moreArguments(in, 2037, "call_putfield")) {
            int32_t layout = 0;
            // A layout may be given by name or by number. A string or field reference is looked up
            // as a name; another token goes back so that eval_exp sees the expression from its
            // start.
            reader.VRi_GetToken();
            if (reader.type() == kString || reader.type() == kFieldRef) {
                layout = p.layouts.VRi_LayoutNumberByName(reader.text());
            } else {
                reader.putBack();
                layout = in.eval_exp();
            }
            reader.VRi_GetHardToken(')', 12);
            if (layout < 1) return 0;
            field = p.fieldText.VRi_FieldByLocalNumInLayout(local, layout);
        } else {
            field = p.fieldText.VRi_FieldByLocalNum(local);
        }
        if (field < 0) return 0;
        p.writer.VRi_writefield(field, value, FieldWriter::kPlain);
        // The layout comes from the row written, since a call without a layout argument has no
        // other source for it.
        markWritten(p.variables, p.layouts.rows()[std::size_t(field)].layoutNumber);
        return 0;
    });
}

int32_t callCopyrecord(Interpreter& in, FieldCallParts& p) {
    return guarded(in.errors(), 492, "call_copyrecord", [&]() -> int32_t {
        TokenReader& reader = in.reader();
        reader.VRi_GetHardToken('(', 12);
        const int32_t destination = p.layouts.VRi_LayoutNumberByName(frame::textArgument(in).text);
        reader.VRi_GetHardToken(',', 18);
        const int32_t source = p.layouts.VRi_LayoutNumberByName(frame::textArgument(in).text);
        reader.VRi_GetHardToken(')', 12);
        const std::vector<LayoutField>& rows = p.layouts.rows();
        // Rows pair by local number: a destination with 1, 2, 3 and a source with 2, 3, 4 copies 2
        // and 3 and leaves 1 as it was. If several source rows share a number, the last in table
        // order stays.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].inUse() || rows[i].layoutNumber != destination) continue;
            for (std::size_t j = 0; j < rows.size(); ++j) {
                if (!rows[j].inUse() || rows[j].layoutNumber != source ||
                    rows[j].localNumber != rows[i].localNumber)
                    continue;
                const char* text = p.fieldText.VRi_FldAccess(int32_t(j));
                // The copy mode carries a date from form to form without text.
                p.writer.VRi_writefield(int32_t(i), text != nullptr ? text : "", int32_t(j));
            }
        }
        markWritten(p.variables, destination);
        return 0;
    });
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int32_t callEmpty(Interpreter& in, FieldCallParts& p) {
    return guarded(in.errors(), 496, "call_empty", [&]() -> int32_t {
        frame::openOwn(in, 2041, "call_empty");
        frame::WorkText text(in);
        // The argument must be evaluated before lastDateForm is asked, as its evaluation may read
        // the date field in question.
        frame::textArgument(in, text);
        int32_t result = 1;
        if (p.fieldText.lastDateForm() == ' ') {
            // Characters past the 80th have no say, and an empty text counts as empty.
            if (text->size() > 80) text->resize(80);
            for (char c : *text)
                if (!isSpace(c)) result = 0;
        } else {
            // After a date field, its blank flag answers; the text is not looked at.
            result = p.fieldText.dateBlank();
        }
        in.reader().VRi_GetHardToken(')', 12);
        return result;
    });
}

bool fieldIsEmpty(FieldCallParts& p, int32_t field) {
    const LayoutField& row = p.layouts.rows()[std::size_t(field)];
    const unsigned char* bytes = p.layouts.fieldAddress(field);
    if (bytes == nullptr) return true;
    switch (row.typeCode[0]) {
    case 'C':
    case 'R':
    case 'S':
    case 'T':
    case 'Z':
        // A zero byte ends the text early; without one the field's length is the limit.
        for (int32_t i = 0; i < row.length && bytes[i] != 0; ++i)
            if (bytes[i] != ' ' && bytes[i] != '\t') return false;
        return true;
    case 'D': {
        const char* text = p.fieldText.VRi_FldAccess(field);
        return leadingInteger(text != nullptr ? text : "") == 0;
    }
    case 'I':
    case 'L': {
        // Shorter integers are widened with zero bytes: a two-byte field holding 05 00 is read as
        // 5.
        unsigned char word[4] = {0, 0, 0, 0};
        std::memcpy(word, bytes, std::size_t(row.length < 4 ? row.length : 4));
        return VRi_ReadLE32(word) == 0;
    }
    // Other type codes count as empty and so cannot make recordempty answer 0.
    default: return true;
    }
}

int32_t callRecordempty(Interpreter& in, FieldCallParts& p) {
    return guarded(in.errors(), 497, "call_recordempty", [&]() -> int32_t {
        frame::openOwn(in, 2042, "call_recordempty");
        const int32_t layout = in.eval_exp();
        in.reader().VRi_GetHardToken(')', 12);
        // One field with content settles the answer as 0. A layout number with no rows in use
        // gives 1.
        for (std::size_t i = 0; i < p.layouts.rows().size(); ++i) {
            const LayoutField& row = p.layouts.rows()[i];
            if (row.inUse() && row.layoutNumber == layout && !fieldIsEmpty(p, int32_t(i))) return 0;
        }
        return 1;
    });
}

}  // namespace

void registerFieldCalls(BuiltinTable& table, FieldCallParts parts) {
    // The handlers share one copy of the parts. It holds references, so the objects behind them
    // must outlive the table.
    auto p = std::make_shared<FieldCallParts>(parts);
    table.set("getfield", [p](Interpreter& in) { return callGetfield(in, *p); });
    table.set("putfield", [p](Interpreter& in) { return callPutfield(in, *p); });
    table.set("copyrecord", [p](Interpreter& in) { return callCopyrecord(in, *p); });
    table.set("empty", [p](Interpreter& in) { return callEmpty(in, *p); });
    table.set("recordempty", [p](Interpreter& in) { return callRecordempty(in, *p); });
}

}  // namespace vetra
