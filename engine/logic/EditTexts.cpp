/*
 * Turns a stored edit into text for callers, in two steps that must run in order. Reading the
 * record at a file position loads the memo block numbers and empties the logic buffer; a memo call
 * then follows one of those numbers and leaves the bytes in that same buffer. Each memo read
 * therefore overwrites the one before, and whatever is needed from it must be taken out first.
 * Listing and encoded output start from the preloaded logic when the set holds it, and go through
 * both steps only when it does not.
 */
#include "EditTexts.h"

#include <cctype>
#include <cstring>

#include "BuiltinTable.h"
#include "TokenTable.h"
#include "WordWrap.h"
#include "store/TextFields.h"

namespace vetra {

namespace {

// strncpy: stops after the text's NUL, fills the rest of the count with
// NULs; a text cut by the count is not terminated.
void copyPadded(char* out, std::size_t count, const std::string& text) {
    for (std::size_t i = 0; i < count; ++i) out[i] = i < text.size() ? text[i] : '\0';
}

}  // namespace

int32_t EditTexts::VRi_ReadEdit(int64_t position, int32_t* messageNumber) {
    return guarded(errors_, 56, "VRi_ReadEdit", [&]() -> int32_t {
        char record[kRecordLength];
        if (!container_.readAt(position, record, sizeof record)) errors_.fail(56, "VRi_ReadEdit");
        run_.currentEditName = VRi_SubStr(record, sizeof record, 0, 50);
        fields_.fill(0);
        run_.outsideErrorCount = run_.outsideWarningCount = 0;
        logic_.clear();
        // Fixed-width columns follow the 50-byte name: 4 bytes of message number at 50, then four
        // block numbers of 10 bytes each at 54, 64, 74 and 84. A block number of 0 means the edit
        // has no such memo.
        messageNumber_ = VRi_NumField(record + 50, 4);
        logicBlock_ = VRi_NumField(record + 54, 10);
        descriptionBlock_ = VRi_NumField(record + 64, 10);
        helpBlock_ = VRi_NumField(record + 74, 10);
        fieldListBlock_ = VRi_NumField(record + 84, 10);
        if (messageNumber != nullptr) *messageNumber = messageNumber_;
        return 1;
    });
}

void EditTexts::readMemo(int64_t block, int32_t seekCode, int32_t sizeCode, const char* routine) {
    int64_t offset = 0, length = 0;
    const bool inside = container_.tableMemoSpan(cedi_, block, offset, length);
    // Size is tested before the span, so an oversized length reports sizeCode even when the block
    // is also outside. The longest memo accepted is 9999 bytes.
    if (length >= kLogicBufferSize) errors_.fail(sizeCode, routine);
    if (!inside) errors_.fail(seekCode, routine);
    logic_.assign(std::size_t(length), '\0');
    if (!container_.readAt(offset, logic_.data(), logic_.size())) errors_.fail(seekCode, routine);
}

int32_t EditTexts::VRi_GetEditMemo(int32_t bufferLength, int32_t lineWidth, int32_t* length, char* text,
                                   int32_t selector, int32_t flag) {
    return guarded(errors_, 57, "VRi_GetEditMemo", [&]() -> int32_t {
        int64_t block = 0;
        switch (selector) {
        case kHelp: block = helpBlock_; break;
        case kDescription: block = descriptionBlock_; break;
        case kLogicLength:
        case kLogic: block = logicBlock_; break;
        case kFieldList: block = fieldListBlock_; break;
        // An unknown selector leaves length and text untouched, unlike a missing memo below, which
        // also answers -1 but zeroes the length and empties the text.
        default: return -1;
        }
        if (block == 0) {
            logic_.clear();
            if (length != nullptr) *length = 0;
            if (selector != kLogicLength && text != nullptr && bufferLength > 0) text[0] = '\0';
            return -1;
        }
        readMemo(block, 409, 410, "VRi_GetEditMemo");
        const std::string memo(logic_.c_str());  // the memo as text, up to a NUL inside it
        if (selector == kLogicLength || flag == 0 || text == nullptr) {
            // This length is the raw memo size, counting bytes after an inner NUL. For a 12-byte
            // memo with a NUL at offset 8 it gives 12, while the plain copy below can give at most
            // 8.
            if (length != nullptr) *length = int32_t(logic_.size());
        } else if (flag == 1) {
            fmttext(lineWidth, memo, text, bufferLength, length);
        } else if (bufferLength > 0) {
            // One byte is kept for the NUL: with bufferLength 5 and an 8-character memo, 4
            // characters are copied and length becomes 4.
            const std::size_t n = std::min(memo.size(), std::size_t(bufferLength - 1));
            std::memcpy(text, memo.data(), n);
            text[n] = '\0';
            if (length != nullptr) *length = int32_t(n);
        }
        return 0;
    });
}

int32_t EditTexts::VRi_GetEditText(int32_t set, int32_t edit, int32_t lineWidth, int32_t bufferLength,
                                   int32_t* length, char* text, int32_t flag, int32_t selector) {
    return guarded(errors_, 420, "VRi_GetEditText", [&]() -> int32_t {
        const EditSetRecord* record = sets_.find(set);
        if (record == nullptr) return -2;
        // An edit index out of range answers 0, the same as success, and leaves the outputs as
        // they were.
        if (edit < 0 || std::size_t(edit) >= record->edits.size()) return 0;
        // Needed first, because VRi_GetEditMemo takes its block numbers from the record read last.
        VRi_ReadEdit(record->edits[std::size_t(edit)].recordPosition, nullptr);
        return VRi_GetEditMemo(bufferLength, lineWidth, length, text, selector, flag);
    });
}

int32_t EditTexts::VRi_ReadEditMemo(MessageRecord& record) {
    return guarded(errors_, 60, "VRi_ReadEditMemo", [&]() -> int32_t {
        if (logicBlock_ == 0) return 0;
        fields_.fill(0);
        if (fieldListBlock_ != 0) {
            // The field list passes through the logic buffer, so it is decoded into fields_ before
            // the logic is read over it.
            readMemo(fieldListBlock_, 411, 412, "VRi_ReadEditMemo");
            // Four bytes a reference, with a partial one at the end dropped: 10 bytes give 2.
            // References past kFieldCount are ignored, and unused places stay 0.
            const std::size_t count = std::min<std::size_t>(logic_.size() / 4, MessageRecord::kFieldCount);
            for (std::size_t j = 0; j < count; ++j)
                fields_[j] = int32_t(VRi_ReadLE32(reinterpret_cast<const unsigned char*>(logic_.data()) + 4 * j));
        }
        record.fields = fields_;
        return VRi_GetEditMemo(0, 0, nullptr, nullptr, kLogicLength, 0);
    });
}

std::string EditTexts::encodedLogic(const EditEntry& edit) {
    // Preloaded logic leaves the current-edit area alone; the path below replaces it with this
    // edit's.
    if (edit.logic) return *edit.logic;
    MessageRecord record;
    VRi_ReadEdit(edit.recordPosition, nullptr);
    VRi_ReadEditMemo(record);
    return std::string(logic_.c_str());
}

std::size_t EditTexts::VRi_DetokenLine(const std::string& logic, std::size_t position, std::string& listing) {
    // Reads past the end give 0, so the look-ahead below needs no bounds checks of its own.
    auto at = [&](std::size_t i) -> unsigned char { return i < logic.size() ? logic[i] : 0; };
    // A literal's two-digit length, or npos when it runs past the logic.
    auto literal = [&](std::size_t i) -> std::size_t {
        if (!std::isdigit(at(i)) || !std::isdigit(at(i + 1))) return std::string::npos;
        std::size_t n = std::size_t(at(i) - '0') * 10 + std::size_t(at(i + 1) - '0');
        return i + 2 + n <= logic.size() ? n : std::string::npos;
    };
    while (position < logic.size()) {
        const unsigned char c = at(position);
        if (c == '\n' || c == 0) return position;
        const TokenRow* row = tokenRowForByte(c);
        if (c == 'M' || c == 'm' || c == 'n') {
            const unsigned char index = at(position + 1);
            if (index == 0 || index == '\n') return position + 1;
            // The byte after M counts from 'A', so "MC" lists built-in 2; "mC" lists as
            // funccall_C.
            if (c == 'M') listing += BuiltinTable::name(int(index) - 'A');
            else listing += std::string(c == 'm' ? "funccall_" : "funcdecl_") + char(index);
            position += 2;
        } else if (c == 'U' || c == 'N' || c == '"') {
            const std::size_t n = literal(position + 1);
            // With no usable length the next token cannot be located, so the rest of the logic is
            // given up, not just this line.
            if (n == std::string::npos) return logic.size();
            const std::string text = logic.substr(position + 3, n);
            listing += c == '"' ? "\"" + text + "\" " : text + " ";
            // Letter, two digits and text: "U05total" lists "total " and moves on 8 bytes.
            position += 3 + n;
        } else if (c == '\'') {
            if (at(position + 1) == 0) return position + 1;
            listing += std::string("'") + char(at(position + 1)) + "' ";
            position += 2;
        } else if (c == '#') {
            std::size_t i = position + 1;
            if (at(i) == '-') ++i;
            int64_t number = 0;
            // Growth stops at nine digits, at most 999999999, so the value fits an int32_t;
            // further digits are consumed but not counted. A leading minus is skipped too, so
            // "#-12" looks up 12.
            for (; std::isdigit(at(i)); ++i)
                if (number < 100000000) number = number * 10 + (at(i) - '0');
            int32_t field = fieldText_.VRi_FieldByLocalNum(int32_t(number));
            if (field == -2) field = fieldText_.VRi_AnyFieldByLocalNum(int32_t(number));
            const std::string name = field >= 0 ? layouts_.rows()[std::size_t(field)].sName : std::string();
            listing += "#S\"" + name + "\" ";
            position = i;
        } else if (row != nullptr) {
            listing += std::string(row->name) + " ";
            // A branch token carries four more bytes, which are stepped over and not listed.
            position += row->type == kBranch ? 5 : 1;
        } else {
            ++position;  // not a token byte: left out
        }
        if (listing.size() > kMaxListing) return logic.size();
    }
    return logic.size();
}

int32_t EditTexts::VRi_GetEditLogic(int32_t set, int32_t edit, int32_t bufferLength, const char* separator,
                                    int32_t* length, char* text) {
    return guarded(errors_, 67, "VRi_GetEditLogic", [&]() -> int32_t {
        EditSetRecord* record = sets_.find(set);
        if (record == nullptr) return 68;
        if (edit < 0 || std::size_t(edit) >= record->edits.size()) return 69;
        std::string logic = encodedLogic(record->edits[std::size_t(edit)]);
        // Preloaded logic may hold an inner NUL, where VRi_DetokenLine would stop without moving
        // on; cutting there keeps the loop below advancing.
        logic.resize(std::strlen(logic.c_str()));
        const std::string lineEnd = separator != nullptr ? separator : "";
        std::size_t position = 0;
        if (!logic.empty()) {
            const int count = static_cast<unsigned char>(logic[0]) - 64;
            // The first byte less 64 counts 5-byte entries ahead of the source: 'C' (67) gives 3,
            // so listing starts at 16. A count outside 0 to 26 lists nothing.
            position = count >= 0 && count <= 26 ? std::min(logic.size(), 1 + 5 * std::size_t(count)) : logic.size();
        }
        std::string listing;
        while (position < logic.size() && listing.size() <= kMaxListing) {
            position = VRi_DetokenLine(logic, position, listing);
            listing += lineEnd;
            if (position < logic.size() && logic[position] == '\n') ++position;
        }
        // The listing is delivered whole or not at all: 80 characters need a bufferLength of at
        // least 81, even when text is null. Otherwise length is 0 and text is not written.
        if (listing.size() > kMaxListing || int64_t(listing.size()) >= int64_t(bufferLength)) {
            if (length != nullptr) *length = 0;
            return 0;
        }
        if (length != nullptr) *length = int32_t(listing.size());
        if (text != nullptr) std::memcpy(text, listing.c_str(), listing.size() + 1);
        return 0;
    });
}

int32_t EditTexts::VRi_GetEncodedEdit(int32_t set, int32_t edit, char* code, int32_t codeLength, char* name,
                                      int32_t nameLength) {
    EditSetRecord* record = sets_.find(set);
    if (record == nullptr) return 307;
    if (edit < 0 || std::size_t(edit) >= record->edits.size()) return 0;
    const EditEntry& entry = record->edits[std::size_t(edit)];
    if (code != nullptr && codeLength > 0)
        copyPadded(code, std::size_t(std::min(codeLength, kLogicBufferSize)), encodedLogic(entry));
    // 51 leaves room for a 50-byte name and its NUL; a smaller nameLength can cut the name without
    // one.
    if (name != nullptr && nameLength > 0) copyPadded(name, std::size_t(std::min(nameLength, 51)), entry.name);
    return 0;
}

}  // namespace vetra
