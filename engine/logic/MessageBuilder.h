// Builds a message text (VRi_GetMessage): a template (a numbered message of
// _RE_ERMS.DBF, the last-engine-error message, or the caller's text) with
// its %-place-holders filled from a message record: %C column, %D date
// check, %E edit name, %F %L %S %N field names, %K errors outside an edit,
// %V value, %W underscores as wide as the field. A message of the table is
// read once, with its place-holders found, and a text is built in one pass.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    // missing from the message table gives the not-found text uncut); after
    // a failure it holds some of the text.
    int32_t VRi_GetMessage(MessageRecord& record, int32_t mode, std::string& text, int32_t limit);
    std::string VRi_GetMessage(MessageRecord& record, int32_t mode, int32_t limit) {
        std::string text;
        VRi_GetMessage(record, mode, text, limit);
        return text;
    }

private:
    // A place-holder of a template: %<letter><reference> from `at` to `end`.
    struct PlaceHolder {
        uint32_t at = 0, end = 0;
        char letter = 0;  // in capitals
        int32_t reference = 0;
    };
    // A message of the metafile, read once: its text (blanks at the end
    // dropped) and its place-holders in order.
    struct Template {
        std::string text;
        std::vector<PlaceHolder> holders;
    };
    // The first place-holder of `text` from `from`; false when none is left
    // (a % as the last character is text).
    static bool nextHolder(std::string_view text, std::size_t from, PlaceHolder& holder);
    // Appends `rest` with its place-holders filled, cutting the built text
    // at kMaxBuilt characters after each substitution. `out` holds what is
    // built so far.
    void fill(std::string_view rest, const MessageRecord& record, std::string& out);
    // The same for a template whose place-holders are known.
    void fill(const Template& message, const MessageRecord& record, std::string& out);
    // After a substitution: cuts the built text (out, then the rest of its
    // template) to kMaxBuilt characters; true when nothing of the rest is left.
    static bool cut(std::string& out, std::string_view& rest);

    // The field-table row a reference names; -1 for none.
    int32_t fieldOf(int32_t local) const;
    // Appends the text that replaces %<letter><reference>.
    void substitute(char letter, int32_t reference, const MessageRecord& record, std::string& out);
    // Message `number` of the metafile; nullptr when it has none.
    const Template* messageTemplate(int32_t number);
    // Reads message `number` from the metafile's message table.
    std::optional<Template> readTemplate(int32_t number);
    // Appends the value %V shows of a field-table row (-1: none).
    void valueOf(int32_t field, std::string& out);

    EngineErrors& errors_;
    RecordLayouts& layouts_;
    FieldText& fieldText_;
    TableLookups& lookups_;
    RunState& run_;
    const int32_t& override_;
    // Messages by number, each looked up once. Numbers from 0 below kDirect
    // (the table's four digits) are found by index: 0 not looked up yet, -1
    // none, else 1 + their place in known_. Other numbers go in a map of at
    // most kMaxTemplates (nullopt: none), emptied when full.
    static constexpr int32_t kDirect = 10000;
    static constexpr std::size_t kMaxTemplates = 4096;
    std::vector<int32_t> direct_;
    std::vector<std::unique_ptr<Template>> known_;
    std::unordered_map<int32_t, std::optional<Template>> others_;
    // A copy of the caller's or the engine error's template, kept so that
    // its room serves the next message.
    std::string source_;
};

// The text of a date-check reason code; empty for a code that has none.
const char* dateErrorText(int32_t kind);

}  // namespace vetra
