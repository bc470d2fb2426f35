/*
 * Adds messages to a fixed set of places and reads them back by a number that starts at 1. A
 * message is kept first, then counted, then handed to the caller's function, which therefore
 * already finds it in the list. Readers go through message(), which turns a number without a kept
 * message into nullptr. Texts are views into one shared room, so they must be used before the list
 * changes.
 */
#include "MessageList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "api/ErrorTable.h"
#include "store/TextFields.h"

namespace vetra {

namespace {

// Copies at most length - 1 characters and a NUL; nothing for a buffer of no size.
void copyCut(char* out, int32_t length, std::string_view text) {
    if (out == nullptr || length <= 0) return;
    const std::size_t n = std::min(text.size(), std::size_t(length) - 1);
    if (n > 0) std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// A visible letter writes two bytes, itself and a NUL, so the buffer needs room for both; '\0'
// writes one.
void setLetter(char* out, char letter) {
    if (out == nullptr) return;
    out[0] = letter;
    if (letter != '\0') out[1] = '\0';
}

}  // namespace

char MessageList::kindLetter(int32_t kind) {
    return kind == messagekind::kError ? 'E' : kind == messagekind::kWarning ? 'W' : 'M';
}

int32_t MessageList::VRi_AddMessage(std::string_view text, int32_t kind, int32_t value) {
    // Messages 1 to 399 pass this test; with count_ at 399 the 400th goes to addLate.
    if (count_ >= kPlaces - 1) return addLate(text);
    EngineMessage message = counted(kind, value);
    keep(message, text);
    return added(text);
}

int32_t MessageList::addLate(std::string_view text) {
    char notice[96];
    if (count_ < kPlaces) {
        // The last place takes the notice instead.
        std::snprintf(notice, sizeof notice, "Edit Engine Message: MAXIMUM OF %d ERRORS PER RECORD EXCEEDED.",
                      kPlaces - 1);
        text = notice;
        // Skips counted(), so the message displaced by the notice raises no error or warning
        // count, whatever its kind.
        EngineMessage message;
        keep(message, text);
    }
    return added(text);
}

void MessageList::notify(std::string_view text) {
    if (notifying_) {
        // The caller's function gets a copy of its own: it may call the
        // engine again, and a message added then gets a copy of its own too.
        notify_(context_, std::string(text).c_str());
        return;
    }
    // While this is set, a nested message must not reassign notified_, whose characters the outer
    // call is still reading.
    notifying_ = true;
    notified_.assign(text);
    try {
        notify_(context_, notified_.c_str());
    } catch (...) {
        notifying_ = false;
        throw;
    }
    notifying_ = false;
}

void MessageList::VRi_ClearMessages() {
    textsUsed_ = 0;
    count_ = 0;
}

const EngineMessage* MessageList::message(int32_t i) const {
    // count_ may pass the places: at 450, message 400 is the notice and 401 gives nullptr.
    if (i < 1 || i > std::min(count_, kPlaces)) return nullptr;
    return &kept_[std::size_t(i - 1)];
}

std::string_view MessageList::textOf(int32_t i) const {
    const EngineMessage* m = message(i);
    if (m == nullptr) return std::string_view();
    const std::string_view text(texts_.data() + m->textAt, m->textLength);
    return text.substr(0, text.find('\0'));
}

int32_t MessageList::VRi_MessageKind(int32_t i, char* letter) const {
    const EngineMessage* m = message(i);
    setLetter(letter, m != nullptr ? kindLetter(m->kind) : ' ');
    return m != nullptr ? 0 : -1;
}

int32_t MessageList::VRi_MessageEdit(int32_t i, int32_t* value) const {
    const EngineMessage* m = message(i);
    if (m == nullptr) return -1;
    if (value != nullptr) *value = m->value;
    return m->editIndex;
}

int32_t MessageList::VRi_GetMessageCount(int32_t* count) {
    return guarded(errors_, 427, "VRi_GetMessageCount", [&]() -> int32_t {
        if (count != nullptr) *count = count_;
        return 0;
    });
}

int32_t MessageList::VRi_GetMessageText(char* kind, int32_t index, char* textOut, int32_t length) {
    try {
        // Both outputs are emptied first, so the early returns below leave no stale text or
        // letter.
        copyCut(textOut, length, std::string_view());
        setLetter(kind, '\0');
        if (index == -1) {
            if (!errors_.message().empty()) {
                copyCut(textOut, length, errors_.message());
                setLetter(kind, 'W');
            }
            return 0;
        }
        // Tested before the range checks: with an empty list, any index but -1 answers the last
        // error code and its table text.
        if (count_ == 0) {
            const int32_t code = errors_.last();
            const EngineErrorRow* row = findEngineError(code);
            copyCut(textOut, length, row != nullptr ? row->message : "");
            return code;
        }
        if (index < 1) return 314;
        if (index > count_) return 313;
        // Counted but not kept: with 450 counted, index 420 answers 321 and 451 answers 313.
        if (index > kPlaces) return 321;
        const EngineMessage* m = message(index);
        if (m == nullptr) return 313;
        setLetter(kind, kindLetter(m->kind));
        copyCut(textOut, length, textOf(index));
        return 0;
    } catch (const std::exception& failure) {
        copyCut(textOut, length, failure.what());
        errors_.recordIfNone(428);
        return 428;
    }
}

}  // namespace vetra
