#include "DecodedLogic.h"

#include <cctype>
#include <cstring>

#include "TextNumber.h"
#include "TokenReader.h"
#include "TokenTable.h"

namespace vetra {

namespace {

unsigned char byteAt(const std::string& logic, std::size_t i) {
    return i < logic.size() ? static_cast<unsigned char>(logic[i]) : 0;
}

// The two-digit length of a literal at i, checked against the logic and the
// token text's room; false when it does not fit.
bool literalLength(const std::string& logic, std::size_t i, std::size_t& length) {
    const unsigned char a = byteAt(logic, i), b = byteAt(logic, i + 1);
    if (!std::isdigit(a) || !std::isdigit(b)) return false;
    length = std::size_t(a - '0') * 10 + std::size_t(b - '0');
    if (length > TokenReader::kMaxText || i + 2 + length > logic.size()) return false;
    for (std::size_t k = 0; k < length; ++k)
        if (byteAt(logic, i + 2 + k) == 0) return false;  // the literal runs past the logic's end
    return true;
}

}  // namespace

bool decodeToken(const std::string& logic, std::size_t position, DecodedToken& token, std::string& pool) {
    token = DecodedToken{};
    while (byteAt(logic, position) == '\n') ++position;
    token.start = token.next = uint32_t(position);
    auto setText = [&](const char* text, std::size_t length) {
        token.textOffset = uint16_t(pool.size());
        token.textLength = uint8_t(length);
        token.first = length > 0 ? text[0] : '\0';
        pool.append(text, length);
        pool.push_back('\0');
    };
    setText("", 0);
    const unsigned char c = byteAt(logic, position);
    if (c == 0 || c == 'n') {
        token.type = kDelimiter;
        token.code = code::kEnd;
        return true;
    }
    const TokenRow* row = tokenRowForByte(c);
    if (c == 'M' || c == 'm') {
        const unsigned char index = byteAt(logic, position + 1);
        if (index < 'A') return false;
        token.type = kFunction;
        token.code = char(c);
        const char text = char(index - 'A');
        setText(&text, 1);
        token.next = uint32_t(position + 2);
    } else if (c == 'U' || c == 'N') {
        std::size_t length = 0;
        if (!literalLength(logic, position + 1, length)) return false;
        if (c == 'N' && length > TokenReader::kMaxName) return false;
        setText(logic.data() + position + 3, length);
        token.type = c == 'U' ? kNumber : kVariable;
        if (c == 'U') token.number = leadingInteger(std::string_view(logic.data() + position + 3, length));
        token.next = uint32_t(position + 3 + length);
    } else if (c == '"') {
        std::size_t length = 0;
        if (!literalLength(logic, position + 1, length)) return false;
        setText(logic.data() + position + 3, length);
        token.type = kString;
        token.code = row->code;
        token.next = uint32_t(position + 3 + length);
    } else if (c == '\'') {
        const unsigned char ch = byteAt(logic, position + 1);
        if (ch == 0) return false;
        token.type = kCharConst;
        token.code = char(ch);
        setText(reinterpret_cast<const char*>(&ch), 1);
        token.next = uint32_t(position + 2);
    } else if (c == '#') {
        std::size_t i = position + 1;
        int32_t sign = 1;
        if (byteAt(logic, i) == '-') {
            sign = -1;
            ++i;
        }
        const std::size_t first = i;
        int64_t number = 0;
        while (std::isdigit(byteAt(logic, i)) && i - first < 9) number = number * 10 + (byteAt(logic, i++) - '0');
        if (i == first || std::isdigit(byteAt(logic, i))) return false;
        token.type = kFieldRef;
        token.code = '#';
        token.fieldNumber = int32_t(number) * sign;
        token.next = uint32_t(i);
    } else if (row != nullptr && row->type == kBranch) {
        // The skip count: four characters, leading blanks or zeros allowed.
        int32_t skip = 0;
        std::size_t i = position + 1;
        while (i < position + 5 && byteAt(logic, i) == ' ') ++i;
        for (; i < position + 5 && std::isdigit(byteAt(logic, i)); ++i) skip = skip * 10 + (byteAt(logic, i) - '0');
        for (std::size_t k = position + 1; k < position + 5; ++k)
            if (byteAt(logic, k) == 0) return false;
        token.type = kBranch;
        token.code = row->code;
        setText(&row->code, 1);
        token.skip = skip;
        token.next = uint32_t(position + 5);
    } else if (row != nullptr && row->type == kConstant) {
        token.type = kConstant;
        token.code = row->code;
        setText(reinterpret_cast<const char*>(&c), 1);
        token.next = uint32_t(position + 1);
    } else if (row != nullptr) {
        token.type = row->type;
        token.code = row->code;
        setText(&row->code, 1);
        token.next = uint32_t(position + 1);
    } else {
        return false;
    }
    return true;
}

DecodedLogic::DecodedLogic(const std::string& logic, bool compileExpressions, bool compileStatements)
    : bytes_(logic.c_str()) {
    bytes_.push_back('\0');
    slots_.assign(bytes_.size(), -1);
    if (empty()) return;
    // The function table: a count letter, then five digits per function.
    const int count = static_cast<unsigned char>(bytes_[0]) - 64;
    if (count < 0 || count > kMaxFunctions || 1 + 5 * std::size_t(count) >= bytes_.size()) return;
    for (int k = 0; k < count; ++k) {
        int32_t offset = 0;
        for (int d = 0; d < 5; ++d) {
            const char c = bytes_[1 + 5 * std::size_t(k) + std::size_t(d)];
            if (!std::isdigit(static_cast<unsigned char>(c))) return;
            offset = offset * 10 + (c - '0');
        }
        functionOffsets_[std::size_t(k)] = offset;
    }
    headerValid_ = true;
    functionCount_ = count;
    bodyStart_ = 1 + 5 * std::size_t(count);
    if (bytes_.size() > kMaxDecoded) return;
    walk(bodyStart_);
    for (int k = 0; k < count; ++k) walk(std::size_t(functionOffsets_[std::size_t(k)]));
    linkTokens();
    if (!compileExpressions) return;
    compiled_.compile(*this);
    if (compileStatements) statements_.compile(*this);
}

// Each token learns the token read after it, so that reading on needs no
// look-up by position.
void DecodedLogic::linkTokens() {
    for (DecodedToken& token : tokens_) {
        const DecodedToken* after = tokenAt(token.next);
        token.after = after != nullptr ? int16_t(after - tokens_.data()) : int16_t(-1);
    }
}

// Decodes token after token from `from` until the end of a body, malformed
// bytes or a token decoded already.
void DecodedLogic::walk(std::size_t from) {
    std::size_t position = from;
    while (position < bytes_.size() && slots_[position] < 0) {
        if (tokens_.size() >= kMaxDecoded || pool_.size() + TokenReader::kMaxText + 2 > 0xFFFF) return;
        DecodedToken token;
        if (!decodeToken(bytes_, position, token, pool_)) return;
        const int16_t index = int16_t(tokens_.size());
        tokens_.push_back(token);
        // Reading from any of the line feeds before the token gives it too.
        for (std::size_t p = position; p <= token.start && p < slots_.size(); ++p)
            if (slots_[p] < 0) slots_[p] = index;
        if (token.type == kDelimiter && token.code == code::kEnd) return;
        position = token.next;
    }
}

}  // namespace vetra
