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
template <class Out>
void appendNumber(Out& out, int64_t number) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, std::size_t(written.ptr - digits));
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

[[gnu::always_inline]] inline void MessageBuilder::valueOf(int32_t field, Built& out) {
    if (field < 0) {
        out.append(kBlank, 7);
        return;
    }
    const std::size_t start = out.size();
    const LayoutField& row = layouts_.rows()[std::size_t(field)];
    if (upper(row.typeCode[0]) == 'D') {
        // A date as the record holds it, in its own date form.
        const unsigned char* bytes = layouts_.fieldAddress(field);
        int32_t width = dateValueWidth(row.typeCode[1]);
        if (width == 0) return;
        if (bytes != nullptr)
            out.append(reinterpret_cast<const char*>(bytes), std::size_t(std::min(width, row.length)));
        out.resize(start + std::size_t(width), ' ');
    } else if (row.length >= 0 && row.length <= FieldText::kSharedText && layouts_.fieldAddress(field) != nullptr) {
        // A field bound to a record and short enough to share: the read the
        // failing edit made of it serves, leaving what a read leaves.
        bool stable = false;
        out.append(fieldText_.sharedTextOfRow(field, stable));
    } else {
        const char* text = fieldText_.VRi_FldAccess(field);
        if (text != nullptr) out.append(text, std::strlen(text));
    }
    std::size_t end = out.size();
    while (end > start && (out.at(end - 1) == ' ' || out.at(end - 1) == '\n' || out.at(end - 1) == '\r')) --end;
    out.resize(end);
    if (end == start) out.append(kBlank, 7);
}

[[gnu::always_inline]] inline void MessageBuilder::substitute(const PlaceHolder& holder, bool known,
                                                              const MessageRecord& record, Built& out) {
    switch (holder.fill) {
    case kEditName: out.append(run_.currentEditName.str()); return;
    case kOutsideErrors: appendNumber(out, run_.outsideErrorCount); return;
    case kNoField: out.append("xxx", 3); return;
    case kDateCheck: {
        const char* reason = dateErrorText(record.dateErrorKind);
        out.append(reason, std::strlen(reason));
        return;
    }
    case kField: break;
    }
    const char letter = holder.letter;
    const int32_t reference = holder.reference;
    const int32_t local = record.fields[std::size_t(reference - 1)];
    const int32_t field = known ? fieldOf(local, holder) : fieldOf(local);
    if (letter == 'V') {
        valueOf(field, out);
        return;
    }
    if (field < 0) return;
    const LayoutField& row = layouts_.rows()[std::size_t(field)];
    switch (letter) {
    case 'C':
        out.push('(');
        appendNumber(out, row.startColumn);
        out.push(')');
        break;
    case 'F': out.append(row.tName); break;
    case 'L': out.append(row.lName); break;
    case 'S': out.append(row.sName); break;
    case 'N':
        out.append(row.sName);
        out.push('/');
        out.append(row.lName);
        break;
    case 'W': {
        const std::string_view rule(kUnderscores);
        out.append(rule.substr(0, row.length > 18 ? rule.size() : std::size_t(2 * std::max(row.length, 0))));
        break;
    }
    default: break;
    }
}

bool MessageBuilder::nextHolder(std::string_view text, std::size_t from, PlaceHolder& holder) {
    const std::size_t at = text.find('%', from);
    if (at == std::string_view::npos || at + 1 >= text.size()) return false;
    const char letter = upper(text[at + 1]);
    std::size_t end = at + 2;
    int32_t reference = 0;
    if (letter == 'D' && end < text.size() && upper(text[end]) == 'C') {
        ++end;
        reference = 1;  // %DC names no field
    } else if (letter != 'E' && letter != 'K') {
        int64_t number = 0;
        for (std::size_t digits = 0; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end, ++digits)
            if (digits < 19 && number <= 1000) number = number * 10 + (text[end] - '0');
        reference = int32_t(number > 1000 ? 1000 : number);
    }
    holder.at = uint32_t(at);
    holder.end = uint32_t(end);
    holder.letter = letter;
    holder.reference = reference;
    holder.fill = letter == 'E'                                                 ? kEditName
                  : letter == 'K'                                               ? kOutsideErrors
                  : reference < 1 || reference > MessageRecord::kFieldCount ? kNoField
                  : letter == 'D'                                               ? kDateCheck
                                                                                : kField;
    return true;
}

bool MessageBuilder::cut(Built& out, std::string_view& rest) {
    if (out.size() + rest.size() <= kMaxBuilt) return false;
    if (out.size() >= kMaxBuilt) {
        out.resize(kMaxBuilt);
        rest = std::string_view();
        return true;
    }
    rest = rest.substr(0, kMaxBuilt - out.size());
    return false;
}

void MessageBuilder::fill(std::string_view rest, const MessageRecord& record, Built& out) {
    PlaceHolder holder;
    while (nextHolder(rest, 0, holder)) {
        out.append(rest.data(), holder.at);
        substitute(holder, false, record, out);
        rest.remove_prefix(holder.end);
        if (cut(out, rest)) return;
    }
    out.append(rest);
}

void MessageBuilder::fill(const Template& message, const MessageRecord& record, Built& out) {
    const std::string_view text = message.text;
    std::size_t done = 0;
    for (const PlaceHolder& holder : message.holders) {
        out.append(text.data() + done, holder.at - done);
        substitute(holder, true, record, out);
        done = holder.end;
        if (out.size() + (text.size() - done) > kMaxBuilt) {
            // Cut: what is left of the rest is read afresh.
            std::string_view rest = text.substr(done);
            if (!cut(out, rest)) fill(rest, record, out);
            return;
        }
    }
    out.append(text.data() + done, text.size() - done);
}

std::optional<MessageBuilder::Template> MessageBuilder::readTemplate(int32_t number) {
    char key[24];
    std::snprintf(key, sizeof key, "%4ld", long(number));
    std::string row;
    if (lookups_.VRi_StrLookUp(key, "_RE_ERMS.DBF.NUM", 1, 0, &row, CompactIndex::kExact) != 1) return std::nullopt;
    Template message;
    if (row.size() > 4) message.text.assign(row, 4);
    VRi_TrimRight(message.text);
    PlaceHolder holder;
    for (std::size_t from = 0; nextHolder(message.text, from, holder); from = holder.end)
        message.holders.push_back(holder);
    return message;
}

const MessageBuilder::Template* MessageBuilder::firstTemplate(int32_t number) {
    // The metafile's messages do not change while it is open: each number
    // is looked up once, found or not.
    if (uint32_t(number) < uint32_t(kDirect)) {
        if (std::size_t(number) < direct_.size() && direct_[std::size_t(number)] != nullptr)
            return direct_[std::size_t(number)] != &missing_ ? direct_[std::size_t(number)] : nullptr;
        std::optional<Template> found = readTemplate(number);
        if (std::size_t(number) >= direct_.size()) direct_.resize(std::size_t(number) + 1, nullptr);
        if (!found) {
            direct_[std::size_t(number)] = &missing_;
            return nullptr;
        }
        known_.push_back(std::make_unique<Template>(std::move(*found)));
        direct_[std::size_t(number)] = known_.back().get();
        return known_.back().get();
    }
    auto known = others_.find(number);
    if (known == others_.end()) {
        std::optional<Template> found = readTemplate(number);
        if (others_.size() >= kMaxTemplates) others_.clear();
        known = others_.emplace(number, std::move(found)).first;
    }
    return known->second ? &*known->second : nullptr;
}

std::string_view MessageBuilder::buildText(MessageRecord& record, int32_t mode, int32_t limit,
                                           std::string_view callerTemplate) {
    return guarded(errors_, 473, "VRi_GetMessage", [&]() -> std::string_view {
        record.dateErrorKind = run_.dateErrorKind;
        if (override_ != 0) record.messageNumber = override_;
        if (mode == kModeShort && limit > 72) limit = 72;

        built_.clear();
        if (record.messageNumber == -1 || mode == kModeCallerText) {
            if (record.messageNumber == -1)
                source_.assign(errors_.message());
            else
                source_.assign(callerTemplate);
            fill(VRi_TrimRight(source_), record, built_);
        } else {
            const Template* found = messageTemplate(record.messageNumber);
            if (found == nullptr) {
                char missing[96];
                const int written = std::snprintf(missing, sizeof missing,
                                                  "<Vetra Message: Error message number %ld not found>",
                                                  long(record.messageNumber));
                built_.append(missing, std::size_t(written));
                return built_.view();
            }
            fill(*found, record, built_);
        }
        if (limit >= 0 && built_.size() > std::size_t(limit)) built_.resize(std::size_t(limit));
        return built_.view();
    });
}

int32_t MessageBuilder::VRi_GetMessage(MessageRecord& record, int32_t mode, std::string& text, int32_t limit) {
    text.assign(buildText(record, mode, limit, text));
    return 0;
}

}  // namespace vetra
