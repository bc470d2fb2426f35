// The token reader over one edit's encoded logic: one byte per keyword,
// operator and delimiter, length-prefixed literals, field references with
// their number, built-in and user-function calls with a one-byte index.
// Every length and position read from the logic is checked against it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "DecodedLogic.h"
#include "TokenTable.h"
#include "store/EngineErrors.h"

namespace vetra {

class TokenReader {
public:
    static constexpr std::size_t kMaxText = 79;
    static constexpr std::size_t kMaxName = 19;

    // Gives the current text of the field with a local number (the sign
    // ignored), or nullptr when no field has it.
    using FieldValue = std::function<const char*(int32_t local)>;

    TokenReader(EngineErrors& errors, FieldValue fieldValue)
        : errors_(errors), fieldValue_(std::move(fieldValue)) {}

    // Starts reading `logic` (which ends at its NUL) at `position`.
    void start(const std::string* logic, std::size_t position);
    // Starts reading decoded logic: its tokens are taken as decoded. Inline,
    // as every edit run starts here.
    void start(const DecodedLogic& logic, std::size_t position) {
        // The token the body starts with is known without looking it up.
        startWith(logic, position, position == logic.bodyStart() ? logic.bodyToken() : -1);
    }
    // start(logic, logic.bodyStart()), as every run starts but a compiled one
    // outside any built-in's call (startForCompiledRun).
    void startAtBody(const DecodedLogic& logic) { startWith(logic, logic.bodyStart(), logic.bodyToken()); }
    // Starts a run whose first statement is compiled, outside any built-in's
    // call: the walker places the reader on a token (readAt) before anything
    // reads it, and once the run ends nothing reads on (the next run starts
    // the reader again), so only the logic read is set here.
    void startForCompiledRun(const DecodedLogic& logic) {
        logic_ = &logic.bytes();
        decoded_ = &logic;
    }
    const std::string& logic() const { return *logic_; }

    int8_t VRi_GetToken() {
        // The common case inline: the next token was decoded when the logic loaded.
        if (decoded_ != nullptr) {
            const DecodedToken* token = next_ >= 0 ? &decoded_->token(next_) : decoded_->tokenAt(position_);
            if (token != nullptr) {
                current_ = decoded_->indexOf(*token);
                next_ = token->after;
                take(*token, decoded_->text(*token));
                return type_;
            }
        }
        return readFromBytes();
    }
    // Decoded tokens by index: the logic being read (nullptr for bytes only),
    // the index of the token read next (-1 when it was not decoded) and of
    // the token just read.
    const DecodedLogic* decoded() const { return decoded_; }
    int nextIndex() const {
        if (decoded_ == nullptr) return -1;
        if (next_ >= 0) return next_;
        const DecodedToken* token = decoded_->tokenAt(position_);
        return token != nullptr ? decoded_->indexOf(*token) : -1;
    }
    int currentIndex() const { return current_; }
    // Reads the decoded token with that index, as if read in turn.
    void readAt(int index) {
        const DecodedToken& token = decoded_->token(index);
        current_ = index;
        next_ = token.after;
        take(token, decoded_->text(token));
    }
    void putBack() {
        position_ = tokenStart_;
        next_ = current_;
    }
    // Reads a token and fails with 2073 + id (2073 for ids outside 1..24)
    // unless its text begins with `expected`.
    void VRi_GetHardToken(char expected, int id);

    int8_t type() const { return type_; }
    char code() const { return code_; }
    // The token's text; made on first asking, as most tokens are only tested
    // by their first character.
    const std::string& text() const {
        if (!textReady_) {
            text_.assign(textData_, textLength_);
            textReady_ = true;
        }
        return text_;
    }
    // The same text without making a string of it: valid until the next read.
    std::string_view textView() const { return std::string_view(textData_, textLength_); }
    // The first character of the text; NUL when it is empty.
    char first() const { return first_; }
    int32_t fieldNumber() const { return fieldNumber_; }
    // A number literal's value (the leading integer of its text), worked out
    // when the logic was decoded.
    int32_t numberValue() const { return number_; }
    // The skip count of the branching keyword just read.
    int32_t skipCount() const { return skip_; }
    bool isEnd() const { return type_ == kDelimiter && code_ == code::kEnd; }
    bool is(char c) const { return first_ == c && textLength_ > 0; }

    std::size_t position() const { return position_; }
    std::size_t tokenStart() const { return tokenStart_; }
    // Moves the position, which must stay inside the logic (2017 otherwise).
    void setPosition(std::size_t position);
    void skipForward(int32_t bytes) { setPosition(position_ + std::size_t(bytes < 0 ? 0 : bytes)); }
    // Restores the token state after a look-ahead.
    void restore(std::size_t position, int8_t type, const std::string& text) {
        position_ = position;
        type_ = type;
        text_.assign(text);  // its own copy: the given text may go
        textData_ = text_.data();
        textLength_ = text_.size();
        textReady_ = true;
        first_ = text_.empty() ? '\0' : text_[0];
        current_ = next_ = -1;
    }

private:
    // Decoded logic always ends with its NUL (it is added when the logic is
    // decoded): its bytes are not read here. `next`: the token at `position`
    // when known, else -1.
    void startWith(const DecodedLogic& logic, std::size_t position, int next) {
        logic_ = &logic.bytes();
        decoded_ = &logic;
        position_ = tokenStart_ = position;
        current_ = -1;
        next_ = next;
        setText("", 0);
        type_ = kDelimiter;
        code_ = code::kEnd;
        fieldNumber_ = 0;
    }
    void take(const DecodedToken& token, const char* text) {
        type_ = token.type;
        code_ = token.code;
        tokenStart_ = token.start;
        position_ = token.next;
        if (token.type == kFieldRef) {
            takeField(token.fieldNumber);
            return;
        }
        textData_ = text;
        textLength_ = token.textLength;
        textReady_ = false;
        first_ = token.first;
        if (token.type == kBranch) skip_ = token.skip;
        if (token.type == kNumber) number_ = token.number;
    }
    // Out of line: the one kind of token that calls out (for the field's text).
    void takeField(int32_t fieldNumber);
    int8_t readFromBytes();
    void setText(const char* text, std::size_t length) {
        textData_ = text;
        textLength_ = length;
        textReady_ = false;
        first_ = length > 0 ? text[0] : '\0';
    }
    [[noreturn]] void syntaxError();

    EngineErrors& errors_;
    FieldValue fieldValue_;
    const std::string* logic_ = nullptr;
    const DecodedLogic* decoded_ = nullptr;
    std::string pool_;  // texts of tokens read from the bytes
    std::size_t position_ = 0, tokenStart_ = 0;
    // The text: textLength_ characters at textData_ (the decoded logic's,
    // the pool's or fieldText_), copied into text_ when asked for.
    const char* textData_ = "";
    std::size_t textLength_ = 0;
    mutable std::string text_;
    mutable bool textReady_ = true;
    char first_ = '\0';
    // Decoded tokens: the one just read and the one read next from the
    // current position (-1: found by position).
    int current_ = -1, next_ = -1;
    char fieldText_[kMaxText + 1] = {};
    int8_t type_ = kDelimiter;
    char code_ = code::kEnd;
    int32_t fieldNumber_ = 0;
    int32_t skip_ = 0;
    int32_t number_ = 0;
};

}  // namespace vetra
