#include "FieldText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "TextFields.h"

namespace vetra {

namespace {

constexpr int32_t kMaxText = FieldText::kTextSize - 1;
constexpr int32_t kDayFlag = 4, kMonthFlag = 8, kYearFlag = 16;

int32_t magnitude(int32_t local) { return local < 0 ? -local : local; }

bool isAlternate(unsigned char flags) { return (flags & 0x41) == 0x41; }

bool isDigit(unsigned char c) { return unsigned(c - '0') < 10u; }

// One part of a date field: positions p..q (1-based) of the field's bytes,
// read from a copy of its first bytes (no date form reaches past position
// 10), NUL beyond the field's length.
struct DatePart {
    static constexpr int32_t kPositions = 12;
    unsigned char head[kPositions] = {};
    const unsigned char* bytes;
    int32_t length;

    DatePart(const unsigned char* fieldBytes, int32_t fieldLength) : bytes(fieldBytes), length(fieldLength) {
        // Copies of a fixed size (most date fields are 8 bytes or more) take no call.
        int32_t i = 0;
        if (length >= 8) {
            std::memcpy(head, bytes, 8);
            i = 8;
        }
        for (const int32_t n = length < kPositions ? length : kPositions; i < n; ++i) head[i] = bytes[i];
    }
    char at(int32_t position) const { return char(head[position - 1]); }
    bool digits(int32_t p, int32_t q) const {
        for (int32_t i = p; i <= q; ++i)
            if (!isDigit(head[i - 1])) return false;
        return true;
    }
    // Leading blanks skipped, then digits up to the first other character.
    int32_t number(int32_t p, int32_t q) const {
        int32_t i = p;
        while (i <= q && head[i - 1] == ' ') ++i;
        int64_t value = 0;
        for (; i <= q && isDigit(head[i - 1]); ++i) value = value * 10 + (head[i - 1] - '0');
        return int32_t(value);
    }
    int32_t binary() const {
        unsigned char word[4] = {0, 0, 0, 0};
        std::memcpy(word, bytes, std::size_t(length < 4 ? length : 4));
        return int32_t(VRi_ReadLE32(word));
    }
};

struct DateForm {
    char form;
    int32_t width;
};
constexpr DateForm kTextForms[] = {{'1', 8}, {'3', 6}, {'5', 8}, {'6', 10}, {'7', 6},
                                   {'8', 8}, {'9', 6}, {'A', 4}};

// The decimal form of a value, as printf's %ld writes it; called for every
// date and binary field read, so without printf's cost: two digits a step.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Answers the length of the text written.
int32_t writeDecimal(char* out, int32_t value) {
    // Most values are dates, YYYYMMDD: eight digits, written as four pairs.
    if (value >= 10000000 && value <= 99999999) {
        uint32_t rest = uint32_t(value);
        for (int32_t at = 6; at >= 0; at -= 2) {
            const uint32_t pair = rest % 100;
            rest /= 100;
            out[at] = kDigitPairs[2 * pair];
            out[at + 1] = kDigitPairs[2 * pair + 1];
        }
        out[8] = '\0';
        return 8;
    }
    char digits[10];
    char* const end = digits + sizeof digits;
    char* p = end;
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    while (magnitude >= 100) {
        const uint32_t pair = magnitude % 100;
        magnitude /= 100;
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * pair, 2);
    }
    if (magnitude >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * magnitude, 2);
    } else {
        *--p = char('0' + magnitude);
    }
    const int32_t sign = value < 0 ? 1 : 0;
    if (sign != 0) *out++ = '-';
    const std::size_t n = std::size_t(end - p);
    std::memcpy(out, p, n);
    out[n] = '\0';
    return sign + int32_t(n);
}

// Whether eight bytes, read as one little-endian word, are all ASCII
// digits: a byte below '0' sets its top bit less '0' (the lowest such byte
// borrows from nothing below it), one above '9' its top bit plus 0x46, and
// one above 127 its own.
bool eightDigits(uint64_t word) {
    constexpr uint64_t kZeros = 0x3030303030303030u, kPastNine = 0x4646464646464646u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    return (((word - kZeros) | (word + kPastNine) | word) & kHighs) == 0;
}

// The number eight digits spell (eightDigits), the first byte the highest
// digit: neighbouring digits, then pairs, then quads joined in place.
int32_t eightDigitValue(uint64_t word) {
    uint64_t d = word - 0x3030303030303030u;
    d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFu;
    d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFu;
    d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFu;
    return int32_t(d);
}

// A date field's value as YYYYMMDD (0: nothing to write over its bytes)
// and the date-part flag its bytes set (0: none).
struct DateValue {
    int32_t value = 0;
    int32_t partFlag = 0;
    bool eightDigits = false;  // its first eight bytes are digits (form 1)
};

DateValue dateOf(const unsigned char* bytes, int32_t length, char form, bool blankFirstMonthDigit) {
    DateValue r;
    if (form == '1' && length >= 8) {
        // The usual date: eight digits, each part whole.
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        if (eightDigits(word)) {
            r.value = eightDigitValue(word);
            r.eightDigits = true;
            return r;
        }
    }
    DatePart d{bytes, length};
    int32_t& value = r.value;
    // The last part found wanting names the flag.
    auto test = [&](int32_t p, int32_t q, int32_t flag) {
        if (!d.digits(p, q)) r.partFlag = flag;
    };
    switch (form) {
    case '1':
        test(7, 8, kDayFlag), test(5, 6, kMonthFlag), test(1, 4, kYearFlag);
        value = d.number(1, 8);
        break;
    case '2':
        value = d.binary();
        break;
    case '3':
        test(5, 6, kDayFlag), test(3, 4, kMonthFlag), test(1, 2, kYearFlag);
        value = d.number(1, 6);
        if (value != 0) value += 19000000;
        break;
    case '4':
        value = d.binary();
        if (value != 0) value += 19000000;
        break;
    case '5': {
        test(4, 5, kDayFlag);
        bool monthOk = d.digits(1, 2) || (blankFirstMonthDigit && d.at(1) == ' ' && d.digits(2, 2));
        if (!monthOk) r.partFlag = kMonthFlag;
        test(7, 8, kYearFlag);
        value = d.number(7, 8) * 10000 + d.number(1, 2) * 100 + d.number(4, 5) + 19000000;
        if (value == 19000000) value = 0;
        break;
    }
    case '6':
        test(4, 5, kDayFlag), test(1, 2, kMonthFlag), test(7, 10, kYearFlag);
        value = d.number(7, 10) * 10000 + d.number(1, 2) * 100 + d.number(4, 5);
        break;
    case '7':
        test(3, 4, kDayFlag), test(1, 2, kMonthFlag), test(5, 6, kYearFlag);
        value = d.number(5, 6) * 10000 + d.number(1, 2) * 100 + d.number(3, 4) + 19000000;
        if (value == 19000000) value = 0;
        break;
    case '8':
        test(3, 4, kDayFlag), test(1, 2, kMonthFlag), test(5, 8, kYearFlag);
        value = d.number(5, 8) * 10000 + d.number(1, 2) * 100 + d.number(3, 4);
        break;
    case '9':
        test(1, 2, kMonthFlag), test(3, 6, kYearFlag);
        value = d.number(3, 6) * 10000 + d.number(1, 2) * 100;
        if (value > 0) value += 1;
        break;
    case 'A':
        test(1, 2, kMonthFlag), test(3, 4, kYearFlag);
        value = d.number(3, 4) * 10000 + d.number(1, 2) * 100;
        if (value != 0) value += 19000000 + 1;
        break;
    default:
        break;
    }
    return r;
}

// The bytes a short text field's first read copies whole.
constexpr std::size_t kWords = 16;

// A mask of a word's first n bytes (none below 1, all from 8).
uint64_t firstBytes(int32_t n) {
    if (n >= 8) return ~uint64_t(0);
    return n <= 0 ? 0 : (uint64_t(1) << (8 * n)) - 1;
}

// The first 16 bytes of a short field (at most 16 bytes long) whose 16
// bytes all lie in its record buffer, as two words, and which of their
// bytes are the field's (`masks`, as firstBytes gives them).
struct ShortField {
    uint64_t words[2];
    const uint64_t (&masks)[2];
    ShortField(const unsigned char* bytes, const uint64_t (&fieldMasks)[2]) : masks(fieldMasks) {
        std::memcpy(words, bytes, sizeof words);
    }
    // Whether 16 other bytes start with the field's bytes.
    bool sameAs(const unsigned char* other) const {
        uint64_t w[2];
        std::memcpy(w, other, sizeof w);
        return (((w[0] ^ words[0]) & masks[0]) | ((w[1] ^ words[1]) & masks[1])) == 0;
    }
    // Puts the field's bytes over the first bytes of 16, the others kept.
    void overlay(char* out) const {
        uint64_t w[2];
        std::memcpy(w, out, sizeof w);
        for (int i = 0; i < 2; ++i) w[i] = (w[i] & ~masks[i]) | (words[i] & masks[i]);
        std::memcpy(out, w, sizeof w);
    }
};

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// A field read as its bytes: not a date (D), nor a binary integer (I, L),
// in either case.
bool isTextKind(char kind) {
    const char lower = char(kind | 0x20);
    return lower != 'd' && lower != 'i' && lower != 'l';
}

int32_t formWidth(char form) {
    for (const DateForm& f : kTextForms)
        if (f.form == form) return f.width;
    return 0;
}

}  // namespace

void FieldText::reset() {
    text_[0] = '\0';
    ownFlags() = ReadFlags{};
    datePartFlag_ = 0;
    fieldStatus_ = 0;
}

const FieldText::Found& FieldText::find(int32_t n) const {
    if (foundGeneration_ != layouts_.generation()) {
        found_.clear();
        direct_.assign(std::size_t(kDirect), Found{-3, -3});
        foundGeneration_ = layouts_.generation();
    }
    if (n >= 0 && n < kDirect) {
        Found& slot = direct_[std::size_t(n)];
        if (slot.any == -3) slot = search(n);
        return slot;
    }
    auto it = found_.find(n);
    if (it != found_.end()) return it->second;
    return found_.emplace(n, search(n)).first->second;
}

FieldText::Found FieldText::search(int32_t n) const {
    Found f{-1, -1};
    bool alternateOnly = false;
    const auto& rows = layouts_.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].localNumber != n) continue;
        if (f.any < 0) f.any = int32_t(i);
        if (!isAlternate(rows[i].flags)) {
            f.notAlternate = int32_t(i);
            break;
        }
        alternateOnly = true;
    }
    if (f.notAlternate < 0 && alternateOnly) f.notAlternate = -2;
    return f;
}

int32_t FieldText::VRi_FieldByLocalNum(int32_t local) const {
    int32_t n = magnitude(local);
    return n == 0 ? -1 : find(n).notAlternate;
}

int32_t FieldText::VRi_AnyFieldByLocalNum(int32_t local) const {
    int32_t n = magnitude(local);
    return n == 0 ? -1 : find(n).any;
}

int32_t FieldText::VRi_FieldByLocalNumInLayout(int32_t local, int32_t layoutNumber) const {
    int32_t n = magnitude(local);
    if (n == 0) return -1;
    const auto& rows = layouts_.rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].localNumber == n && rows[i].layoutNumber == layoutNumber) return int32_t(i);
    return -1;
}

const char* FieldText::VRi_FieldTextByLocalNum(int32_t local) {
    int32_t n = magnitude(local);
    if (n == 0) return nullptr;
    const auto& rows = layouts_.rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].localNumber == n && rows[i].flags != RecordLayouts::kFlagAlternate)
            return VRi_FldAccess(int32_t(i));
    return nullptr;
}

const char* FieldText::VRi_FieldValueByNumber(int32_t local) {
    int32_t field = VRi_FieldByLocalNum(local);
    const char* text = field >= 0 ? VRi_FldAccess(field) : nullptr;
    if (text == nullptr && fieldStatus_ == 0) fieldStatus_ = 2;
    return text;
}

// Out of line: the reads that find their slot placed stay short.
[[gnu::noinline]] FieldText::Shared* FieldText::placeSlot(int32_t local) {
    const uint32_t n = local < 0 ? 0u - uint32_t(local) : uint32_t(local);
    if (n == 0 || n >= uint32_t(kDirect)) return nullptr;
    if (n >= sharedCount_) {
        // The table moves: the field text buffer takes its pending image first.
        settle();
        // Room for every local number the field rows have, found in one pass.
        uint32_t largest = n;
        for (const LayoutField& row : layouts_.rows())
            if (row.inUse() && uint32_t(row.localNumber) > largest) largest = uint32_t(row.localNumber);
        const uint32_t grown = std::min(uint32_t(kDirect), largest + 1);
        shared_.resize(grown);
        sharedCount_ = grown;
    }
    Shared& s = shared_[n];
    if (s.placedAt != layouts_.placements()) place(s, n);
    return &s;
}

void FieldText::place(Shared& s, uint32_t n) {
    // The image and flags left behind stay what they were.
    if (lastFlags_ == &s.flags) settle();
    s.placedAt = layouts_.placements();
    s.row = find(int32_t(n)).notAlternate;
    s.bytes = nullptr;
    s.length = 0;
    s.kind = kNoRow;
    s.plainDate = false;
    if (s.row < 0) return;
    const LayoutField& row = layouts_.rows()[std::size_t(s.row)];
    s.length = row.length;
    s.bytes = layouts_.fieldAddress(s.row);
    s.wordCopy = s.bytes != nullptr && row.length <= int32_t(kWords) && layouts_.bytesFrom(s.row) >= int32_t(kWords);
    s.ends[0] = s.ends[1] = 0;
    const bool text = isTextKind(row.typeCode[0]);
    s.plainDate = s.wordCopy && row.length == 8 && upperAscii(row.typeCode[0]) == 'D' && row.typeCode[1] == '1';
    if (s.wordCopy && !text) {
        s.ends[0] = firstBytes(row.length);
        s.ends[1] = firstBytes(row.length - 8);
    } else if (s.wordCopy && row.length >= 0 && row.length < int32_t(kWords)) {
        s.ends[row.length / 8] = uint64_t(0x80) << (8 * (row.length % 8));
    }
    if (row.length < 0 || row.length > kSharedText) {
        s.kind = kLong;
        return;
    }
    s.kind = !text ? kShortOther : s.wordCopy ? kWordText : kShortText;
    if (!isShortText(s.kind)) return;
    // What VRi_FldAccess leaves for a text field besides its text, the same
    // for each of its reads while it stays in place: no date form, not a
    // blank date, datePartFlag_ untouched.
    s.flags = ReadFlags{};
    s.partFlag = 0;
    s.missing = s.bytes == nullptr;
    s.unusual = s.missing;
    s.imageLength = s.missing ? 0 : row.length + 1;
    s.textLength = 0;
}

// Out of line: the replays of present fields stay short.
[[gnu::noinline]] std::string_view FieldText::replayMissing(const Shared& s) {
    settle();
    own_ = s.flags;
    if (fieldStatus_ == 0) fieldStatus_ = 2;
    return std::string_view();
}

// Inline: most first reads are of short text fields.
inline void FieldText::readTextInto(Shared& s) {
    if (s.kind == kWordText) {
        readWordText(s);
        return;
    }
    stamp(s, s.unusual);
    const std::size_t length = std::size_t(s.length);
    if (s.missing) return;
    std::memcpy(s.image, s.bytes, length);
    s.image[length] = '\0';
    s.textLength = int32_t(strnlen(s.image, length));
}

FieldText::Shared* FieldText::readForNote(int32_t local) {
    if (Shared* held = heldShared(local)) return held;
    // The first read of a short field straight from its bytes, as
    // VRi_FldAccess would have written it into the field text buffer.
    Shared* s = placedSlot(local);
    if (s == nullptr) return nullptr;
    if (isShortText(s->kind)) {
        readTextInto(*s);
        return s;
    }
    return s->kind == kShortOther && readDecodedInto(*s) ? s : nullptr;
}

bool FieldText::readDecodedInto(Shared& s) {
    // sharedTextWithNote comes here for a placed field without looking for
    // an unusual read that holds (only a read with the mark can be one).
    if (s.recordChanges >= kUnusualRead && (s.recordChanges & ~kUnusualRead) == *recordChanges_) return true;
    if (s.bytes == nullptr) return false;
    // The row is looked up only when it is needed: most reads take the usual date's path.
    const std::size_t at = std::size_t(s.row);
    auto row = [&]() -> const LayoutField& { return layouts_.rows()[at]; };
    // A memo of this field table as it is, found here; memoFor sees to others.
    Memo* memo = at < memos_.size() && memos_[at].generation == layouts_.generation() ? &memos_[at]
                                                                                         : memoFor(s.row, row(), false);
    if (memo == nullptr) return false;
    if (s.wordCopy) {
        // The usual field: its bytes compared and copied as two words.
        const ShortField field{s.bytes, s.ends};
        if (memo->length != s.length || memo->blankFirstMonthDigit != blankFirstMonthDigit_ ||
            !field.sameAs(memo->bytes)) {
            if (!s.plainDate || !decodeEightDigits(field.words[0], *memo)) {
                settle();
                field.overlay(text_);
                decodeShared(row(), s.bytes, *memo);
            }
            memo->length = s.length;
            memo->blankFirstMonthDigit = blankFirstMonthDigit_;
            std::memcpy(memo->bytes, field.words, sizeof memo->bytes);
        }
    } else if (!memoHolds(memo, row(), s.bytes)) {
        settle();
        std::memcpy(text_, s.bytes, std::size_t(s.length));
        decodeShared(row(), s.bytes, *memo);
        keepBytes(*memo, row(), s.bytes);
    }
    takeMemo(s, *memo);
    return true;
}

void FieldText::decodeShared(const LayoutField& row, const unsigned char* bytes, Memo& memo) {
    // What VRi_FldAccess writes into the field text buffer, without its
    // failure handling: nothing here can fail.
    ownFlags() = ReadFlags{};
    text_[row.length] = '\0';
    decodeInto(row, bytes, upperAscii(row.typeCode[0]), memo);
}

inline bool FieldText::decodeEightDigits(uint64_t word, Memo& memo) {
    // decodeShared's answer for the usual date when its eight bytes are
    // digits not starting with 0: they are their own text, with no blank
    // date and no date-part flag.
    if (!eightDigits(word)) return false;
    const int32_t value = eightDigitValue(word);
    if (value < 10000000) return false;
    // The memo's text is the field text buffer's first bytes, with any
    // pending image over them, under the digits and NUL. The buffer itself
    // is left as it is: the read's own image, as long, covers those bytes
    // next. A pending image as long is taken where it is, others are settled.
    const char* under = text_;
    if (lastFlags_ != &own_) {
        const Shared& pending = pendingRead();
        if (pending.imageLength == int32_t(sizeof memo.text))
            under = pending.image;
        else
            settle();
    }
    char text[sizeof memo.text];
    std::memcpy(text, under, sizeof text);
    std::memcpy(text, &word, sizeof word);
    text[sizeof word] = '\0';
    std::memcpy(memo.text, text, sizeof text);
    memo.form = '1';
    memo.dateBlank = 0;
    memo.partFlag = 0;
    memo.numberKnown = true;
    memo.number = value;
    memo.textLength = 8;
    return true;
}

void FieldText::takeMemo(Shared& s, const Memo& memo) {
    // What VRi_FldAccess leaves when the memo holds the bytes: the memo's
    // text over the buffer's first bytes, its date form, blank flag and date-part flag.
    s.flags = ReadFlags{memo.dateBlank, memo.form};
    s.partFlag = memo.partFlag;
    s.missing = false;
    s.unusual = s.partFlag != 0;
    stamp(s, s.unusual);
    std::memcpy(s.image, memo.text, sizeof memo.text);
    s.imageLength = int32_t(sizeof memo.text);
    s.textLength = memo.textLength;
    s.numberKnown = memo.numberKnown;
    s.number = memo.number;
}

void FieldText::readOtherInto(Shared& s) {
    const LayoutField& row = layouts_.rows()[std::size_t(s.row)];
    // Read now, with the date-part flag this read sets kept apart.
    const int32_t before = datePartFlag_;
    datePartFlag_ = 0;
    const char* text = nullptr;
    try {
        text = accessAt(s.row, s.bytes);
    } catch (...) {
        if (datePartFlag_ == 0) datePartFlag_ = before;
        throw;
    }
    s.partFlag = datePartFlag_;
    if (datePartFlag_ == 0) datePartFlag_ = before;
    s.missing = text == nullptr;
    s.unusual = s.missing || s.partFlag != 0;
    stamp(s, s.unusual);
    s.flags = own_;
    if (s.missing) {
        s.textLength = 0;
        return;
    }
    // The buffer's bytes this read wrote: the field's bytes and NUL, the
    // decimal form written over them, and for a short date or binary field
    // the whole text of its memo.
    const std::size_t length = std::strlen(text_);
    std::size_t written = std::max(std::size_t(row.length), length) + 1;
    if (row.length <= kMemoBytes) written = std::max(written, sizeof(Memo::text));
    s.imageLength = int32_t(written);
    std::memcpy(s.image, text_, written);
    s.textLength = int32_t(std::min(length, std::size_t(kSharedText)));
}

std::string_view FieldText::readUnshared(int32_t field) {
    // As VRi_FieldValueByNumber for the row it finds.
    const char* text = field >= 0 ? VRi_FldAccess(field) : nullptr;
    if (text == nullptr) {
        if (fieldStatus_ == 0) fieldStatus_ = 2;
        return std::string_view();
    }
    return std::string_view(text, strnlen(text, std::size_t(kSharedText)));
}

std::string_view FieldText::readSharedText(int32_t local, bool& stable) {
    if (Shared* held = heldShared(local)) {
        stable = true;
        return replayText(*held);
    }
    Shared* s = placedSlot(local);
    if (s != nullptr && isShortText(s->kind)) {
        readTextInto(*s);
    } else if (s != nullptr && s->kind == kShortOther) {
        if (!readDecodedInto(*s)) readOtherInto(*s);
    } else {
        // No row, a field too long to share, or a local number beyond the
        // table: only a text in the field text buffer changes with the next read.
        const std::string_view text = readUnshared(s != nullptr ? s->row : VRi_FieldByLocalNum(local));
        stable = text.data() != text_;
        return text;
    }
    stable = true;
    return replayText(*s);
}

const char* FieldText::VRi_SharedFieldValue(int32_t local) {
    bool stable = false;
    // A shared read's view starts its image, an unshared one the field
    // text buffer; a missing field's view has no data.
    return sharedText(local, stable).data();
}

int32_t FieldText::readSharedNumber(int32_t local) {
    bool stable = false;
    const std::string_view text = sharedText(local, stable);
    Shared* s = !stable ? nullptr : heldShared(local);
    if (s == nullptr || s->missing) return leadingInteger(text);
    if (!s->numberKnown) {
        s->number = leadingInteger(text);
        s->numberKnown = true;
    }
    return s->number;
}

int32_t FieldText::sharedLocalOfRow(int32_t field) {
    if (!layouts_.validHandle(field)) return 0;
    const int32_t local = layouts_.rows()[std::size_t(field)].localNumber;
    if (local <= 0) return 0;
    // The row a local number's placed slot holds is VRi_FieldByLocalNum's.
    const Shared* s = placedSlot(local);
    const int32_t found = s != nullptr ? s->row : VRi_FieldByLocalNum(local);
    return found == field ? local : 0;
}

std::string_view FieldText::sharedTextOfRow(int32_t field, bool& stable) {
    if (const int32_t local = sharedLocalOfRow(field); local != 0) return sharedText(local, stable);
    const std::string_view text = readUnshared(field);
    stable = text.data() != text_;
    return text;
}

const char* FieldText::VRi_FldAccess(int32_t field) {
    return accessAt(field, layouts_.validHandle(field) ? layouts_.fieldAddress(field) : nullptr);
}

const char* FieldText::accessAt(int32_t field, const unsigned char* bytes) {
    settle();
    return guarded(errors_, 475, "VRi_FldAccess", [&]() -> const char* {
        ReadFlags& flags = ownFlags();
        flags = ReadFlags{};
        if (bytes == nullptr) return nullptr;
        const LayoutField& row = layouts_.rows()[std::size_t(field)];
        int32_t length = row.length < kMaxText ? row.length : kMaxText;
        std::memcpy(text_, bytes, std::size_t(length));
        text_[length] = '\0';
        const char kind = upperAscii(row.typeCode[0]);
        if (kind != 'D' && kind != 'I' && kind != 'L') return text_;
        Memo* memo = memoFor(field, row);
        if (memoHolds(memo, row, bytes)) {
            std::memcpy(text_, memo->text, sizeof memo->text);
            if (kind == 'D') flags.form = memo->form;
            flags.dateBlank = memo->dateBlank;
            if (memo->partFlag != 0) datePartFlag_ = memo->partFlag;
            return text_;
        }
        // A longer field keeps no memo: what the read works out goes nowhere.
        Memo scratch;
        Memo& into = memo != nullptr ? *memo : scratch;
        decodeInto(row, bytes, kind, into);
        if (memo != nullptr) keepBytes(*memo, row, bytes);
        if (into.partFlag != 0) datePartFlag_ = into.partFlag;
        return text_;
    });
}

void FieldText::decodeInto(const LayoutField& row, const unsigned char* bytes, char kind, Memo& into) {
    int32_t partFlag = 0;
    int32_t value = 0;
    int32_t textLength = -1;  // -1: the field's bytes, up to a NUL among them
    if (kind == 'D') {
        const char form = row.typeCode[1];
        own_.form = form;
        const DateValue date = dateOf(bytes, row.length, form, blankFirstMonthDigit_);
        // A date that starts with a digit is no blank date.
        const int32_t width = date.eightDigits ? 0 : formWidth(form);
        if (width > 0) own_.dateBlank = VRi_DateFieldBlank(text_, width, form);
        partFlag = date.partFlag;
        value = date.value;
        // Eight digits not starting with 0 are their own decimal form.
        if (date.eightDigits && row.length == 8 && value >= 10000000)
            textLength = 8;
        else if (value != 0)
            textLength = writeDecimal(text_, value);
    } else {
        value = DatePart{bytes, row.length}.binary();
        textLength = writeDecimal(text_, value);
    }
    into.form = own_.form;
    into.dateBlank = own_.dateBlank;
    into.partFlag = partFlag;
    // A decimal form's leading integer is its value.
    into.numberKnown = textLength >= 0;
    into.number = value;
    into.textLength = textLength >= 0 ? textLength : int32_t(strnlen(text_, std::size_t(row.length)));
    std::memcpy(into.text, text_, sizeof into.text);
}

FieldText::Memo* FieldText::memoFor(int32_t field, const LayoutField& row, bool grow) {
    // Only short fields: their texts (the bytes, or at most 11 characters of
    // a number) fit the memo with their NUL.
    if (row.length < 0 || row.length > kMemoBytes) return nullptr;
    const uint64_t generation = layouts_.generation();
    if (grow && std::size_t(field) >= memos_.size()) memos_.resize(layouts_.rows().size());
    if (std::size_t(field) >= memos_.size()) return nullptr;
    Memo& memo = memos_[std::size_t(field)];
    if (memo.generation != generation) {
        memo = Memo{};
        memo.generation = generation;
    }
    return &memo;
}

int32_t FieldText::VRi_DateFieldBlank(const char* text, int32_t width, char form) {
    for (int32_t i = 0; i < width && text[i] != '\0'; ++i) {
        char c = text[i];
        if (c == ' ') continue;
        bool separator = (form == '5' || form == '6') && (i == 2 || i == 5) && (c == '/' || c == '-');
        if (!separator) return 0;
    }
    return 1;
}

const char* FieldText::VRi_SetFieldStatus(const char* text, int32_t length) {
    if (fieldStatus_ != 0) return text;
    if (text == nullptr) {
        fieldStatus_ = 2;
        return text;
    }
    for (int32_t i = 0; i < length && text[i] != '\0'; ++i)
        if (text[i] != ' ') return text;
    fieldStatus_ = 1;
    return text;
}

}  // namespace vetra
