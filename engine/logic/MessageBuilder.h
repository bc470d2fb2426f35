// Builds a message text (VRi_GetMessage): a template (a numbered message of
// _RE_ERMS.DBF, the last-engine-error message, or the caller's text) with
// its %-place-holders filled from a message record: %C column, %D date
// check, %E edit name, %F %L %S %N field names, %K errors outside an edit,
// %V value, %W underscores as wide as the field. A message of the table is
// read once, with its place-holders found, and a text is built in one pass
// in a room of the builder's own. A table message also keeps a frame with
// the names of the fields its record names written in: while those stay,
// a text is the frame with the values filled in.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "RunState.h"
#include "ShortCopy.h"
#include "store/EngineErrors.h"
#include "store/FieldText.h"
#include "store/RecordLayouts.h"
#include "store/TableLookups.h"

namespace vetra {

class MessageBuilder {
public:
    static constexpr int32_t kModeCallerText = -1;
    static constexpr int32_t kModeShort = 1;  // at most 72 characters
    static constexpr int32_t kModeTable = 2;
    static constexpr std::size_t kMaxBuilt = 511;

    MessageBuilder(EngineErrors& errors, RecordLayouts& layouts, FieldText& fieldText,
                   TableLookups& lookups, RunState& run, const int32_t& messageOverride)
        : errors_(errors), layouts_(layouts), fieldText_(fieldText), lookups_(lookups), run_(run),
          override_(messageOverride) {}

    // The record takes the object's date check and, when the message-number
    // override is not 0, its number. `text` holds the caller's template in
    // mode -1 and receives the result, cut to `limit` characters (a number
    // missing from the message table gives the not-found text uncut); after
    // a failure it is left as it was.
    int32_t VRi_GetMessage(MessageRecord& record, int32_t mode, std::string& text, int32_t limit);
    std::string VRi_GetMessage(MessageRecord& record, int32_t mode, int32_t limit) {
        std::string text;
        VRi_GetMessage(record, mode, text, limit);
        return text;
    }
    // The same text, built in the builder's own room: valid until the next
    // text is built. `callerTemplate` is the template of mode -1.
    std::string_view buildText(MessageRecord& record, int32_t mode, int32_t limit,
                               std::string_view callerTemplate = std::string_view());

    // buildText's text in table mode written at `to`, which has room for
    // kMaxBuilt + kMoveSize characters, when the message's frame holds and
    // is filled the quick way; answers its length, or kNotQuick having
    // written nothing. The record takes the date check and override either way.
    static constexpr std::size_t kNotQuick = ~std::size_t(0);
    // quickText writes its text in moves of this many bytes: up to one
    // move less one past the text's end.
    static constexpr std::size_t kMoveSize = 16;
    std::size_t quickText(MessageRecord& record, int32_t limit, char* to);

private:
    // The text being built: its room grows to the longest text built and
    // serves every later one.
    class Built {
    public:
        Built() : room_(1024), capacity_(room_.size()) { static_assert(kMaxBuilt + kMoveSize <= 1024); }
        std::size_t size() const { return size_; }
        const char* data() const { return room_.data(); }
        // The room itself, for a text written straight into it; it holds
        // kMaxBuilt + kMoveSize characters and more.
        char* room() { return room_.data(); }
        void setSize(std::size_t n) { size_ = n; }
        char at(std::size_t i) const { return room_[i]; }
        std::string_view view() const { return std::string_view(room_.data(), size_); }
        void clear() { size_ = 0; }
        void append(const char* text, std::size_t n) {
            if (n > capacity_ - size_) grow(size_ + n);
            copyShort(room_.data() + size_, text, n);
            size_ += n;
        }
        void append(std::string_view text) { append(text.data(), text.size()); }
        void push(char c) { append(&c, 1); }
        // Cuts to n characters, or pads to n with `fill`.
        void resize(std::size_t n, char fill = ' ') {
            if (n > size_) {
                if (n > capacity_) grow(n);
                std::memset(room_.data() + size_, fill, n - size_);
            }
            size_ = n;
        }

    private:
        void grow(std::size_t needed) {
            room_.resize(2 * needed);
            capacity_ = room_.size();
        }
        std::vector<char> room_;
        std::size_t capacity_;
        std::size_t size_ = 0;
    };

    // A place-holder of a template: %<letter><reference> from `at` to `end`.
    // A table message's place-holders keep the field row their last local
    // number gave, while the field table is of the same generation.
    // What a place-holder is filled with, worked out when it is read.
    enum Fill : uint8_t { kEditName, kOutsideErrors, kNoField, kDateCheck, kField };
    struct PlaceHolder {
        uint32_t at = 0, end = 0;
        char letter = 0;  // in capitals
        Fill fill = kNoField;
        int32_t reference = 0;
        mutable int32_t local = 0;
        mutable int32_t field = -1;
        mutable uint64_t generation = ~uint64_t(0);
    };
    // A table message as the fields its record names last made it: every
    // place-holder that reads no record byte and no run state (field names,
    // columns, widths, "xxx", a missing field's <BLANK>) written into its
    // text, the others left as slots filled when a text is built. It holds
    // while the field table keeps its generation and the record names the
    // same fields.
    struct Frame {
        // How a slot is filled on the quick way (fillQuick): a shared read,
        // a date's bytes, a date check's reason; kSlow: only the usual way.
        enum Quick : uint8_t { kSharedRead, kDateBytes, kReason, kSlow };
        // A slot: its place-holder (by index) goes at `at` of the text. A text
        // this far long when it is filled plus `need` passes kMaxBuilt only
        // when a cut may fall before the next slot: the rest is then built
        // the usual way.
        struct Slot {
            uint32_t at = 0;
            uint32_t holder = 0;
            uint32_t end = 0;  // of the place-holder in the template
            uint32_t need = 0;
            Fill fill = kField;
            bool bound = false;        // the field lies in a bound record
            int32_t field = -1;        // the row a %V shows
            int32_t sharedLocal = 0;   // its local number when a shared read serves it; else 0
            Quick quick = kSlow;
            uint32_t width = 0;             // of a date's value
            const char* bytes = nullptr;    // a date's first byte, found with `bound`
        };
        uint64_t generation = ~uint64_t(0);
        uint64_t placedAt = ~uint64_t(0);  // the record placements `bound` was found at
        // Frames made and texts filled from them: a message that edits
        // naming other fields share is made again and again, and is then
        // built holder by holder instead.
        uint64_t made = 0, used = 0;
        bool usable = false;  // false: a cut may fall before the first slot
        // Every slot is filled the quick way and no value, however long,
        // brings a cut: the text is the frame's with the values put in.
        bool quick = false;
        bool quickPlaced = false;  // quick, and every shared read's field bound
        std::vector<std::pair<uint32_t, int32_t>> named;  // record field index, local number
        // Most frames name one or two fields: `named` again in the frame
        // itself, checked without a loop (pairNamed: how many, 0 to 2; 3 for
        // more, which are checked in `named`).
        std::pair<uint32_t, int32_t> firstNamed[2] = {};
        uint32_t pairNamed = 0;
        // The text, then kMoveSize - 1 bytes that copies in whole moves read past it.
        std::vector<char> text;
        std::size_t textSize = 0;
        std::vector<Slot> slots;
    };
    // A message of the metafile, read once: its text (blanks at the end
    // dropped), its place-holders in order and its frame.
    struct Template {
        std::string text;
        std::vector<PlaceHolder> holders;
        mutable Frame frame;
    };
    // The first place-holder of `text` from `from`; false when none is left
    // (a % as the last character is text).
    static bool nextHolder(std::string_view text, std::size_t from, PlaceHolder& holder);
    // Appends `rest` with its place-holders filled, cutting the built text
    // at kMaxBuilt characters after each substitution. `out` holds what is
    // built so far.
    void fill(std::string_view rest, const MessageRecord& record, Built& out);
    // The same for a template whose place-holders are known: from its frame
    // when that holds, else holder by holder.
    void fill(const Template& message, const MessageRecord& record, Built& out);
    // Holder by holder from holder `next`, `out` holding the text built up
    // to `done` of the template.
    void fillFrom(const Template& message, std::size_t next, std::size_t done, const MessageRecord& record,
                  Built& out);
    // After the substitution of a place-holder ending at `done`: when a cut
    // falls, builds the rest of the text cut and answers true.
    bool cutAfter(const Template& message, std::size_t done, const MessageRecord& record, Built& out);
    // Whether the frame was made for the fields the record names, under this field table.
    bool holds(const Frame& frame, const MessageRecord& record) const {
        return frame.generation == layouts_.generation() && namesHold(frame, record);
    }
    static bool namesHold(const Frame& frame, const MessageRecord& record) {
        if (frame.pairNamed <= 2) {
            const auto& [first, second] = frame.firstNamed;
            return (frame.pairNamed < 1 || record.fields[first.first] == first.second) &&
                   (frame.pairNamed < 2 || record.fields[second.first] == second.second);
        }
        for (const auto& [index, local] : frame.named)
            if (record.fields[index] != local) return false;
        return true;
    }
    // The frame of the record's table message when it holds and is filled
    // the quick way where records lie now; else nullptr, having done nothing.
    const Frame* quickFrame(const MessageRecord& record);
    // The frame's text with the values put in, written at `to` (quick
    // frames only); answers its length, at most kMaxBuilt.
    std::size_t fillQuick(const Frame& frame, const MessageRecord& record, char* to);
    // Works out the frame's quick way, once it is made.
    void planQuick(Frame& frame);
    // The template's frame for this record, made again when it does not
    // hold; nullptr when the text is built holder by holder.
    const Frame* frameFor(const Template& message, const MessageRecord& record);
    void makeFrame(const Template& message, const MessageRecord& record);
    // Fills from the frame; the text is the same as fillFrom's.
    void fillFrame(const Template& message, const Frame& frame, const MessageRecord& record, Built& out);
    // After a substitution: cuts the built text (out, then the rest of its
    // template) to kMaxBuilt characters; true when nothing of the rest is left.
    static bool cut(Built& out, std::string_view& rest);

    // The field-table row a reference names; -1 for none. A place-holder
    // given keeps the answer for its local number.
    int32_t fieldOf(int32_t local) const;
    int32_t fieldOf(int32_t local, const PlaceHolder& holder) const {
        if (holder.local != local || holder.generation != layouts_.generation()) {
            holder.field = fieldOf(local);
            holder.local = local;
            holder.generation = layouts_.generation();
        }
        return holder.field;
    }
    // Appends the text that replaces the place-holder (`known`: a table
    // message's, which keeps its field row).
    void substitute(const PlaceHolder& holder, bool known, const MessageRecord& record, Built& out);
    // Message `number` of the metafile; nullptr when it has none.
    const Template* messageTemplate(int32_t number) {
        if (uint32_t(number) < direct_.size()) {
            const Template* known = direct_[std::size_t(number)];
            if (known != nullptr) return known != &missing_ ? known : nullptr;
        }
        return firstTemplate(number);
    }
    // The same for a number not looked up yet, or beyond the direct index.
    const Template* firstTemplate(int32_t number);
    // Reads message `number` from the metafile's message table.
    std::optional<Template> readTemplate(int32_t number);
    // Appends the value %V shows of a field-table row (-1: none).
    void valueOf(int32_t field, Built& out);
    // A value read for %V as it is shown: its blanks and line ends at the
    // end dropped, <BLANK> when nothing is left.
    static std::string_view shownValue(std::string_view value);
    static void appendValue(std::string_view value, Built& out) { out.append(shownValue(value)); }

    EngineErrors& errors_;
    RecordLayouts& layouts_;
    FieldText& fieldText_;
    TableLookups& lookups_;
    RunState& run_;
    const int32_t& override_;
    // Messages by number, each looked up once. Numbers from 0 below kDirect
    // (the table's four digits) are found by index: nullptr not looked up
    // yet, &missing_ none, else the message. Other numbers go in a map of at
    // most kMaxTemplates (nullopt: none), emptied when full.
    static constexpr int32_t kDirect = 10000;
    // A frame is made again after kTrialFrames only while each one served
    // kUsesPerFrame texts on average.
    static constexpr uint64_t kTrialFrames = 4;
    static constexpr uint64_t kUsesPerFrame = 4;
    static constexpr std::size_t kMaxTemplates = 4096;
    std::vector<const Template*> direct_;
    std::vector<std::unique_ptr<Template>> known_;
    Template missing_;
    std::unordered_map<int32_t, std::optional<Template>> others_;
    // A copy of the caller's or the engine error's template, kept so that
    // its room serves the next message.
    std::string source_;
    Built built_;
    Built frameRoom_;  // where a frame's text is made
};

// The text of a date-check reason code; empty for a code that has none.
const char* dateErrorText(int32_t kind);

}  // namespace vetra
