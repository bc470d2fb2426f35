#include "DecodedLogic.h"

#include <cctype>
#include <cstring>
#include <new>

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

// The arrays while the logic is decoded and compiled, before they are laid
// out in the block.
struct DecodedLogic::Building {
    std::vector<int16_t> slots;
    std::vector<DecodedToken> tokens;
    std::string pool;
    CompiledExpressions::Building expressions;
    CompiledStatements::Building statements;
};

DecodedLogic::DecodedLogic(const std::string& logic, bool compileExpressions, bool compileStatements,
                           LogicArena* arena)
    : bytes_(logic.c_str()) {
    bytes_.push_back('\0');
    empty_ = bytes_.size() <= 1;
    Building b;
    b.slots.assign(bytes_.size(), -1);
    slots_.point(b.slots);
    if (!empty()) {
        // The function table: a count letter, then five digits per function.
        const int count = static_cast<unsigned char>(bytes_[0]) - 64;
        bool valid = count >= 0 && count <= kMaxFunctions && 1 + 5 * std::size_t(count) < bytes_.size();
        for (int k = 0; valid && k < count; ++k) {
            int32_t offset = 0;
            for (int d = 0; d < 5 && valid; ++d) {
                const char c = bytes_[1 + 5 * std::size_t(k) + std::size_t(d)];
                valid = std::isdigit(static_cast<unsigned char>(c)) != 0;
                offset = offset * 10 + (c - '0');
            }
            if (valid) functionOffsets_[std::size_t(k)] = offset;
        }
        if (valid) {
            headerValid_ = true;
            functionCount_ = count;
            bodyStart_ = uint32_t(1 + 5 * std::size_t(count));
        }
        if (valid && bytes_.size() <= kMaxDecoded) {
            walk(b, bodyStart_);
            for (int k = 0; k < count; ++k) walk(b, std::size_t(functionOffsets_[std::size_t(k)]));
            tokens_.point(b.tokens);
            pool_.point(b.pool.data(), b.pool.size());
            linkTokens();
            if (const DecodedToken* first = tokenAt(bodyStart_)) bodyToken_ = int16_t(indexOf(*first));
            if (compileExpressions) {
                compiled_.compile(*this, b.expressions);
                if (compileStatements) statements_.compile(*this, b.statements);
            }
        }
    }
    lay(b, arena);
}

void DecodedLogic::FreeBlock::operator()(std::byte* block) const {
    ::operator delete(block, std::align_val_t(kBlockAlignment));
}

DecodedLogic::~DecodedLogic() {
    if (!laid_) return;
    compiled_.release();
    statements_.release();
}

// The arrays moved into one block, in the order a compiled run reads them:
// its statements, their expressions' nodes and call arguments with what was
// prepared for them, the tokens the run places the reader on and their
// texts; then what only the token path and the compilers read.
void DecodedLogic::lay(Building& b, LogicArena* arena) {
    auto layAll = [&](BlockLayout& layout) {
        statements_.lay(layout, b.statements);
        compiled_.layRun(layout, b.expressions);
        layout.put(tokens_, b.tokens);
        layout.putText(pool_, b.pool);
        layout.put(slots_, b.slots);
        compiled_.layRest(layout, b.expressions);
    };
    BlockLayout measure;
    layAll(measure);
    blockSize_ = measure.size();
    std::byte* base = nullptr;
    if (arena != nullptr) {
        base = static_cast<std::byte*>(arena->allocate(blockSize_, kBlockAlignment));
    } else {
        ownBlock_.reset(static_cast<std::byte*>(::operator new(blockSize_, std::align_val_t(kBlockAlignment))));
        base = ownBlock_.get();
    }
    BlockLayout place(base);
    layAll(place);
    laid_ = true;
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
void DecodedLogic::walk(Building& b, std::size_t from) {
    std::size_t position = from;
    while (position < bytes_.size() && b.slots[position] < 0) {
        if (b.tokens.size() >= kMaxDecoded || b.pool.size() + TokenReader::kMaxText + 2 > 0xFFFF) return;
        DecodedToken token;
        if (!decodeToken(bytes_, position, token, b.pool)) return;
        const int16_t index = int16_t(b.tokens.size());
        b.tokens.push_back(token);
        // Reading from any of the line feeds before the token gives it too.
        for (std::size_t p = position; p <= token.start && p < b.slots.size(); ++p)
            if (b.slots[p] < 0) b.slots[p] = index;
        if (token.type == kDelimiter && token.code == code::kEnd) return;
        position = token.next;
    }
}

}  // namespace vetra
