/*
 * Runs script logic by walking its tokens: blockStatements reads a statement, hands it to the
 * matching exec_ routine or to eval_exp, and goes on from wherever that left the reader. Loops,
 * branches and calls work by moving the reader's position, so positions and skip counts must be
 * taken before further tokens are read. Blocks raise level_, which tags the texts made in them,
 * while calls raise callDepth_ and cut the locals back when they end. A return at call depth 1
 * sets endOfEdit_, which the exec_ routines check after running a body so that the whole run
 * unwinds.
 */
#include "Interpreter.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "logic/TextNumber.h"

namespace vetra {

namespace {

// The slow path of VRi_LocalPush, reached when pushAgain cannot repeat the last run's entry. A
// push that fails here raises 2004.
[[gnu::noinline]] void pushSearching(Interpreter& in, std::string_view name, int32_t size, int32_t type, int32_t value,
                                     int32_t& place) {
    guarded(in.errors(), 459, "VRi_LocalPush", [&] {
        if (!in.locals().push(name, size, type, value, place)) in.errors().fail(2004, "VRi_LocalPush");
    });
}

// The low four bits select the element type, so higher flag bits do not change the size. An
// unlisted type gives 0 and thus an array of no bytes.
int32_t elementSize(int32_t type) {
    switch (type & 0x0F) {
    case 1: return 1;
    case 2: return 2;
    case 3:
    case 4: return 4;
    default: return 0;
    }
}

}  // namespace

// The reader is built from hooks_ and not from the parameter, which has been moved from by then.
// This needs hooks_ to be declared before reader_, as members are initialised in declaration
// order.
Interpreter::Interpreter(EngineErrors& errors, MemoryTable& memory, int32_t& tableOpenMode, Hooks hooks)
    : errors_(errors), memory_(memory), tableOpenMode_(tableOpenMode), hooks_(std::move(hooks)),
      reader_(errors, hooks_.fieldValue) {}

void Interpreter::releaseRun() {
    // Array storage is allocated at this level, so references to arrays end here.
    memory_.VRi_FreeLevel(kRunLevel);
    tableOpenMode_ = 0;
    if (hooks_.endOfRun) hooks_.endOfRun();
}

int32_t Interpreter::VRi_interpret(const std::string& logic) {
    if (logic.empty() || logic[0] == '\0') return 1;
    // Kept until the next run, as the reader still points into it.
    readLogic_ = std::make_unique<DecodedLogic>(logic);
    return VRi_interpret(*readLogic_);
}

int32_t Interpreter::runFromTokens(const DecodedLogic& logic) { return runLogic(logic, nullptr, false); }

const CompiledStatement* Interpreter::firstStatement(const DecodedLogic& logic) {
    // What compiledStatement() finds once the reader starts at the body.
    if (logic.empty() || !logic.headerValid()) return nullptr;
    // The body start is a position in the logic, while statements are kept by token index, hence
    // the step through the token.
    const DecodedToken* token = logic.tokenAt(logic.bodyStart());
    return token != nullptr ? logic.statements().at(logic.indexOf(*token)) : nullptr;
}

// With blockMode false one statement runs, unless it is a "{", which switches the mode on and
// keeps the loop going to the matching "}". The caller has already raised level_. Leaving by "}"
// lowers it but frees nothing; falling out of the loop frees myLevel as well.
[[gnu::always_inline]] inline int32_t Interpreter::blockStatements(bool blockMode, uint32_t myLevel, int32_t status) {
    do {
        if (const CompiledStatement* statement = compiledStatement()) {
            // kEnded leaves at once, whereas kLeft goes through the release below. The continue
            // still tests the loop condition, so outside block mode a single compiled statement is
            // enough.
            const Flow flow = runCompiled(statement, blockMode, status);
            if (flow == Flow::kEnded) return status;
            if (flow == Flow::kLeft) break;
            continue;
        }
        int8_t type = reader_.VRi_GetToken();
        const char c = reader_.code();
        if (type == kVariable || type == kFunction) {
            // eval_exp reads the expression from its first token, so the token that identified the
            // statement has to go back.
            reader_.putBack();
            eval_exp();
            reader_.VRi_GetHardToken(';', 6);
        } else if (type == kBrace && c == '{') {
            blockMode = true;
        } else if (type == kBrace && c == '}') {
            // What the block made stays until an enclosing runner ends;
            // the level goes back so that levels stay below 100.
            --level_;
            return status;
        } else if (type == kBranch && c == code::kIf) {
            status = exec_if();
        } else if (type == kBranch && c == code::kWhile) {
            status = exec_while();
        } else if (type == kBranch && c == code::kFor) {
            status = exec_for();
        } else if (type == kBranch && c == code::kDo) {
            status = exec_do();
        } else if (type == kBranch && c == code::kElse) {
            skip_else_block();
        } else if (type == kKeyword && (c == code::kChar || c == code::kInt)) {
            reader_.putBack();
            decl_var();
        } else if (type == kKeyword && c == code::kReturn) {
            returnValue_ = eval_exp();
            // At depth 1 the return ends the run and its value is handed straight up. In a deeper
            // call it leaves this block, and the value stays in returnValue_.
            if (callDepth_ == 1) {
                endOfEdit_ = true;
                return returnValue_;
            }
            status = returnValue_;
            break;
        }
        // A nested statement may have met the run's return; reading on would execute what follows
        // it.
        if (endOfEdit_) return status;
    } while (!reader_.isEnd() && blockMode);
    memory_.VRi_FreeLevel(myLevel);
    --level_;
    return status;
}

// For a caller that has already consumed the "{" and raised level_. Neither is done here, yet
// blockStatements lowers the level at the end.
int32_t Interpreter::readOnInBlock(uint32_t myLevel, int32_t status) { return blockStatements(true, myLevel, status); }

int32_t Interpreter::interp_block(bool blockMode) {
    return guarded(errors_, 456, "interp_block", [&]() -> int32_t {
        // Bounds the recursion of nested blocks, so deep nesting raises an error before the native
        // stack is used up.
        DepthGuard depth(nesting_, kMaxNesting, errors_, 456, "interp_block");
        const uint32_t myLevel = ++level_;
        return blockStatements(blockMode, myLevel, 0);
    });
}

void Interpreter::skip_else_block() {
    // This token is taken as the opening brace, which is why depth starts at 1. For "{ a { b } c
    // }" the depth then goes 2, 1, 0.
    reader_.VRi_GetToken();
    int depth = 1;
    while (depth > 0) {
        reader_.VRi_GetToken();
        if (reader_.isEnd()) return;
        if (reader_.type() == kBrace) depth += reader_.code() == '{' ? 1 : -1;
    }
}

// After an if's true branch: its else, if any, is skipped.
int32_t Interpreter::afterTrueBranch(int32_t status) {
    if (endOfEdit_) return status;
    reader_.VRi_GetToken();
    // The else token carries the length of its own branch. Another token belongs to the next
    // statement and is put back.
    if (reader_.type() == kBranch && reader_.code() == code::kElse)
        reader_.skipForward(reader_.skipCount());
    else
        reader_.putBack();
    return status;
}

int32_t Interpreter::exec_if() {
    // The count belongs to the "if" token and is lost once the next token is read. It is applied
    // after the condition's ")", from where it leads past the true branch.
    const int32_t ifSkip = reader_.skipCount();
    reader_.VRi_GetHardToken('(', 12);
    const int32_t condition = eval_exp();
    reader_.VRi_GetHardToken(')', 12);
    if (condition != 0) {
        return afterTrueBranch(interp_block(false));
    }
    reader_.skipForward(ifSkip);
    reader_.VRi_GetToken();
    if (reader_.type() == kBranch && reader_.code() == code::kElse) return interp_block(false);
    reader_.putBack();
    return 0;
}

int32_t Interpreter::exec_while() {
    const int32_t skip = reader_.skipCount();
    // One call makes at most one pass. Setting the reader back to the "while" token lets the
    // enclosing block meet the loop again: with a condition that holds twice, this routine is
    // entered three times, and the third skips the body.
    const std::size_t loopStart = reader_.tokenStart();
    const int32_t condition = eval_exp();
    if (condition == 0) {
        reader_.skipForward(skip);
        return 0;
    }
    int32_t status = interp_block(false);
    if (endOfEdit_) return status;
    reader_.setPosition(loopStart);
    return 0;
}

int32_t Interpreter::exec_do() {
    const std::size_t loopStart = reader_.tokenStart();
    int32_t status = interp_block(false);
    if (endOfEdit_) return status;
    reader_.VRi_GetToken();
    // The body must be followed by its "while". When the condition is true the reader returns to
    // the "do" token, so the next pass also starts from the enclosing block.
    if (!(reader_.type() == kBranch && reader_.code() == code::kWhile)) errors_.fail(2011, "exec_do");
    if (eval_exp() != 0) reader_.setPosition(loopStart);
    return 0;
}

int32_t Interpreter::exec_for() {
    const int32_t skip = reader_.skipCount();
    reader_.VRi_GetToken();  // the "("
    eval_exp();
    if (!reader_.is(';')) errors_.fail(2012, "exec_for");
    // eval_exp leaves the ";" to be read again, so this read is what moves the position past it to
    // the condition.
    reader_.VRi_GetToken();
    const std::size_t conditionStart = reader_.position();
    for (;;) {
        const int32_t condition = eval_exp();
        if (!reader_.is(';')) errors_.fail(2012, "exec_for");
        reader_.VRi_GetToken();
        const std::size_t stepStart = reader_.position();
        // The step is passed over unevaluated, as it runs after the body. The count starts at 1
        // for the loop's own "("; a step of "f(a)" takes it to 2, 1 and then 0 at the closing one.
        for (int depth = 1; depth > 0;) {
            reader_.VRi_GetToken();
            if (reader_.isEnd()) errors_.fail(2012, "exec_for");
            if (reader_.type() == kDelimiter && reader_.is('(')) ++depth;
            if (reader_.type() == kDelimiter && reader_.is(')')) --depth;
        }
        if (condition == 0) {
            reader_.skipForward(skip);
            return 0;
        }
        int32_t status = interp_block(false);
        if (endOfEdit_) return status;
        // The order of a pass is condition, body, step, with the reader jumping back for the step
        // and again for the condition.
        reader_.setPosition(stepStart);
        eval_exp();
        reader_.setPosition(conditionStart);
    }
}

void Interpreter::decl_var() {
    guarded(errors_, 457, "decl_var", [&] {
        reader_.VRi_GetToken();
        const int32_t base = reader_.code() == code::kChar ? vartype::kChar : vartype::kInt;
        for (;;) {
            // Each name gets a fresh entry, so in "int *p, b[10], c;" the pointer and array marks
            // stay with their own names.
            VariableEntry entry;
            entry.type = base;
            entry.size = base == vartype::kChar ? 1 : 0;
            reader_.VRi_GetToken();
            if (reader_.type() == kOperator && reader_.is('*')) {
                entry.type |= vartype::kPointer;
                reader_.VRi_GetToken();
            }
            if (reader_.type() != kVariable) errors_.fail(2002, "decl_var");
            entry.name = reader_.text();
            reader_.VRi_GetToken();
            if (reader_.type() == kDelimiter && reader_.is('[')) {
                entry.type |= vartype::kArray;
                const int32_t size = eval_exp();
                // The entry's value becomes a reference to the storage, while its size holds the
                // number of elements and not of bytes.
                entry.value = arrayStorage(entry.type, size);
                reader_.VRi_GetHardToken(']', 19);
                reader_.VRi_GetToken();
                entry.size = size;
            }
            VRi_LocalPush(entry);
            if (reader_.type() == kOperator && reader_.is(',')) continue;
            if (reader_.type() == kDelimiter && reader_.is(';')) return;
            errors_.fail(2002, "decl_var");
        }
    });
}

int32_t Interpreter::arrayStorage(int32_t type, int32_t size) {
    // Computed in 64 bits so the limit check sees the true size: 1073741824 elements of 4 bytes
    // would wrap to 0 in 32 bits.
    const int64_t bytes = int64_t(size) * elementSize(type);
    // Storage is reached through 16-bit offsets of a reference.
    if (size < 0 || bytes > int64_t(MemoryTable::kMaxReferenceOffset)) errors_.fail(2001, "decl_var");
    // Run level keeps the array beyond the block that declares it, until releaseRun. A null lock
    // is accepted for an array of no bytes.
    uint32_t handle = memory_.VRi_AllocMem(kRunLevel, 45, 0, uint32_t(bytes));
    if (memory_.VRi_LockMem(handle) == nullptr && bytes > 0) errors_.fail(2001, "decl_var");
    return int32_t(MemoryTable::reference(handle, 0));
}

void Interpreter::VRi_LocalPush(const VariableEntry& entry) {
    int32_t place = -1;
    VRi_LocalPush(entry, place);
}

void Interpreter::VRi_LocalPush(const VariableEntry& entry, int32_t& place) {
    VRi_LocalPush(entry.name, entry.size, entry.type, entry.value, place);
}

void Interpreter::VRi_LocalPush(std::string_view name, int32_t size, int32_t type, int32_t value, int32_t& place) {
    // A run's first entry goes to its edit's own frame, where its last run left its names.
    locals_.useFrame(logic_);
    // What the last run declared next: nothing to search, nothing that can fail.
    if (locals_.pushAgain(name, size, type, value, place)) return;
    pushSearching(*this, name, size, type, value, place);
}

VariableEntry* Interpreter::VRi_FindVar(const std::string& name, bool mustExist) {
    int32_t place = -1;
    return VRi_FindVar(name, mustExist, place);
}

VariableEntry* Interpreter::findVariable(const std::string& name, bool mustExist, int32_t& place) {
    return guarded(errors_, 465, "VRi_FindVar", [&]() -> VariableEntry* {
        VariableEntry* entry = locals_.find(name, place);
        // A null result reaches the caller just when mustExist is false.
        if (entry == nullptr && mustExist) errors_.fail(2010, "VRi_FindVar");
        return entry;
    });
}

void Interpreter::func_push(int32_t count) {
    guarded(errors_, 464, "func_push", [&] {
        if (callStackIndex_ >= kMaxCalls) errors_.fail(2009, "func_push");
        // The number kept is the count of locals before the call, which call() uses to cut them
        // back.
        callStack_[std::size_t(callStackIndex_++)] = count;
    });
}

int32_t Interpreter::func_pop() {
    return guarded(errors_, 463, "func_pop", [&]() -> int32_t {
        if (callStackIndex_ <= 0) errors_.fail(2008, "func_pop");
        return callStack_[std::size_t(--callStackIndex_)];
    });
}

int Interpreter::get_args() {
    return guarded(errors_, 460, "get_args", [&]() -> int {
        reader_.VRi_GetHardToken('(', 12);
        std::vector<int32_t> values;
        reader_.VRi_GetToken();
        if (!(reader_.type() == kDelimiter && reader_.is(')'))) {
            reader_.putBack();
            for (;;) {
                if (int(values.size()) == kMaxArguments) errors_.fail(2078, "VRi_GetHardToken");
                values.push_back(eval_exp());
                reader_.VRi_GetToken();
                if (reader_.type() == kOperator && reader_.is(',')) continue;
                if (reader_.type() == kDelimiter && reader_.is(')')) break;
                errors_.fail(2085, "VRi_GetHardToken");
            }
        }
        // Arguments are evaluated left to right and pushed last to first, so f(1, 2, 3) leaves 1
        // on top, where get_params looks for its first parameter. They have no names yet.
        for (std::size_t i = values.size(); i-- > 0;) {
            VariableEntry argument;
            argument.value = values[i];
            VRi_LocalPush(argument);
        }
        return int(values.size());
    });
}

void Interpreter::get_params(int arguments) {
    guarded(errors_, 461, "get_params", [&] {
        reader_.VRi_GetHardToken('(', 12);
        int parameters = 0;
        reader_.VRi_GetToken();
        if (!(reader_.type() == kDelimiter && reader_.is(')'))) {
            for (;;) {
                if (!(reader_.type() == kKeyword &&
                      (reader_.code() == code::kInt || reader_.code() == code::kChar)))
                    errors_.fail(2006, "get_params");
                // Arguments and parameters pair by position: as many of each.
                if (parameters >= arguments) errors_.fail(2078, "VRi_GetHardToken");
                // With 5 locals before the call and two arguments the count is 7, so the
                // parameters bind to entries 6 and 5. Binding names an entry in place; a push in
                // this loop would shift the reckoning.
                const std::size_t argument = locals_.count() - 1 - std::size_t(parameters);
                reader_.VRi_GetToken();
                if (reader_.type() != kVariable) errors_.fail(2006, "get_params");
                locals_.bindParameter(argument, reader_.text());
                ++parameters;
                reader_.VRi_GetToken();
                if (reader_.type() == kOperator && reader_.is(',')) {
                    reader_.VRi_GetToken();
                    continue;
                }
                if (reader_.type() == kDelimiter && reader_.is(')')) break;
                errors_.fail(2007, "get_params");
            }
        }
        if (parameters != arguments) errors_.fail(2078, "VRi_GetHardToken");
    });
}

void Interpreter::call() {
    guarded(errors_, 455, "call", [&] {
        // The token's first character is the function's index. It must be taken before get_args
        // reads on.
        const int k = static_cast<unsigned char>(reader_.first());
        const auto& offsets = logic_->functionOffsets();
        if (k >= logic_->functionCount() || offsets[std::size_t(k)] <= 0 ||
            std::size_t(offsets[std::size_t(k)]) >= logic_->bytes().size())
            errors_.fail(2005, "call");
        ++callDepth_;
        // Taken before the arguments are pushed, so cutting back to it removes them along with the
        // function's own locals.
        const std::size_t savedCount = locals_.count();
        bool pushed = false;
        std::size_t returnPosition = 0;
        try {
            const int arguments = get_args();
            // The reader now stands after the call's ")", where the caller's expression resumes.
            returnPosition = reader_.position();
            func_push(int32_t(savedCount));
            pushed = true;
            reader_.setPosition(std::size_t(offsets[std::size_t(k)]));
            get_params(arguments);
            interp_block(false);
        } catch (...) {
            // A failure in get_args or func_push leaves no entry on the call stack, so there is
            // one to drop just when pushed is set.
            if (pushed) --callStackIndex_;
            locals_.truncate(savedCount);
            --callDepth_;
            throw;
        }
        reader_.setPosition(returnPosition);
        locals_.truncate(std::size_t(func_pop()));
        --callDepth_;
    });
}

std::optional<std::string> Interpreter::textOf(int32_t reference) const {
    MemoryTable::Span span = memory_.resolve(uint32_t(reference));
    // A reference that does not resolve gives no value, which differs from an empty text. The
    // length is bounded by the block in case it has no zero byte.
    if (span.data == nullptr) return std::nullopt;
    const char* text = reinterpret_cast<const char*>(span.data);
    return std::string(text, strnlen(text, span.size));
}

std::string Interpreter::textArgument() {
    reader_.VRi_GetToken();
    // Literals and field references carry their text in the token. Other arguments are evaluated
    // to a reference, and one that does not resolve becomes an empty text.
    if (reader_.type() == kString || reader_.type() == kFieldRef) return reader_.text();
    reader_.putBack();
    return textOf(eval_exp()).value_or(std::string());
}

// The view points into the memory block without a copy, so it must not be used after that block is
// freed.
std::string_view Interpreter::textAt(int32_t reference) const {
    MemoryTable::Span span = memory_.resolve(uint32_t(reference));
    if (span.data == nullptr) return {};
    const char* text = reinterpret_cast<const char*>(span.data);
    return std::string_view(text, strnlen(text, span.size));
}

void Interpreter::textInto(int32_t reference, std::string& out) const { out.assign(textAt(reference)); }

void Interpreter::textArgumentInto(std::string& out) {
    reader_.VRi_GetToken();
    if (reader_.type() == kString || reader_.type() == kFieldRef) {
        // The token's text is copied out here, before the reader moves on to another token.
        out.assign(reader_.textView());
        return;
    }
    reader_.putBack();
    textInto(eval_exp(), out);
}

// Each string has its own allocation, so its address holds when the vector grows.
void Interpreter::addWorkText() { workTexts_.push_back(std::make_unique<std::string>()); }

int32_t Interpreter::newText(std::string_view text, int32_t kind) {
    // One byte is added for the closing zero: 5 characters take 6 bytes. Longer texts are cut so
    // that text and zero stay within the largest reference offset. The block belongs to the
    // current level and goes when that level is freed.
    std::size_t size = std::min<std::size_t>(text.size() + 1, MemoryTable::kMaxReferenceOffset);
    // Cut to the block, which ends with a zero.
    const uint32_t handle = memory_.allocHolding(level_, kind, text.substr(0, size - 1), uint32_t(size));
    return int32_t(MemoryTable::reference(handle, 0));
}

}  // namespace vetra
