// The messages of the last run: up to 400 kept in order of adding (the 400th
// is the overflow notice), every one counted and handed to the messages
// callback. The texts live in one room of the list's own until the next run
// empties it; the room is kept, so that the texts of later runs take it again.
// An error or warning adds to the counts of the edit run last.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "RunState.h"
#include "ShortCopy.h"
#include "store/EditSets.h"
#include "store/EngineErrors.h"

namespace vetra {

// Message kinds: read back as the letters E, W and M.
namespace messagekind {
constexpr int32_t kError = 0;
constexpr int32_t kText = 1;
constexpr int32_t kWarning = 2;
}  // namespace messagekind

struct EngineMessage {
    int32_t editIndex = 0;  // index of the edit current when it was added; 0 for the notice
    uint32_t textAt = 0;    // where its text starts in the list's room
    uint32_t textLength = 0;
    int32_t value = 0;      // the message number
    int32_t kind = messagekind::kText;
};

class MessageList {
public:
    static constexpr int32_t kPlaces = 400;
    // Hands the text of a message added to the caller's function, while
    // there is one: the caller's function is kept at `listening` (nullptr
    // there: none), which is read at each message without a call.
    using Notify = void (*)(void* context, const char* text);
    using CallerFunction = void (*)(int32_t userValue, const char* text);
    using Listening = const CallerFunction*;

    MessageList(EngineErrors& errors, RunState& run, EditSets& sets)
        : errors_(errors), run_(run), sets_(sets), texts_(4096) {}

    void setNotify(Notify notify, Listening listening, void* context) {
        notify_ = notify;
        listening_ = listening;
        context_ = context;
    }
    // Whether the next message's own text is used: kept in the list, or
    // handed to the caller's function. A text nobody would read is not built.
    bool textWanted() const { return count_ < kPlaces - 1 || (count_ >= kPlaces && listening()); }

    // Appends a message; answers the new count (which may pass 400).
    int32_t VRi_AddMessage(std::string_view text, int32_t kind, int32_t value);
    // Where the next message's text of up to n characters may be written
    // before keepWritten adds it; nullptr when that message takes no place
    // of its own or its text would not fit the room as it is (it is then
    // added the usual way).
    char* roomForNext(std::size_t n) {
        return count_ < kPlaces - 1 && n <= texts_.size() - textsUsed_ ? texts_.data() + textsUsed_ : nullptr;
    }
    // VRi_AddMessage for the text of `length` characters written at roomForNext.
    int32_t keepWritten(std::size_t length, int32_t kind, int32_t value) {
        EngineMessage message = counted(kind, value);
        return added(keepPlaced(message, length));
    }
    void VRi_ClearMessages();

    int32_t VRi_MessageCount() const { return count_; }
    // 0 with E, W or M; -1 with a blank when i names no kept message.
    int32_t VRi_MessageKind(int32_t i, char* letter) const;
    // The edit index of message i (and its number into value); -1 when none.
    int32_t VRi_MessageEdit(int32_t i, int32_t* value) const;
    // The kept message i (from 1); nullptr when i names none.
    const EngineMessage* message(int32_t i) const;
    // Its text up to a NUL in it, as a C caller reads it; valid until the
    // list changes.
    std::string_view textOf(int32_t i) const;
    std::string text(int32_t i) const { return std::string(textOf(i)); }
    // Bytes of the room the texts take, kept from run to run.
    std::size_t textRoom() const { return texts_.size(); }

    static char kindLetter(int32_t kind);

    // Exports.
    int32_t VRi_GetMessageCount(int32_t* count);
    int32_t VRi_GetMessageText(char* kind, int32_t index, char* text, int32_t length);

private:
    EditEntry* currentEdit() {
        EditSetRecord* set = sets_.find(run_.currentSet);
        if (set == nullptr || run_.currentEditIndex < 0 || std::size_t(run_.currentEditIndex) >= set->edits.size())
            return nullptr;
        return &set->edits[std::size_t(run_.currentEditIndex)];
    }
    // A message taking a place: charged to the edit current now (or to the
    // counts outside an edit).
    EngineMessage counted(int32_t kind, int32_t value) {
        EngineMessage message;
        message.editIndex = run_.currentEditIndex;
        message.kind = kind;
        message.value = value;
        EditEntry* edit = currentEdit();
        if (kind == messagekind::kError) ++(edit != nullptr ? edit->errorCount : run_.outsideErrorCount);
        if (kind == messagekind::kWarning) ++(edit != nullptr ? edit->warningCount : run_.outsideWarningCount);
        return message;
    }
    // After a message is kept: counted and handed on.
    int32_t added(std::string_view text) {
        ++count_;
        if (listening()) notify(text);
        return count_;
    }
    // VRi_AddMessage once the list is full but for its last place, which
    // takes the overflow notice; later messages are only counted.
    int32_t addLate(std::string_view text);
    // Hands a text to the caller's function.
    void notify(std::string_view text);

    EngineErrors& errors_;
    RunState& run_;
    EditSets& sets_;
    // Whether a function of the caller takes the texts now (with no slot
    // watched: while notify is set).
    bool listening() const { return notify_ != nullptr && (listening_ == nullptr || *listening_ != nullptr); }

    Notify notify_ = nullptr;
    Listening listening_ = nullptr;
    void* context_ = nullptr;
    // Keeps a message, its text appended to the kept texts (their room grows
    // when it is full).
    void keep(EngineMessage& message, std::string_view text) {
        if (text.size() > texts_.size() - textsUsed_) texts_.resize(2 * (textsUsed_ + text.size()));
        copyShort(texts_.data() + textsUsed_, text.data(), text.size());
        keepPlaced(message, text.size());
    }
    // Keeps a message whose text of `length` characters is written where
    // the kept texts end; answers the kept text.
    std::string_view keepPlaced(EngineMessage& message, std::size_t length) {
        message.textAt = uint32_t(textsUsed_);
        message.textLength = uint32_t(length);
        const std::string_view text(texts_.data() + textsUsed_, length);
        textsUsed_ += length;
        kept_[std::size_t(count_)] = message;
        return text;
    }

    // The kept messages: the first kPlaces of those counted (each kept at
    // its count before it is raised), the overflow notice last.
    std::array<EngineMessage, kPlaces> kept_;
    std::vector<char> texts_;  // room for the kept texts, one after another
    std::size_t textsUsed_ = 0;
    int32_t count_ = 0;
    std::string notified_;   // the text the caller's function is given
    bool notifying_ = false;
};

}  // namespace vetra
