/*
 * Turns a message template into finished text by replacing its %-place-holders, along paths that
 * differ in cost but not in result. Table-mode calls first try quickText, which needs a frame an
 * earlier build has made and placed; otherwise buildText picks the template and fills it from its
 * frame or holder by holder. Templates found in the metafile are kept with their frames, which
 * change as texts are built although the templates are passed as const. A frame is tied to the
 * field table's generation, the record's local numbers and, for addresses, the placement count, so
 * these are compared before it is used. Texts from buildText share the one room built_, and each
 * build overwrites the last.
 */
#include "MessageBuilder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "store/TextFields.h"

namespace vetra {

namespace {

// %W takes two characters of this for each position of the field: a length of 5 gives the first
// 10, ending in a blank.
constexpr const char* kUnderscores = "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _";  // 37 characters
constexpr const char* kBlank = "<BLANK>";

// Characters of a date field's value shown by %V, by its date form.
int32_t dateValueWidth(char form) {
    // A form not listed gives 0, which valueOf takes as nothing to show: such a %V leaves no text
    // at all, not even <BLANK>.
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

bool isDateRow(const LayoutField& row) { return upper(row.typeCode[0]) == 'D'; }

// Whether %V may show the field's shared read (when it is bound to a
// record): a field not a date, short enough to share one.
bool sharesRead(const LayoutField& row) {
    // Dates stay out because valueOf takes them from the record's bytes and not through FieldText.
    return !isDateRow(row) && row.length >= 0 && row.length <= FieldText::kSharedText;
}

// Whether %V of a field reads its record: not for a date form of no width.
bool valueReads(const LayoutField& row) { return !isDateRow(row) || dateValueWidth(row.typeCode[1]) != 0; }

// Copies n bytes in whole moves of kMoveSize: reads and writes up to
// kMoveSize - 1 bytes past n, for fewer steps than a call.
inline void copyInMoves(char* to, const char* from, std::size_t n) {
    // With n of 17 this makes two moves and touches 32 bytes, 15 past the end; with n of 0 it
    // makes none. Both buffers must have that spare room.
    for (std::size_t i = 0; i < n; i += MessageBuilder::kMoveSize) std::memcpy(to + i, from + i, MessageBuilder::kMoveSize);
}

// Appends a number's decimal digits.
template <class Out>
void appendNumber(Out& out, int64_t number) {
    // Holds the longest int64_t, a minus sign and 19 digits, so to_chars cannot run out of room
    // and its error code needs no test.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, std::size_t(written.ptr - digits));
}

}  // namespace

const char* dateErrorText(int32_t kind) {
    // Codes are matched whole, not bit by bit: 8 gives its reason, but a sum such as 8 + 16 = 24
    // falls to the default and gives an empty text. A code added here must be one that
    // longestDateErrorText tries, or planQuick's bound will not cover its text.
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
    // An answer of -2 leads to the second lookup; other negative answers go back as they are, so
    // callers test for below 0 and not for -1.
    if (field == -2) field = fieldText_.VRi_AnyFieldByLocalNum(local);
    return field;
}

std::string_view MessageBuilder::shownValue(std::string_view value) {
    // A tab at the end stays. The result is a view into the value or of the constant <BLANK>, so
    // it must be used while the value's own storage lasts.
    while (!value.empty() && (value.back() == ' ' || value.back() == '\n' || value.back() == '\r'))
        value.remove_suffix(1);
    return value.empty() ? std::string_view(kBlank, 7) : value;
}

[[gnu::always_inline]] inline void MessageBuilder::valueOf(int32_t field, Built& out) {
    if (field < 0) {
        out.append(kBlank, 7);
        return;
    }
    const LayoutField& row = layouts_.rows()[std::size_t(field)];
    if (isDateRow(row)) {
        // A date as the record holds it, in its own date form (padded with
        // blanks to its width, which the end's blanks drop again).
        const unsigned char* bytes = layouts_.fieldAddress(field);
        int32_t width = dateValueWidth(row.typeCode[1]);
        if (width == 0) return;
        // The shorter of the form's width and the field's length bounds the read: form 6 in a
        // field of 8 bytes shows 8, not 10. A field with no address gives an empty value, hence
        // <BLANK>.
        appendValue(bytes != nullptr ? std::string_view(reinterpret_cast<const char*>(bytes),
                                                        std::size_t(std::min(width, row.length)))
                                     : std::string_view(),
                    out);
    } else if (sharesRead(row) && layouts_.fieldAddress(field) != nullptr) {
        // A field bound to a record and short enough to share: the read the
        // failing edit made of it serves, leaving what a read leaves.
        bool stable = false;
        appendValue(fieldText_.sharedTextOfRow(field, stable), out);
    } else {
        // Fields too long to share, or without an address, are read here; a null answer also shows
        // as <BLANK>.
        const char* text = fieldText_.VRi_FldAccess(field);
        appendValue(text != nullptr ? std::string_view(text) : std::string_view(), out);
    }
}

[[gnu::always_inline]] inline void MessageBuilder::substitute(const PlaceHolder& holder, bool known,
                                                              const MessageRecord& record, Built& out) {
    // Every fill but kField returns from this switch, so the array index below is reached only
    // with a reference that nextHolder found to lie between 1 and kFieldCount.
    switch (holder.fill) {
    case kEditName: out.append(run_.currentEditName.str()); return;
    case kOutsideErrors: appendNumber(out, run_.outsideErrorCount); return;
    case kNoField: out.append("xxx", 3); return;
    // The field a %D names plays no part: the reason comes from the record's date check, which
    // buildText and quickText set before filling.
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
    // With `known` the row is kept in the place-holder, so the same local number under the same
    // generation skips the table lookup next time.
    const int32_t field = known ? fieldOf(local, holder) : fieldOf(local);
    if (letter == 'V') {
        valueOf(field, out);
        return;
    }
    // A name, column or width of a missing field adds nothing, unlike %V, which has shown <BLANK>
    // by now.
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
        // From 19 on the whole rule is taken, since 2 * 19 = 38 would pass its 37 characters; a
        // negative length counts as 0.
        out.append(rule.substr(0, row.length > 18 ? rule.size() : std::size_t(2 * std::max(row.length, 0))));
        break;
    }
    // Another letter with a valid reference, such as %X1, is dropped with no text in its place.
    default: break;
    }
}

// For %V12 at position 5 this gives at 5, end 9, letter V and reference 12. A % counts before any
// character: in "50% off" the letter is a blank and the reference 0, so the two characters become
// xxx.
bool MessageBuilder::nextHolder(std::string_view text, std::size_t from, PlaceHolder& holder) {
    const std::size_t at = text.find('%', from);
    if (at == std::string_view::npos || at + 1 >= text.size()) return false;
    const char letter = upper(text[at + 1]);
    std::size_t end = at + 2;
    int32_t reference = 0;
    if (letter == 'D' && end < text.size() && upper(text[end]) == 'C') {
        ++end;
        // The 1 only lets %DC pass the range test below; a plain %D without digits keeps 0 and
        // becomes kNoField.
        reference = 1;  // %DC names no field
    } else if (letter != 'E' && letter != 'K') {
        // %E and %K do not come here, so digits after them stay in the text.
        int64_t number = 0;
        // All digits are passed over even when the number stops growing: 99999 reaches 9999 after
        // four digits, stays there and comes out as 1000. The stop keeps a long run of digits from
        // overflowing.
        for (std::size_t digits = 0; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end, ++digits)
            if (digits < 19 && number <= 1000) number = number * 10 + (text[end] - '0');
        reference = int32_t(number > 1000 ? 1000 : number);
    }
    holder.at = uint32_t(at);
    holder.end = uint32_t(end);
    holder.letter = letter;
    holder.reference = reference;
    // E and K are tested before the range because their reference is 0; D is tested after it.
    holder.fill = letter == 'E'                                                 ? kEditName
                  : letter == 'K'                                               ? kOutsideErrors
                  : reference < 1 || reference > MessageRecord::kFieldCount ? kNoField
                  : letter == 'D'                                               ? kDateCheck
                                                                                : kField;
    return true;
}

bool MessageBuilder::cut(Built& out, std::string_view& rest) {
    // Place-holders still unread count by their length in the template. With 500 built and 40
    // left, the rest is shortened to 11 and the answer is false, as it may still hold
    // place-holders to fill. With 511 or more built, nothing of the rest remains.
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
    // The rest is searched anew on each turn because a cut can end inside a place-holder and
    // change what it says. Cuts come only after a substitution, so a template without
    // place-holders comes out whole even when longer than kMaxBuilt.
    while (nextHolder(rest, 0, holder)) {
        out.append(rest.data(), holder.at);
        substitute(holder, false, record, out);
        rest.remove_prefix(holder.end);
        if (cut(out, rest)) return;
    }
    out.append(rest);
}

void MessageBuilder::fill(const Template& message, const MessageRecord& record, Built& out) {
    // A frame's cuts are worked out for a text built from the start.
    if (const Frame* frame = out.size() == 0 ? frameFor(message, record) : nullptr) {
        fillFrame(message, *frame, record, out);
        return;
    }
    fillFrom(message, 0, 0, record, out);
}

// `next` and `done` must agree: `done` is the template position just after holder `next` - 1, or 0
// at the start. fillFrame counts on this when it leaves its frame in the middle of a text.
void MessageBuilder::fillFrom(const Template& message, std::size_t next, std::size_t done,
                              const MessageRecord& record, Built& out) {
    const std::string_view text = message.text;
    for (std::size_t i = next; i < message.holders.size(); ++i) {
        const PlaceHolder& holder = message.holders[i];
        out.append(text.data() + done, holder.at - done);
        substitute(holder, true, record, out);
        done = holder.end;
        // True means the text is already finished, so nothing more may be appended.
        if (cutAfter(message, done, record, out)) return;
    }
    out.append(text.data() + done, text.size() - done);
}

bool MessageBuilder::cutAfter(const Template& message, std::size_t done, const MessageRecord& record, Built& out) {
    const std::string_view text = message.text;
    if (out.size() + (text.size() - done) <= kMaxBuilt) return false;
    // Cut: what is left of the rest is read afresh.
    std::string_view rest = text.substr(done);
    // Whether cut empties the rest or only shortens it, the text is complete afterwards, hence
    // true in both cases.
    if (!cut(out, rest)) fill(rest, record, out);
    return true;
}

const MessageBuilder::Frame* MessageBuilder::frameFor(const Template& message, const MessageRecord& record) {
    Frame& frame = message.frame;
    if (!holds(frame, record)) {
        // Four frames made and 15 texts filled give 15 < 16, so no fifth is made; with 16 it would
        // be. The old frame is left as it is and serves again, adding to `used`, when a record
        // names its fields once more under the same field table.
        if (frame.made >= kTrialFrames && frame.used < frame.made * kUsesPerFrame) return nullptr;
        makeFrame(message, record);
        ++frame.made;
    }
    // Such a frame counts in `made` but not in `used`, so a message whose frames keep coming out
    // unusable stops having them remade.
    if (!frame.usable) return nullptr;
    ++frame.used;
    // Where fields lie changes only with the placements.
    if (frame.placedAt != layouts_.placements()) {
        // makeFrame resets placedAt, so a new frame passes through here too and gets its slots'
        // addresses before its first use.
        bool sharedBound = true;
        for (Frame::Slot& slot : frame.slots) {
            const unsigned char* bytes = layouts_.fieldAddress(slot.field);
            slot.bound = bytes != nullptr;
            // This points into the record itself and holds only until the placements change, which
            // is why quickFrame compares placedAt.
            if (slot.quick == Frame::kDateBytes) slot.bytes = reinterpret_cast<const char*>(bytes);
            // An unbound date does not bar the quick way, since its null address shows as <BLANK>;
            // an unbound shared read does, because it needs valueOf's other branch.
            if (slot.quick == Frame::kSharedRead && !slot.bound) sharedBound = false;
        }
        frame.quickPlaced = frame.quick && sharedBound;
        frame.placedAt = layouts_.placements();
    }
    return &frame;
}

inline const MessageBuilder::Frame* MessageBuilder::quickFrame(const MessageRecord& record) {
    const int32_t number = record.messageNumber;
    // The cast makes a negative number large, so -1 also fails here and goes to the usual build.
    if (uint32_t(number) >= direct_.size()) return nullptr;
    const Template* message = direct_[std::size_t(number)];
    if (message == nullptr) return nullptr;
    Frame& frame = message->frame;
    // A number known to be missing points at missing_, whose frame is never made, so quickPlaced
    // is false for it. A frame that is out of date is left for frameFor to place or make again.
    if (!frame.quickPlaced || frame.placedAt != layouts_.placements() || !holds(frame, record)) return nullptr;
    ++frame.used;
    return &frame;
}

namespace {

// The longest text dateErrorText gives: its codes are 0, the powers of
// two and the largest int32_t.
std::size_t longestDateErrorText() {
    std::size_t longest = std::strlen(dateErrorText(0));
    // Shifts 0 to 30 give 1 to 1073741824, and codes without a text measure 0. The longest are the
    // month reasons of 19 characters.
    for (int32_t bit = 0; bit < 31; ++bit) longest = std::max(longest, std::strlen(dateErrorText(int32_t(1) << bit)));
    return std::max(longest, std::strlen(dateErrorText(2147483647)));
}

}  // namespace

void MessageBuilder::planQuick(Frame& frame) {
    static const std::size_t longestReason = longestDateErrorText();
    // fillQuick writes without testing lengths, so the whole bound must be proved here, before any
    // value is known.
    frame.quick = frame.usable;
    // The longest the text can be after each slot, every value at its longest.
    std::size_t longest = 0, at = 0;
    for (Frame::Slot& slot : frame.slots) {
        std::size_t most = 0;
        if (slot.fill == kDateCheck) {
            slot.quick = Frame::kReason;
            most = longestReason;
        } else if (slot.fill == kField && isDateRow(layouts_.rows()[std::size_t(slot.field)])) {
            const LayoutField& row = layouts_.rows()[std::size_t(slot.field)];
            slot.quick = row.length >= 0 ? Frame::kDateBytes : Frame::kSlow;
            slot.width = uint32_t(std::min(dateValueWidth(row.typeCode[1]), std::max(row.length, 0)));
            // A date of form A is 4 wide, but when blank it shows as <BLANK>, so at least 7 must
            // be reckoned.
            most = std::max<std::size_t>(slot.width, 7);
        } else if (slot.fill == kField && slot.sharedLocal != 0) {
            slot.quick = Frame::kSharedRead;
            most = FieldText::kSharedText;  // a shared read's text is cut to this, <BLANK> is shorter
        } else {
            // Edit names, error counts and fields that are not shared get no bound here; one such
            // slot keeps the whole frame from the quick way.
            slot.quick = Frame::kSlow;
        }
        // A form 6 date at 40 gives 40 + 10 = 50; if the frame's text has 100 characters, the 60
        // after the slot make 110, well within 511.
        longest += slot.at - at + most;
        at = slot.at;
        // `need` is tested apart from the final length because it also covers template text whose
        // place-holders are longer than what replaced them.
        if (slot.quick == Frame::kSlow || longest + slot.need > kMaxBuilt) frame.quick = false;
    }
    if (longest + (frame.textSize - at) > kMaxBuilt) frame.quick = false;
}

inline std::size_t MessageBuilder::fillQuick(const Frame& frame, const MessageRecord& record, char* const start) {
    char* out = start;
    const char* text = frame.text.data();
    std::size_t at = 0;
    for (const Frame::Slot& slot : frame.slots) {
        // The stretch before a slot goes in before its value: the moves may write past the
        // stretch, and the value then covers those bytes. In the other order they would spoil it.
        copyInMoves(out, text + at, slot.at - at);
        out += slot.at - at;
        at = slot.at;
        std::string_view value;
        if (slot.quick == Frame::kSharedRead) {
            bool stable = false;
            value = shownValue(fieldText_.sharedText(slot.sharedLocal, stable));
        } else if (slot.quick == Frame::kDateBytes) {
            value = shownValue(slot.bytes != nullptr ? std::string_view(slot.bytes, slot.width) : std::string_view());
        } else {
            const char* reason = dateErrorText(record.dateErrorKind);
            value = std::string_view(reason, std::strlen(reason));
        }
        copyShort(out, value.data(), value.size());
        out += value.size();
    }
    const std::size_t rest = frame.textSize - at;
    copyInMoves(out, text + at, rest);
    return std::size_t(out - start) + rest;
}

void MessageBuilder::makeFrame(const Template& message, const MessageRecord& record) {
    Frame& frame = message.frame;
    // Until it is whole the frame holds for no field table.
    frame.generation = ~uint64_t(0);
    frame.placedAt = ~uint64_t(0);
    frame.usable = true;
    frame.quickPlaced = false;
    frame.named.clear();
    frame.slots.clear();
    const std::string_view text = message.text;
    Built& room = frameRoom_;
    room.clear();
    std::size_t done = 0;
    for (std::size_t i = 0; i < message.holders.size(); ++i) {
        const PlaceHolder& holder = message.holders[i];
        room.append(text.data() + done, holder.at - done);
        done = holder.end;
        const std::size_t rest = text.size() - done;
        // Edit name, error count and date check can differ from text to text under the same frame,
        // so they become slots; xxx is fixed and is written in.
        bool slot = holder.fill != kField && holder.fill != kNoField;
        int32_t field = -1;
        if (holder.fill == kField) {
            const uint32_t index = uint32_t(holder.reference - 1);
            // Each record field is noted once, however many place-holders name it. Numbers without
            // a field are noted too, since a record with another number there needs another text.
            const int32_t local = record.fields[index];
            if (std::none_of(frame.named.begin(), frame.named.end(), [&](const auto& n) { return n.first == index; }))
                frame.named.emplace_back(index, local);
            field = fieldOf(local);
            // A value that reads nothing is written in.
            slot = holder.letter == 'V' && field >= 0 && valueReads(layouts_.rows()[std::size_t(field)]);
        }
        if (slot) {
            Frame::Slot s;
            s.at = uint32_t(room.size());
            s.holder = uint32_t(i);
            s.end = holder.end;
            s.need = uint32_t(rest);
            s.fill = holder.fill;
            s.field = field;
            if (field >= 0 && sharesRead(layouts_.rows()[std::size_t(field)]))
                s.sharedLocal = fieldText_.sharedLocalOfRow(field);
            frame.slots.push_back(s);
            continue;
        }
        // What is written here depends only on the field table and the noted local numbers, the
        // two things holds compares.
        substitute(holder, false, record, room);
        if (frame.slots.empty()) {
            // Before the first slot a cut is known now: such a text is built holder by holder.
            if (room.size() + rest > kMaxBuilt) frame.usable = false;
        } else {
            Frame::Slot& last = frame.slots.back();
            // For "%V1 in %F2 ok" the slot starts with a `need` of 10, the template left after it.
            // If %F2 gives 20 characters, the text after the slot is 4 + 20 with 3 still to come,
            // so `need` rises to 27.
            last.need = std::max(last.need, uint32_t(room.size() - last.at + rest));
        }
    }
    room.append(text.data() + done, text.size() - done);
    frame.pairNamed = uint32_t(std::min<std::size_t>(frame.named.size(), 3));
    for (std::size_t k = 0; k < 2 && k < frame.named.size(); ++k) frame.firstNamed[k] = frame.named[k];
    frame.text.assign(room.data(), room.data() + room.size());
    frame.text.resize(room.size() + kMoveSize - 1, '\0');
    frame.textSize = room.size();
    planQuick(frame);
    // Set last, so that a lookup that throws above leaves a frame that does not hold and is made
    // anew at the next try.
    frame.generation = layouts_.generation();
}

void MessageBuilder::fillFrame(const Template& message, const Frame& frame, const MessageRecord& record,
                               Built& out) {
    const char* text = frame.text.data();
    std::size_t at = 0;
    for (const Frame::Slot& slot : frame.slots) {
        out.append(text + at, slot.at - at);
        at = slot.at;
        if (slot.fill != kField) {
            substitute(message.holders[slot.holder], true, record, out);
        } else if (slot.sharedLocal != 0 && slot.bound) {
            bool stable = false;
            appendValue(fieldText_.sharedText(slot.sharedLocal, stable), out);
        } else {
            valueOf(slot.field, out);
        }
        // With a `need` of 27, more than 484 characters built leaves the frame here. cutAfter
        // deals with a cut due at this very place; if none is, the later holders are filled one by
        // one, each with its own test.
        if (out.size() + slot.need > kMaxBuilt) {
            // A cut may fall before the next slot.
            if (!cutAfter(message, slot.end, record, out)) fillFrom(message, slot.holder + 1, slot.end, record, out);
            return;
        }
    }
    out.append(text + at, frame.textSize - at);
}

std::optional<MessageBuilder::Template> MessageBuilder::readTemplate(int32_t number) {
    char key[24];
    // The key is padded on the left to four characters: 12 becomes two blanks and 12. A longer
    // number keeps all its digits.
    std::snprintf(key, sizeof key, "%4ld", long(number));
    std::string row;
    if (lookups_.VRi_StrLookUp(key, "_RE_ERMS.DBF.NUM", 1, 0, &row, CompactIndex::kExact) != 1) return std::nullopt;
    Template message;
    // The first four characters of the row are not part of the text. A row no longer than that
    // gives a message with empty text, which still counts as found.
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
        // Read before anything is stored, so a read that throws leaves the number as not looked
        // up.
        std::optional<Template> found = readTemplate(number);
        if (std::size_t(number) >= direct_.size()) direct_.resize(std::size_t(number) + 1, nullptr);
        if (!found) {
            direct_[std::size_t(number)] = &missing_;
            return nullptr;
        }
        // Each template has its own allocation, so the pointers in direct_ stay good when known_
        // grows.
        known_.push_back(std::make_unique<Template>(std::move(*found)));
        direct_[std::size_t(number)] = known_.back().get();
        return known_.back().get();
    }
    auto known = others_.find(number);
    if (known == others_.end()) {
        std::optional<Template> found = readTemplate(number);
        // Emptying the map destroys the templates handed out from it, so a pointer to one must not
        // be kept across another lookup. Those in known_ stay as long as the builder.
        if (others_.size() >= kMaxTemplates) others_.clear();
        known = others_.emplace(number, std::move(found)).first;
    }
    return known->second ? &*known->second : nullptr;
}

std::string_view MessageBuilder::buildText(MessageRecord& record, int32_t mode, int32_t limit,
                                           std::string_view callerTemplate) {
    if (mode == kModeTable) {
        // A table message is tried the quick way first; its fill is guarded
        // there, as the slow build below is.
        const std::size_t size = quickText(record, limit, built_.room());
        if (size != kNotQuick) {
            built_.setSize(size);
            return built_.view();
        }
    }
    return guarded(errors_, 473, "VRi_GetMessage", [&]() -> std::string_view {
        record.dateErrorKind = run_.dateErrorKind;
        // Applied before the source is chosen: an override of -1 brings the engine error's
        // message, even in caller-text mode.
        if (override_ != 0) record.messageNumber = override_;
        // A negative limit means none and passes unchanged, so short mode cuts to 72 only when a
        // larger limit was given.
        if (mode == kModeShort && limit > 72) limit = 72;

        built_.clear();
        if (record.messageNumber == -1 || mode == kModeCallerText) {
            if (record.messageNumber == -1)
                source_.assign(errors_.message());
            else
                source_.assign(callerTemplate);
            // This text has no kept template or frame, so its place-holders are found as it is
            // filled. Trimming changes the copy in source_, not the caller's text.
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
        // Place-holders are filled as if there were no limit; only the finished text is shortened,
        // apart from the cut at kMaxBuilt.
        if (limit >= 0 && built_.size() > std::size_t(limit)) built_.resize(std::size_t(limit));
        return built_.view();
    });
}

std::size_t MessageBuilder::quickText(MessageRecord& record, int32_t limit, char* to) {
    record.dateErrorKind = run_.dateErrorKind;
    if (override_ != 0) record.messageNumber = override_;
    const Frame* frame = quickFrame(record);
    if (frame == nullptr) return kNotQuick;
    // A first read of a field may fail as in any build of a text.
    const std::size_t size =
        guarded(errors_, 473, "VRi_GetMessage", [&]() -> std::size_t { return fillQuick(*frame, record, to); });
    // The whole text has been written at `to` by now; a limit shortens only the length answered.
    return limit >= 0 && size > std::size_t(limit) ? std::size_t(limit) : size;
}

int32_t MessageBuilder::VRi_GetMessage(MessageRecord& record, int32_t mode, std::string& text, int32_t limit) {
    // In caller-text mode the template is a view of `text` itself, which stays unchanged until the
    // build is over. The result lies in built_, so the assignment does not read what it
    // overwrites.
    text.assign(buildText(record, mode, limit, text));
    return 0;
}

}  // namespace vetra
