// Builds a message text (VRi_GetMessage): a template (a numbered message of
// _RE_ERMS.DBF, the last-engine-error message, or the caller's text) with
// its %-place-holders filled from a message record: %C column, %D date
// check, %E edit name, %F %L %S %N field names, %K errors outside an edit,
// %V value, %W underscores as wide as the field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "RunState.h"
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
    // missing from the message table gives the not-found text uncut).
    int32_t VRi_GetMessage(MessageRecord& record, int32_t mode, std::string& text, int32_t limit);
    std::string VRi_GetMessage(MessageRecord& record, int32_t mode, int32_t limit) {
        std::string text;
        VRi_GetMessage(record, mode, text, limit);
        return text;
    }

private:
    // The field-table row a reference names; -1 for none.
    int32_t fieldOf(int32_t local) const;
    // The text that replaces %<letter><reference>, into out.
    void substitute(char letter, int32_t reference, const MessageRecord& record, std::string& out);
    // The text of message `number` of the metafile (after its number);
    // nullptr when it has none.
    const std::string* messageTemplate(int32_t number);
    // The value %V shows of a field-table row (-1: none), into out.
    void valueOf(int32_t field, std::string& out);

    EngineErrors& errors_;
    RecordLayouts& layouts_;
    FieldText& fieldText_;
    TableLookups& lookups_;
    RunState& run_;
    const int32_t& override_;
    // Message texts by number, as looked up (nullopt: the metafile has
    // none); at most kMaxTemplates, then looked up afresh.
    static constexpr std::size_t kMaxTemplates = 4096;
    std::unordered_map<int32_t, std::optional<std::string>> templates_;
    // Working texts, kept so that their room serves the next message.
    std::string built_, substituted_;
};

// The text of a date-check reason code; empty for a code that has none.
const char* dateErrorText(int32_t kind);

}  // namespace vetra
