// Field access: local numbers to field handles, and a field's bytes in its
// bound record to its text form (characters, the decimal form of a binary
// integer, or a date in any of the ten stored date forms as YYYYMMDD). A read
// also leaves behind the last date form, the date blank flag and the
// date-part flag for the date built-ins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "EngineErrors.h"
#include "logic/TextNumber.h"
#include "RecordLayouts.h"

namespace vetra {

class FieldText {
public:
    static constexpr int32_t kTextSize = 1000;

    FieldText(EngineErrors& errors, RecordLayouts& layouts)
        : recordChanges_(&layouts.recordChangeCount()), placements_(&layouts.placementCount()), errors_(errors),
          layouts_(layouts) {
        // Room for every slot at once, so that the table never moves: a
        // call may hold one field's shared text while reading another.
        shared_.reserve(std::size_t(kDirect));
    }

    void reset();

    int32_t VRi_FieldByLocalNum(int32_t local) const;
    int32_t VRi_AnyFieldByLocalNum(int32_t local) const;
    int32_t VRi_FieldByLocalNumInLayout(int32_t local, int32_t layoutNumber) const;
    // The field text of the first row with that number not of an alternate
    // layout; nullptr when there is none.
    const char* VRi_FieldTextByLocalNum(int32_t local);
    // The text of the field with that local number (its sign ignored, not of
    // an alternate layout); nullptr when there is none, which marks the
    // field status missing (2) when it is still 0.
    const char* VRi_FieldValueByNumber(int32_t local);
    // The same answer, leaving the same flags and field text behind, but a
    // field of at most kSharedText characters is read once while no record
    // byte, field table or blank-month mode changes: the edits of a run that
    // name the same field share one read. The answer stays valid until the
    // next read of a field.
    const char* VRi_SharedFieldValue(int32_t local);
    static constexpr int32_t kSharedText = 79;
    // VRi_SharedFieldValue's text cut to kSharedText characters, with its
    // length; a shared read is answered here without a call. `stable` tells
    // whether the text stays until the field table or a record changes (a
    // shared read) or only until the next field read (the field text buffer).
    std::string_view sharedText(int32_t local, bool& stable) {
        if (Shared* s = freshShared(local)) {
            stable = true;
            return replayUsual(*s);
        }
        return readSharedText(local, stable);
    }
    // sharedText for a read that holds and is usual only: a replay, which
    // reads nothing and cannot fail. A text with no data (nullptr), having
    // done nothing, for any other read.
    std::string_view freshSharedText(int32_t local) {
        if (Shared* s = freshShared(local)) return replayUsual(*s);
        return {};
    }
    // leadingInteger of sharedText's text, leaving the same behind: the date
    // built-ins read a date field's YYYYMMDD this way, worked out once per
    // shared read.
    int32_t sharedNumber(int32_t local) {
        if (Shared* s = freshShared(local); s != nullptr && s->numberKnown) {
            replayUsual(*s);
            return s->number;
        }
        return readSharedNumber(local);
    }
    // What a caller works out from a shared read's number and flags alone
    // (with one value of its own, `key`), kept beside the read: it holds
    // while `read` is the read's stamp, so a new read forgets it.
    struct KeptAnswer {
        uint64_t read = ~uint64_t(0);
        int32_t key = 0;
        int32_t code = 0;
        int32_t result = 0;
    };
    // sharedNumber, with the answer kept beside a read that leaves nothing
    // unusual behind (no date-part flag, not missing) and the stamp that
    // read has; `kept` nullptr for any other read.
    int32_t sharedNumber(int32_t local, KeptAnswer*& kept, uint64_t& read) {
        if (Shared* s = freshShared(local); s != nullptr && s->numberKnown) {
            replayUsual(*s);
            kept = &s->kept;
            read = s->recordChanges;
            return s->number;
        }
        kept = nullptr;
        return readSharedNumber(local);
    }
    // sharedText for the field row VRi_FieldByLocalNum gives (a row of no
    // local number, or not the one its local number finds, is read afresh).
    std::string_view sharedTextOfRow(int32_t field, bool& stable);
    // The local number whose sharedText sharedTextOfRow gives for a row;
    // 0 when it reads the row afresh. Holds while the field table keeps its
    // generation.
    int32_t sharedLocalOfRow(int32_t field);
    // sharedText for a shared read only, with a byte kept beside the read
    // (-1 after each new read) in which a caller keeps what it worked out
    // from the text. False, having read nothing, for a field whose first
    // read in the run is not a short field's read straight from its bytes
    // (the caller reads it the usual way then).
    bool sharedTextWithNote(int32_t local, std::string_view& text, int8_t*& note) {
        Shared* s = nullptr;
        if (const uint32_t n = uint32_t(local); n < sharedCount_) {
            s = &shared_[n];
            if (s->recordChanges == *recordChanges_) {
                text = replayUsual(*s);
                note = &s->note;
                return true;
            }
            // Most first reads are of text fields read a word at a time:
            // here, without a call; a placed date or binary field's, with one call.
            const bool placed = s->placedAt == *placements_;
            if (placed && s->kind == kWordText) {
                readWordText(*s);
            } else if (placed && s->kind == kShortOther) {
                if (!readDecodedInto(*s)) return false;
            } else {
                s = readForNote(local);
            }
        } else {
            s = readForNote(local);
        }
        if (s == nullptr) return false;
        text = replayText(*s);
        note = &s->note;
        return true;
    }
    // The field's text form in the field text buffer; nullptr for a handle
    // beyond the field table or a field not bound to a record.
    const char* VRi_FldAccess(int32_t field);
    const char* VRi_SetFieldStatus(const char* text, int32_t length);
    static int32_t VRi_DateFieldBlank(const char* text, int32_t width, char form);

    // The field text itself: strcpy, strcat and fmtstr write here when their
    // destination is a field reference (the record does not change).
    uint64_t fieldTableGeneration() const { return layouts_.generation(); }

    char* textBuffer() {
        settle();
        return text_;
    }

    char lastDateForm() const { return lastFlags_->form; }
    int32_t dateBlank() const { return lastFlags_->dateBlank; }
    int32_t datePartFlag() const { return datePartFlag_; }
    void clearDatePartFlag() { datePartFlag_ = 0; }
    int32_t fieldStatus() const { return fieldStatus_; }
    void clearFieldStatus() { fieldStatus_ = 0; }
    bool blankFirstMonthDigit() const { return blankFirstMonthDigit_; }
    void setBlankFirstMonthDigit(bool on) {
        // Date texts read in the other mode are read anew.
        if (on != blankFirstMonthDigit_) layouts_.noteRecordChange();
        blankFirstMonthDigit_ = on;
    }

private:
    // The date form and date blank flag a read leaves behind.
    struct ReadFlags {
        int32_t dateBlank = 0;
        char form = ' ';
    };

    // Rows by local number, found once per generation of the field table:
    // edits name the same fields record after record.
    struct Found {
        int32_t notAlternate;  // VRi_FieldByLocalNum's answer
        int32_t any;           // VRi_AnyFieldByLocalNum's answer
    };
    const Found& find(int32_t n) const;
    Found search(int32_t n) const;
    // Local numbers below kDirect are found in a table, others in a map.
    static constexpr int32_t kDirect = 1 << 14;
    mutable std::vector<Found> direct_;  // {-3, -3}: not searched yet
    mutable std::unordered_map<int32_t, Found> found_;
    mutable uint64_t foundGeneration_ = ~uint64_t(0);

    // The text form of each short date or binary field as last worked out,
    // beside the bytes it came from: a field read again with the same bytes
    // (the next edit naming it, or the next record with the same value)
    // takes it from here instead of decoding again.
    static constexpr int32_t kMemoBytes = 16;
    struct Memo {
        uint64_t generation = ~uint64_t(0);
        int32_t length = -1;
        bool blankFirstMonthDigit = false;
        char form = ' ';
        bool numberKnown = false;  // number holds the text's leading integer
        int32_t dateBlank = 0;
        int32_t partFlag = 0;  // the date-part flag the read set; 0 none
        int32_t textLength = 0;
        int32_t number = 0;
        unsigned char bytes[kMemoBytes] = {};
        char text[kMemoBytes + 12] = {};
    };
    // The memo of a short field row (nullptr for a longer one); `grow`
    // false: nullptr as well when the memo table has no room for the row
    // yet, so that nothing is allocated.
    Memo* memoFor(int32_t field, const LayoutField& row, bool grow = true);
    // Whether a memo holds the text of these field bytes.
    bool memoHolds(const Memo* memo, const LayoutField& row, const unsigned char* bytes) const {
        return memo != nullptr && memo->length == row.length && memo->blankFirstMonthDigit == blankFirstMonthDigit_ &&
               std::memcmp(memo->bytes, bytes, std::size_t(row.length)) == 0;
    }
    // VRi_FldAccess for a field whose address is known (nullptr: none).
    const char* accessAt(int32_t field, const unsigned char* bytes);
    // What VRi_FldAccess works out for a date or binary field (kind D, I or
    // L) whose memo does not hold its bytes, the field text buffer holding
    // the field's bytes and NUL: the text written over them, the date form
    // and blank flag set, and `into` given the text, flags and number (the
    // date-part flag left to the caller). Throws nothing.
    void decodeInto(const LayoutField& row, const unsigned char* bytes, char kind, Memo& into);
    // Marks a memo as holding these bytes of the row.
    void keepBytes(Memo& memo, const LayoutField& row, const unsigned char* bytes) const {
        memo.length = row.length;
        memo.blankFirstMonthDigit = blankFirstMonthDigit_;
        std::memcpy(memo.bytes, bytes, std::size_t(row.length));
    }
    std::vector<Memo> memos_;

    // One field's shared read, by local number: what VRi_FldAccess
    // answered and left behind (the field text buffer's first imageLength
    // bytes and the flags), and the field's place, found once while no
    // record buffer moves and no field row changes (RecordSlots::placements).
    struct alignas(64) Shared {  // aligned: 256 bytes in all (see below)
        ReadFlags flags;  // first: a replay points at the slot itself
        uint64_t recordChanges = ~uint64_t(0);  // the read holds while the count stays
        int32_t textLength = 0;                 // of the text in the image, cut to kSharedText
        bool unusual = false;  // missing, or a date-part flag to leave behind
        bool missing = false;  // VRi_FldAccess answered nullptr
        bool numberKnown = false;  // number holds the text's leading integer
        int32_t partFlag = 0;
        int32_t number = 0;
        int32_t imageLength = 0;
        int8_t note = -1;  // sharedTextWithNote's byte
        // The place: the row VRi_FieldByLocalNum gives, its kind and length
        // and its first byte (nullptr: not wholly in a bound record).
        char kind = 0;
        int32_t row = -1;
        int32_t length = 0;
        bool wordCopy = false;  // the field is short and its first 16 bytes lie in the record buffer
        bool plainDate = false;  // with wordCopy, a date of form 1 eight bytes long
        // With wordCopy, of the first 16 bytes as two words: for a text
        // field, the top bit of the byte just past the field (none for 16
        // bytes); for a date or binary field, the field's own bytes.
        uint64_t ends[2] = {0, 0};
        uint64_t placedAt = ~uint64_t(0);
        const unsigned char* bytes = nullptr;
        char image[kSharedText + 13] = {};
        KeptAnswer kept;  // sharedNumber's, for a read not unusual
    };
    // A power-of-two size, so that finding a slot is a shift: 208 bytes took
    // three instructions for each of the ~130 slot lookups of a record.
    static_assert((sizeof(Shared) & (sizeof(Shared) - 1)) == 0, "slot size a power of two");
    // A short text field is kWordText when its first 16 bytes lie in the
    // record buffer, kShortText otherwise.
    enum Kind : char { kNoRow = 0, kLong, kShortText, kWordText, kShortOther };
    static bool isShortText(char kind) { return kind == kShortText || kind == kWordText; }
    // A read that leaves nothing unusual behind is stamped with the count of
    // record changes itself, an unusual one (missing, or a date-part flag)
    // with this bit added: a replay that finds the plain count has only the
    // flags to point at.
    static constexpr uint64_t kUnusualRead = uint64_t(1) << 63;
    // The shared read of a local number above 0 while it holds (no record
    // byte, field table or blank-month mode changed since) and is not
    // unusual; nullptr otherwise. A new field table or blank-month mode
    // counts as a record change. One comparison: the first reads see to
    // the others (heldShared).
    Shared* freshShared(int32_t local) {
        const uint32_t n = uint32_t(local);
        if (n >= sharedCount_) return nullptr;
        Shared& s = shared_[n];
        return s.recordChanges == *recordChanges_ ? &s : nullptr;
    }
    // The shared read of a local number (its sign ignored) while it holds,
    // unusual or not; nullptr when there is none.
    Shared* heldShared(int32_t local) {
        const uint32_t n = local < 0 ? 0u - uint32_t(local) : uint32_t(local);
        if (n >= sharedCount_) return nullptr;
        Shared& s = shared_[n];
        return (s.recordChanges & ~kUnusualRead) == *recordChanges_ ? &s : nullptr;
    }
    // What a read that is not unusual leaves behind, as VRi_FldAccess left it, and its text.
    std::string_view replayUsual(Shared& s) {
        // The field text buffer takes the image only when it is itself used.
        lastFlags_ = &s.flags;
        return std::string_view(s.image, std::size_t(s.textLength));
    }
    // replayUsual for any read.
    std::string_view replayText(Shared& s) {
        if (s.unusual) {
            if (s.partFlag != 0) datePartFlag_ = s.partFlag;
            if (s.missing) return replayMissing(s);
        }
        return replayUsual(s);
    }
    // replayText for a missing field: no image, so the field text buffer
    // keeps what it holds and the flags are left as a copy.
    std::string_view replayMissing(const Shared& s);
    // The slot of a local number with its place found; nullptr for a local
    // number beyond the table's reach.
    Shared* placedSlot(int32_t local) {
        const uint32_t n = local < 0 ? 0u - uint32_t(local) : uint32_t(local);
        if (n != 0 && n < sharedCount_ && shared_[n].placedAt == *placements_) return &shared_[n];
        return placeSlot(local);
    }
    Shared* placeSlot(int32_t local);
    void place(Shared& s, uint32_t n);
    // The slot whose read sharedTextWithNote replays, read first (straight
    // from the field's bytes) unless its read holds; nullptr, having read
    // nothing, for a field that takes the general path (no row, a long
    // field, not wholly in a bound record, a date or binary field before its
    // memo has room).
    Shared* readForNote(int32_t local);
    // A short text field's first read (no date or number form).
    void readTextInto(Shared& s);
    // readTextInto for a kWordText field: a fixed copy of the record's
    // bytes (the image past the NUL is never used), its end found a word at
    // a time.
    void readWordText(Shared& s) {
        // Only the text changes from read to read (place set the rest).
        stamp(s, false);
        uint64_t words[2];
        std::memcpy(words, s.bytes, sizeof words);
        std::memcpy(s.image, words, sizeof words);
        s.image[s.length] = '\0';
        s.textLength = firstZeroOrEnd(words, s.ends);
    }
    // The position of the first NUL among 16 bytes, or of the first byte
    // whose top bit `ends` flags, whichever comes first (16: neither). Each
    // word's lowest flagged byte is its first NUL (bytes are read little-end
    // first): a borrow flags bytes only above a NUL.
    static int32_t firstZeroOrEnd(const uint64_t (&words)[2], const uint64_t (&ends)[2]) {
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "bytes read as little-endian words");
        constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
        const uint64_t first = ((words[0] - kOnes) & ~words[0] & kHighs) | ends[0];
        if (first != 0) return __builtin_ctzll(first) / 8;
        const uint64_t second = ((words[1] - kOnes) & ~words[1] & kHighs) | ends[1];
        return second != 0 ? 8 + __builtin_ctzll(second) / 8 : 16;
    }
    // A short date or binary field's first read, its text from its memo or
    // decoded from its bytes; false, having read nothing, for a field not
    // wholly in a bound record or whose memo has no room yet. A read that
    // holds (an unusual one) is kept as it is. Throws nothing.
    bool readDecodedInto(Shared& s);
    // decodeInto for a shared read, the field text buffer (settled) holding
    // the field's bytes.
    void decodeShared(const LayoutField& row, const unsigned char* bytes, Memo& memo);
    // What decodeShared leaves in the memo for a plainDate slot whose first
    // word is its bytes, when they are eight digits not starting with 0,
    // the read's own image to be left pending next (its replay follows);
    // false, having changed nothing, for others.
    [[gnu::always_inline]] bool decodeEightDigits(uint64_t word, Memo& memo);
    // The shared image, flags and number of a memo that holds the field's bytes.
    void takeMemo(Shared& s, const Memo& memo);
    // A first read of a short date or number field through VRi_FldAccess.
    void readOtherInto(Shared& s);
    // sharedText when the local number has no shared read that holds.
    std::string_view readSharedText(int32_t local, bool& stable);
    // sharedNumber when the local number has no shared read with its number.
    int32_t readSharedNumber(int32_t local);
    // A field read as VRi_FieldValueByNumber reads the row, cut as sharedText cuts.
    std::string_view readUnshared(int32_t field);
    // Marks a shared read as made at the current count of record changes.
    void stamp(Shared& s, bool unusual) const {
        s.recordChanges = *recordChanges_ | (unusual ? kUnusualRead : 0);
        s.note = -1;
        s.numberKnown = false;
    }
    // The field text buffer holds the image of the shared read whose flags
    // are left behind (lastFlags_ not own_), copied there only when the
    // buffer itself is used; the flags are then copied to own_.
    void settle() {
        if (lastFlags_ == &own_) return;
        const Shared& pending = pendingRead();
        std::memcpy(text_, pending.image, std::size_t(pending.imageLength));
        own_ = pending.flags;
        lastFlags_ = &own_;
    }
    // The shared read whose image is pending (lastFlags_ not own_).
    const Shared& pendingRead() const {
        static_assert(std::is_standard_layout_v<Shared> && offsetof(Shared, flags) == 0, "flags first");
        return *reinterpret_cast<const Shared*>(lastFlags_);
    }
    // Local numbers below kDirect have shared reads, in a table as long as
    // the largest local number a row has asked for (its room reserved: it
    // grows in place).
    std::vector<Shared> shared_;
    uint32_t sharedCount_ = 0;
    const uint64_t* recordChanges_;
    const uint64_t* placements_;

    EngineErrors& errors_;
    RecordLayouts& layouts_;
    char text_[kTextSize] = {};
    // The flags the last read left: own_ after a general read, a shared
    // read's own after its replay (no copy for each replay), which also
    // marks its image as not yet in the field text buffer (settle).
    ReadFlags own_;
    const ReadFlags* lastFlags_ = &own_;
    // The general read's flags, now the ones left behind.
    ReadFlags& ownFlags() {
        lastFlags_ = &own_;
        return own_;
    }
    int32_t datePartFlag_ = 0;
    int32_t fieldStatus_ = 0;
    bool blankFirstMonthDigit_ = false;
};

}  // namespace vetra
