#include "MessageBuilder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "store/TextFields.h"

namespace vetra {

namespace {

constexpr const char* kUnderscores = "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _";  // 37 characters
constexpr const char* kBlank = "<BLANK>";

// Characters of a date field's value shown by %V, by its date form.
int32_t dateValueWidth(char form) {
    switch (form) {
    case '1': case '5': case '8': return 8;
    case '3': case '7': case '9': return 6;
    case '6': return 10;
    case 'A': return 4;
    default: return 0;
    }
}

// A place-holder's letter in capitals: only ASCII letters name one, so
// the locale's other capitals need not be asked for.
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Appends a number's decimal digits.
void appendNumber(std::string& out, int64_t number) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, written.ptr);
}

}  // namespace

const char* dateErrorText(int32_t kind) {
    switch (kind) {
    case 0: return "no error / other";
    case 1: return "missing";
    case 2: return "invalid";
    case 4: return "invalid as today";
    case 8: return "invalid as to month";
    case 16: return "invalid as to year";
    case 32: return "missing the day";
    case 64: return "missing the month";
    case 128: return "missing the year";
    case 256: return "unknown as to day";
    case 512: return "unknown as to month";
    case 1024: return "unknown as to year";
    case 2147483647: return "unknown";
    default: return "";
    }
}

int32_t MessageBuilder::fieldOf(int32_t local) const {
    if (local == 0) return -1;
    int32_t field = fieldText_.VRi_FieldByLocalNum(local);
    if (field == -2) field = fieldText_.VRi_AnyFieldByLocalNum(local);
    return field;
}

void MessageBuilder::valueOf(int32_t field, std::string& out) {
    out.clear();
    if (field < 0) {
        out.assign(kBlank);
        return;
    }
    const LayoutField& row = layouts_.rows()[std::size_t(field)];
    if (upper(row.typeCode[0]) == 'D') {
        // A date as the record holds it, in its own date form.
        const unsigned char* bytes = layouts_.fieldAddress(field);
        int32_t width = dateValueWidth(row.typeCode[1]);
        if (width == 0) return;
        if (bytes != nullptr) out.assign(reinterpret_cast<const char*>(bytes), std::size_t(std::min(width, row.length)));
        out.resize(std::size_t(width), ' ');
    } else {
        const char* text = fieldText_.VRi_FldAccess(field);
        if (text != nullptr) out.assign(text);
    }
    VRi_TrimRight(out);
    if (out.empty()) out.assign(kBlank);
}

void MessageBuilder::substitute(char letter, int32_t reference, const MessageRecord& record, std::string& out) {
    out.clear();
    if (letter == 'E') {
        out.assign(run_.currentEditName.str());
        return;
    }
    if (letter == 'K') {
        appendNumber(out, run_.outsideErrorCount);
        return;
    }
    if (reference < 1 || reference > MessageRecord::kFieldCount) {
        out.assign("xxx");
        return;
    }
    if (letter == 'D') {
        out.assign(dateErrorText(record.dateErrorKind));
        return;
    }
    const int32_t field = fieldOf(record.fields[std::size_t(reference - 1)]);
    const LayoutField* row = field >= 0 ? &layouts_.rows()[std::size_t(field)] : nullptr;
    if (letter == 'V') {
        valueOf(field, out);
        return;
    }
    if (row == nullptr) return;
    switch (letter) {
    case 'C':
        out.push_back('(');
        appendNumber(out, row->startColumn);
        out.push_back(')');
        break;
    case 'F': out.assign(row->tName); break;
    case 'L': out.assign(row->lName); break;
    case 'S': out.assign(row->sName); break;
    case 'N': out.append(row->sName).append(1, '/').append(row->lName); break;
    case 'W': {
        const std::string_view rule(kUnderscores);
        out.assign(rule.substr(0, row->length > 18 ? rule.size() : std::size_t(2 * std::max(row->length, 0))));
        break;
    }
    default: break;
    }
}

const std::string* MessageBuilder::messageTemplate(int32_t number) {
    // The metafile's messages do not change while it is open: each number
    // is looked up once, found or not.
    auto known = templates_.find(number);
    if (known != templates_.end()) return known->second ? &*known->second : nullptr;
    char key[24];
    std::snprintf(key, sizeof key, "%4ld", long(number));
    std::string row;
    std::optional<std::string> found;
    if (lookups_.VRi_StrLookUp(key, "_RE_ERMS.DBF.NUM", 1, 0, &row, CompactIndex::kExact) == 1)
        found = row.size() > 4 ? row.substr(4) : std::string();
    if (templates_.size() >= kMaxTemplates) templates_.clear();
    auto stored = templates_.emplace(number, std::move(found)).first;
    return stored->second ? &*stored->second : nullptr;
}

int32_t MessageBuilder::VRi_GetMessage(MessageRecord& record, int32_t mode, std::string& text, int32_t limit) {
    return guarded(errors_, 473, "VRi_GetMessage", [&]() -> int32_t {
        record.dateErrorKind = run_.dateErrorKind;
        if (override_ != 0) record.messageNumber = override_;
        if (mode == kModeShort && limit > 72) limit = 72;

        std::string& built = built_;
        if (record.messageNumber == -1) {
            built = errors_.message();
        } else if (mode == kModeCallerText) {
            built = text;
        } else {
            const std::string* found = messageTemplate(record.messageNumber);
            if (found == nullptr) {
                char missing[96];
                std::snprintf(missing, sizeof missing, "<Vetra Message: Error message number %ld not found>",
                              long(record.messageNumber));
                text = missing;
                return 0;
            }
            built = *found;
        }
        VRi_TrimRight(built);

        std::size_t from = 0;
        for (;;) {
            std::size_t at = built.find('%', from);
            if (at == std::string::npos || at + 1 >= built.size()) break;
            const char letter = upper(built[at + 1]);
            std::size_t end = at + 2;
            int32_t reference = 0;
            if (letter == 'D' && end < built.size() && upper(built[end]) == 'C') {
                ++end;
                reference = 1;  // %DC names no field
            } else if (letter != 'E' && letter != 'K') {
                int64_t number = 0;
                for (std::size_t digits = 0; end < built.size() && built[end] >= '0' && built[end] <= '9';
                     ++end, ++digits)
                    if (digits < 19 && number <= 1000) number = number * 10 + (built[end] - '0');
                reference = int32_t(number > 1000 ? 1000 : number);
            }
            substitute(letter, reference, record, substituted_);
            built.replace(at, end - at, substituted_);
            from = at + substituted_.size();
            if (built.size() > kMaxBuilt) built.resize(kMaxBuilt);
        }
        if (limit >= 0 && built.size() > std::size_t(limit)) built.resize(std::size_t(limit));
        text = built;
        return 0;
    });
}

}  // namespace vetra
