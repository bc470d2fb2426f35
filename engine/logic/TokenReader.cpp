#include "TokenReader.h"

#include <cstring>

namespace vetra {

namespace {
const std::string kEmpty(1, '\0');
}

void TokenReader::start(const std::string* logic, std::size_t position) {
    // Logic always ends with its NUL, so every position up to it is readable.
    logic_ = logic != nullptr && !logic->empty() && logic->back() == '\0' ? logic : &kEmpty;
    decoded_ = nullptr;
    position_ = tokenStart_ = position;
    current_ = next_ = -1;
    setText("", 0);
    type_ = kDelimiter;
    code_ = code::kEnd;
    fieldNumber_ = 0;
}


void TokenReader::syntaxError() { errors_.fail(2017, "VRi_GetToken"); }

void TokenReader::setPosition(std::size_t position) {
    if (position >= logic_->size()) syntaxError();
    position_ = position;
    next_ = -1;
}

void TokenReader::takeField(int32_t fieldNumber) {
    fieldNumber_ = fieldNumber;
    // The field's text is copied now: the next field read reuses its buffer.
    const char* value = fieldValue_ ? fieldValue_(fieldNumber_) : nullptr;
    const std::size_t length = value != nullptr ? strnlen(value, kMaxText) : 0;
    std::memcpy(fieldText_, value != nullptr ? value : "", length);
    fieldText_[length] = '\0';
    setText(fieldText_, length);
}

int8_t TokenReader::readFromBytes() {
    current_ = next_ = -1;
    // A position the decoding did not reach: read the bytes here.
    DecodedToken token;
    pool_.clear();
    if (!decodeToken(*logic_, position_, token, pool_)) {
        setText("", 0);
        type_ = 0;
        code_ = 0;
        position_ = tokenStart_ = token.start;
        syntaxError();
    }
    take(token, pool_.data() + token.textOffset);
    return type_;
}

void TokenReader::VRi_GetHardToken(char expected, int id) {
    VRi_GetToken();
    if (is(expected)) return;
    int32_t code = id >= 1 && id <= 24 ? 2073 + id : 2073;
    errors_.fail(code, "VRi_GetHardToken");
}

}  // namespace vetra
