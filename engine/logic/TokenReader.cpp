#include "TokenReader.h"

#include <cctype>

namespace vetra {

namespace {
const std::string kEmpty(1, '\0');
}

void TokenReader::start(const std::string* logic, std::size_t position) {
    // Logic always ends with its NUL, so every position up to it is readable.
    logic_ = logic != nullptr && !logic->empty() && logic->back() == '\0' ? logic : &kEmpty;
    position_ = tokenStart_ = position;
    text_.clear();
    type_ = kDelimiter;
    code_ = code::kEnd;
    fieldNumber_ = 0;
}

void TokenReader::syntaxError() { errors_.fail(2017, "VRi_GetToken"); }

void TokenReader::setPosition(std::size_t position) {
    if (position >= logic_->size()) syntaxError();
    position_ = position;
}

// The two-digit length of a literal at `at`, checked against the logic and
// the token text's room.
std::size_t TokenReader::literalLength(std::size_t i) {
    unsigned char a = at(i), b = at(i + 1);
    if (!std::isdigit(a) || !std::isdigit(b)) syntaxError();
    std::size_t length = std::size_t(a - '0') * 10 + std::size_t(b - '0');
    if (length > kMaxText || i + 2 + length > logic_->size()) syntaxError();
    for (std::size_t k = 0; k < length; ++k)
        if (at(i + 2 + k) == 0) syntaxError();  // the literal runs past the logic's end
    return length;
}

int8_t TokenReader::VRi_GetToken() {
    text_.clear();
    type_ = 0;
    code_ = 0;
    while (at(position_) == '\n') ++position_;
    tokenStart_ = position_;
    const unsigned char c = at(position_);
    if (c == 0 || c == 'n') {
        type_ = kDelimiter;
        code_ = code::kEnd;
        return type_;
    }
    const TokenRow* row = tokenRowForByte(c);
    if (c == 'M' || c == 'm') {
        type_ = kFunction;
        code_ = char(c);
        unsigned char index = at(position_ + 1);
        if (index < 'A') syntaxError();
        text_.assign(1, char(index - 'A'));
        position_ += 2;
    } else if (c == 'U' || c == 'N') {
        std::size_t length = literalLength(position_ + 1);
        if (c == 'N' && length > kMaxName) syntaxError();
        text_.assign(logic_->data() + position_ + 3, length);
        type_ = c == 'U' ? kNumber : kVariable;
        code_ = 0;
        position_ += 3 + length;
    } else if (c == '"') {
        std::size_t length = literalLength(position_ + 1);
        text_.assign(logic_->data() + position_ + 3, length);
        type_ = kString;
        code_ = row->code;
        position_ += 3 + length;
    } else if (c == '\'') {
        unsigned char ch = at(position_ + 1);
        if (ch == 0) syntaxError();
        type_ = kCharConst;
        code_ = char(ch);
        text_.assign(1, char(ch));
        position_ += 2;
    } else if (c == '#') {
        type_ = kFieldRef;
        code_ = '#';
        std::size_t i = position_ + 1;
        int32_t sign = 1;
        if (at(i) == '-') {
            sign = -1;
            ++i;
        }
        std::size_t first = i;
        int64_t number = 0;
        while (std::isdigit(at(i)) && i - first < 9) number = number * 10 + (at(i++) - '0');
        if (i == first || std::isdigit(at(i))) syntaxError();
        fieldNumber_ = int32_t(number) * sign;
        const char* value = fieldValue_ ? fieldValue_(fieldNumber_) : nullptr;
        text_ = value != nullptr ? std::string(value).substr(0, kMaxText) : std::string();
        position_ = i;
    } else if (row != nullptr && row->type == kBranch) {
        type_ = kBranch;
        code_ = row->code;
        text_.assign(1, row->code);
        // The skip count: four characters, leading blanks or zeros allowed.
        int32_t skip = 0;
        std::size_t i = position_ + 1;
        while (i < position_ + 5 && at(i) == ' ') ++i;
        for (; i < position_ + 5 && std::isdigit(at(i)); ++i) skip = skip * 10 + (at(i) - '0');
        for (std::size_t k = position_ + 1; k < position_ + 5; ++k)
            if (at(k) == 0) syntaxError();
        skip_ = skip;
        position_ += 5;
    } else if (row != nullptr && row->type == kConstant) {
        type_ = kConstant;
        code_ = row->code;
        text_.assign(1, char(c));
        position_ += 1;
    } else if (row != nullptr) {
        type_ = row->type;
        code_ = row->code;
        text_.assign(1, row->code);
        position_ += 1;
    } else {
        syntaxError();
    }
    return type_;
}

void TokenReader::VRi_GetHardToken(char expected, int id) {
    VRi_GetToken();
    if (is(expected)) return;
    int32_t code = id >= 1 && id <= 24 ? 2073 + id : 2073;
    errors_.fail(code, "VRi_GetHardToken");
}

}  // namespace vetra
