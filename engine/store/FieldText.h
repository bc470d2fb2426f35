// Field access: local numbers to field handles, and a field's bytes in its
// bound record to its text form (characters, the decimal form of a binary
// integer, or a date in any of the ten stored date forms as YYYYMMDD). A read
// also leaves behind the last date form, the date blank flag and the
// date-part flag for the date built-ins.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "EngineErrors.h"
#include "logic/TextNumber.h"
#include "RecordLayouts.h"

namespace vetra {

class FieldText {
public:
    static constexpr int32_t kTextSize = 1000;

    FieldText(EngineErrors& errors, RecordLayouts& layouts) : errors_(errors), layouts_(layouts) {}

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
    std::string_view sharedText(int32_t local, bool& stable) { return sharedTextOfRow(VRi_FieldByLocalNum(local), stable); }
    // The same for the row VRi_FieldByLocalNum found, while the field table
    // is of the same generation.
    std::string_view sharedTextOfRow(int32_t field, bool& stable) {
        if (const Shared* s = freshShared(field)) {
            replay(*s);
            stable = true;
            if (s->missing) return std::string_view();
            pendingShared_ = field;
            return std::string_view(s->image, std::size_t(s->textLength));
        }
        return readSharedText(field, stable);
    }
    // The row of a compiled field argument's local number: kept with the
    // argument (row, rowGeneration) and found again once the field table
    // changes (layouts are bound and freed after the logic loads).
    int32_t rowOf(int32_t local, int32_t& row, uint64_t& rowGeneration) const {
        if (rowGeneration != layouts_.generation()) {
            row = VRi_FieldByLocalNum(local);
            rowGeneration = layouts_.generation();
        }
        return row;
    }
    std::string_view sharedTextOf(int32_t local, int32_t& row, uint64_t& rowGeneration, bool& stable) {
        return sharedTextOfRow(rowOf(local, row, rowGeneration), stable);
    }
    // leadingInteger of sharedTextOfRow's text, leaving the same behind: the
    // date built-ins read a date field's YYYYMMDD this way, worked out once
    // per shared read.
    int32_t sharedNumberOfRow(int32_t field) {
        if (const Shared* s = freshShared(field); s != nullptr && s->numberKnown) {
            // What sharedTextOfRow leaves for a shared read that is not missing.
            replay(*s);
            pendingShared_ = field;
            return s->number;
        }
        return readSharedNumber(field);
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

    char lastDateForm() const { return lastDateForm_; }
    int32_t dateBlank() const { return dateBlank_; }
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
    void readDate(const unsigned char* bytes, int32_t length, char form);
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
        int32_t dateBlank = 0;
        int32_t partFlag = 0;  // the date-part flag the read set; 0 none
        unsigned char bytes[kMemoBytes] = {};
        char text[kMemoBytes + 12] = {};
    };
    Memo* memoFor(int32_t field, const LayoutField& row);
    // Whether a memo holds the text of these field bytes.
    bool memoHolds(const Memo* memo, const LayoutField& row, const unsigned char* bytes) const {
        return memo != nullptr && memo->length == row.length && memo->blankFirstMonthDigit == blankFirstMonthDigit_ &&
               std::memcmp(memo->bytes, bytes, std::size_t(row.length)) == 0;
    }
    // VRi_FldAccess for a field whose address is known (nullptr: none).
    const char* accessAt(int32_t field, const unsigned char* bytes);
    std::vector<Memo> memos_;

    // One field's shared read: what VRi_FldAccess answered and left behind
    // (the field text buffer's first imageLength bytes and the flags), with
    // what it depends on.
    struct Shared {
        uint64_t recordChanges = ~uint64_t(0);
        bool missing = false;  // VRi_FldAccess answered nullptr
        char form = ' ';
        int32_t dateBlank = 0;
        int32_t partFlag = 0;
        int32_t imageLength = 0;
        int32_t textLength = 0;  // of the text in the image, cut to kSharedText
        bool numberKnown = false;  // number holds the text's leading integer
        int32_t number = 0;
        char image[kSharedText + 13] = {};
    };
    // The shared read of a field row while it holds (no record byte, field
    // table or blank-month mode changed since); nullptr when there is none.
    Shared* freshShared(int32_t field) {
        if (std::size_t(field) >= shared_.size()) return nullptr;  // a negative row too
        // A new field table or blank-month mode counts as a record change too.
        Shared& s = shared_[std::size_t(field)];
        return s.recordChanges == layouts_.recordChanges() ? &s : nullptr;
    }
    // A first shared read of a text field (no date or number form): its
    // bytes go straight into the shared image, as VRi_FldAccess would have
    // written them into the field text buffer.
    const char* readTextShared(int32_t field, const LayoutField& row, Shared& s);
    // A first shared read of a short date or number field whose bytes its
    // memo holds: the memo's text goes straight into the shared image.
    const char* readMemoShared(int32_t field, const Memo& memo, char kind, Shared& s);
    // VRi_SharedFieldValue for the field row it finds.
    const char* sharedRead(int32_t field);
    // The same when the row has no shared read that holds: the field is read now.
    const char* readShared(int32_t field);
    // sharedTextOfRow when the row has no shared read that holds.
    std::string_view readSharedText(int32_t field, bool& stable);
    // sharedNumberOfRow when the row has no shared read with its number.
    int32_t readSharedNumber(int32_t field);
    // Marks a shared read as made at the current count of record changes.
    void stamp(Shared& s) const { s.recordChanges = layouts_.recordChanges(); }
    // What a shared read leaves behind, as VRi_FldAccess left it.
    void replay(const Shared& s) {
        dateBlank_ = s.dateBlank;
        lastDateForm_ = s.form;
        if (s.partFlag != 0) datePartFlag_ = s.partFlag;
        if (s.missing && fieldStatus_ == 0) fieldStatus_ = 2;
    }
    // The field text buffer holds the image of shared read pendingShared_
    // (-1 none), copied there only when the buffer itself is used.
    void settle() {
        if (pendingShared_ < 0) return;
        const Shared& s = shared_[std::size_t(pendingShared_)];
        std::memcpy(text_, s.image, std::size_t(s.imageLength));
        pendingShared_ = -1;
    }
    std::vector<Shared> shared_;  // by field row
    int32_t pendingShared_ = -1;

    EngineErrors& errors_;
    RecordLayouts& layouts_;
    char text_[kTextSize] = {};
    char lastDateForm_ = ' ';
    int32_t dateBlank_ = 0;
    int32_t datePartFlag_ = 0;
    int32_t fieldStatus_ = 0;
    bool blankFirstMonthDigit_ = false;
};

}  // namespace vetra
