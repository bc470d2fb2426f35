// One edit's encoded logic decoded once into tokens: each token with its
// kind, code, text, field number, skip count and the position after it,
// found by the byte position where reading starts. The interpreter's token
// reader takes a token from here instead of reading its bytes again; a
// position the decoding never reached, or where the bytes are malformed, is
// read from the bytes when the edit runs, so a malformed logic fails its edit
// with the reader's own code at the same point as before.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CompiledExpressions.h"
#include "CompiledStatements.h"
#include "LogicBlock.h"

namespace vetra {

struct DecodedToken {
    int8_t type = 0;
    char code = 0;
    uint8_t textLength = 0;
    char first = 0;           // the text's first character (NUL when empty)
    uint16_t textOffset = 0;  // in the decoded logic's text pool
    int16_t after = -1;       // the token read from `next`; -1 when not decoded
    uint32_t start = 0;       // the token's first byte (line feeds before it skipped)
    uint32_t next = 0;        // where the token after it starts
    union {
        int32_t fieldNumber = 0;  // field references
        int32_t skip;             // branching keywords (four digits)
        int32_t number;           // number literals: the leading integer of the text
    };
};

// Decodes the token at `position` of `logic` (which ends at its NUL): false
// when the bytes there are not a token. A field reference's text is not
// read here: it is the field's at run time.
bool decodeToken(const std::string& logic, std::size_t position, DecodedToken& token, std::string& pool);

// Starts on a cache line: what a run reads first fills the first lines.
class alignas(64) DecodedLogic {
public:
    static constexpr int kMaxFunctions = 26;
    // Token numbers and text offsets are kept in 16 bits: logic longer
    // than this is read from its bytes as it runs.
    static constexpr std::size_t kMaxDecoded = 0x7FFF;
    // Blocks start on a cache line.
    static constexpr std::size_t kBlockAlignment = 64;

    // `logic` is cut at its first NUL, which then ends it. Without
    // `compileExpressions` every expression and statement is read token by
    // token; without `compileStatements` every statement. The arrays are
    // kept in one block taken from `arena` (an edit set's, whose edits'
    // blocks then follow one another) or, without one, from the heap.
    explicit DecodedLogic(const std::string& logic, bool compileExpressions = true, bool compileStatements = true,
                          LogicArena* arena = nullptr);
    ~DecodedLogic();
    DecodedLogic(const DecodedLogic&) = delete;
    DecodedLogic& operator=(const DecodedLogic&) = delete;

    const std::string& bytes() const { return bytes_; }
    bool empty() const { return empty_; }
    // The function table in front of the logic: false when it is malformed.
    bool headerValid() const { return headerValid_; }
    int functionCount() const { return functionCount_; }
    const std::array<int32_t, kMaxFunctions>& functionOffsets() const { return functionOffsets_; }
    std::size_t bodyStart() const { return bodyStart_; }
    // The token read from bodyStart(); -1 when it must be read from the bytes.
    int bodyToken() const { return bodyToken_; }

    // The token read from `position`, or nullptr when it must be read from the bytes.
    const DecodedToken* tokenAt(std::size_t position) const {
        if (position >= slots_.size()) return nullptr;
        const int k = slots_[position];
        return k < 0 ? nullptr : &tokens_[std::size_t(k)];
    }
    const DecodedToken& token(int index) const { return tokens_[std::size_t(index)]; }
    // The index of a token of this logic.
    int indexOf(const DecodedToken& token) const { return int(&token - tokens_.data()); }
    const char* text(const DecodedToken& token) const { return pool_.data() + token.textOffset; }
    std::size_t tokenCount() const { return tokens_.size(); }
    // The expressions compiled from the decoded tokens.
    const CompiledExpressions& compiled() const { return compiled_; }
    // The statements compiled from the decoded tokens and expressions.
    const CompiledStatements& statements() const { return statements_; }
    // The bytes of the block the arrays are kept in.
    std::size_t blockSize() const { return blockSize_; }

private:
    struct Building;
    void walk(Building& b, std::size_t from);
    void linkTokens();
    void lay(Building& b, LogicArena* arena);

    // What a run reads first: the header, the token a run starts at, then
    // the arrays' places (the arrays follow in the block, in the order a
    // compiled run reads them).
    uint32_t bodyStart_ = 0;
    int16_t bodyToken_ = -1;
    bool headerValid_ = false;
    bool empty_ = true;  // no logic before its NUL
    CompiledStatements statements_;
    Slab<DecodedToken> tokens_;
    Slab<char> pool_;
    CompiledExpressions compiled_;
    Slab<int16_t> slots_;  // per byte: token index, -1 not decoded
    bool laid_ = false;  // the arrays are in the block
    std::string bytes_;
    int functionCount_ = 0;
    std::size_t blockSize_ = 0;
    struct FreeBlock {
        void operator()(std::byte* block) const;
    };
    std::unique_ptr<std::byte, FreeBlock> ownBlock_;  // the block when no arena was given
    std::array<int32_t, kMaxFunctions> functionOffsets_{};
};

}  // namespace vetra
