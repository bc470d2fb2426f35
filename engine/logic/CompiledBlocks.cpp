// An if's branch that is a block in braces, run as interp_block(false) runs
// it once its "{" is read: one level and one nesting more, its compiled
// statements in a row, and its "}" taken here, which gives the level back
// and keeps what the block made (as the token path does). Anything else in
// the block is read on token by token by the block's own loop.
#include "TreeWalk.h"

namespace vetra {

namespace {

bool isBrace(const DecodedToken& token, char c) { return token.type == kBrace && token.code == c; }

}  // namespace

int32_t Interpreter::runBranchAfter(int32_t token) {
    const int brace = logic_->token(token).after;
    if (brace < 0 || brace == token || !isBrace(logic_->token(brace), '{')) return interp_block(false);
    return runBlock(brace);
}

int32_t Interpreter::runBlock(int32_t brace) {
    return guarded(errors_, 456, "interp_block", [&]() -> int32_t {
        DepthGuard depth(nesting_, kMaxNesting, errors_, 456, "interp_block");
        const uint32_t myLevel = ++level_;
        reader_.readAt(brace);
        int32_t status = 0;
        for (;;) {
            const CompiledStatement* statement = compiledStatement();
            if (statement == nullptr) {
                const int next = reader_.nextIndex();
                if (next < 0 || !isBrace(logic_->token(next), '}')) return readOnInBlock(myLevel, status);
                reader_.readAt(next);
                --level_;
                return status;
            }
            const Flow flow = runCompiled(statement, true, status);
            if (flow == Flow::kEnded) return status;
            // A return of a function leaves the block, as the end of the logic does.
            if (flow == Flow::kLeft || reader_.isEnd()) break;
        }
        memory_.VRi_FreeLevel(myLevel);
        --level_;
        return status;
    });
}

}  // namespace vetra
