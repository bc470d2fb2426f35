// The messages of the last run: up to 400 kept in order of adding (the 400th
// is the overflow notice), every one counted and handed to the messages
// callback. Each text lives in its own memory handle (level 1, kind 30)
// until the next run empties the list. An error or warning adds to the
// counts of the edit run last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RunState.h"
#include "store/EditSets.h"
#include "store/EngineErrors.h"
#include "store/MemoryTable.h"

namespace vetra {

// Message kinds: read back as the letters E, W and M.
namespace messagekind {
constexpr int32_t kError = 0;
constexpr int32_t kText = 1;
constexpr int32_t kWarning = 2;
}  // namespace messagekind

struct EngineMessage {
    int32_t editIndex = 0;  // index of the edit current when it was added; 0 for the notice
    uint32_t textHandle = 0;
    int32_t value = 0;      // the message number
    int32_t kind = messagekind::kText;
};

class MessageList {
public:
    static constexpr int32_t kPlaces = 400;
    static constexpr int32_t kTextKind = 30;
    // Hands the text of a message added to the caller's function, while
    // the listening function says that there is one.
    using Notify = void (*)(void* context, const char* text);
    using Listening = bool (*)(const void* context);

    MessageList(EngineErrors& errors, MemoryTable& memory, RunState& run, EditSets& sets)
        : errors_(errors), memory_(memory), run_(run), sets_(sets) {}

    void setNotify(Notify notify, Listening listening, void* context) {
        notify_ = notify;
        listening_ = listening;
        context_ = context;
    }
    // Whether the next message's own text is used: kept in the list, or
    // handed to the caller's function. A text nobody would read is not built.
    bool textWanted() const { return count_ < kPlaces - 1 || (count_ >= kPlaces && listening()); }

    // Appends a message; answers the new count (which may pass 400).
    int32_t VRi_AddMessage(const std::string& text, int32_t kind, int32_t value);
    void VRi_ClearMessages();

    int32_t VRi_MessageCount() const { return count_; }
    // Index from 1; -1 when outside 1..count or not kept.
    int32_t VRi_MessageTextHandle(int32_t i) const;
    // 0 with E, W or M; -1 with a blank when i names no kept message.
    int32_t VRi_MessageKind(int32_t i, char* letter) const;
    // The edit index of message i (and its number into value); -1 when none.
    int32_t VRi_MessageEdit(int32_t i, int32_t* value) const;
    // The kept message i (from 1); nullptr when i names none.
    const EngineMessage* message(int32_t i) const;
    std::string text(int32_t i) const;

    static char kindLetter(int32_t kind);

    // Exports.
    int32_t VRi_GetMessageCount(int32_t* count);
    int32_t VRi_GetMessageText(char* kind, int32_t index, char* text, int32_t length);

private:
    EditEntry* currentEdit();

    EngineErrors& errors_;
    MemoryTable& memory_;
    RunState& run_;
    EditSets& sets_;
    // Whether a function of the caller takes the texts now.
    bool listening() const { return notify_ != nullptr && (listening_ == nullptr || listening_(context_)); }

    Notify notify_ = nullptr;
    Listening listening_ = nullptr;
    void* context_ = nullptr;
    std::vector<EngineMessage> kept_;
    int32_t count_ = 0;
    std::string notified_;   // the text the caller's function is given
    bool notifying_ = false;
};

}  // namespace vetra
