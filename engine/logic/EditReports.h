// Adding the messages that edits report: the failure or warning message of
// an edit's outcome, and the defaults of user functions 2 and 4 (raise
// errors for message numbers, test whether any of some flags is set). The
// flag and message built-ins of the edit language use the same pieces.
#pragma once

#include <cstdint>
#include <string_view>

#include "MessageBuilder.h"
#include "MessageList.h"
#include "RunState.h"
#include "store/EngineFlags.h"

namespace vetra {

class EditReports {
public:
    static constexpr int32_t kMessageLimit = 255;

    EditReports(EngineFlags& flags, MessageList& messages, MessageBuilder& builder, RunState& run,
                int32_t& messageOverride)
        : flags_(flags), messages_(messages), builder_(builder), run_(run), override_(messageOverride) {}

    // The message of outcome 0 (error) or 2 (warning): counts the flag of its
    // number (the override when above 0), builds its text from the record
    // and adds it with that number as value. Answers 0.
    int32_t VRi_ReportEditMessage(int32_t outcome, MessageRecord& record);

    // Adds a message of that kind and number with its text built from the
    // record (table mode, at most kMessageLimit characters), or empty when
    // no one would read it.
    void VRi_AddBuiltMessage(MessageRecord& record, int32_t kind, int32_t number) {
        // Most texts are written straight into the list's room.
        if (char* room = messages_.roomForNext(MessageBuilder::kMaxBuilt + MessageBuilder::kMoveSize)) {
            const std::size_t length = builder_.quickText(record, kMessageLimit, room);
            if (length != MessageBuilder::kNotQuick) {
                messages_.keepWritten(length, kind, number);
                return;
            }
        }
        std::string_view text;
        if (messages_.textWanted()) text = builder_.buildText(record, MessageBuilder::kModeTable, kMessageLimit);
        messages_.VRi_AddMessage(text, kind, number);
    }

    // A copy of the running edit's message record; outside an edit (or in an
    // edit run by name) an empty record.
    MessageRecord currentRecordCopy() const;

    // Default of user function 2: for each number up to the first 0, flag n
    // := 1 and an error message of number n built from the running edit's
    // record (with the override set aside meanwhile). Answers 0.
    int32_t VRi_DefaultRaiseErrors(const int32_t numbers[5]);
    // Default of user function 4: 1 when any flag named before the first 0
    // reads other than 0 (numbers out of range read as set), else 0.
    int32_t VRi_DefaultAnyFlagSet(const int32_t numbers[5]);

private:
    void VRi_RaiseError(int32_t n);

    EngineFlags& flags_;
    MessageList& messages_;
    MessageBuilder& builder_;
    RunState& run_;
    int32_t& override_;
};

}  // namespace vetra
