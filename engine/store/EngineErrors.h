// The last engine error of one metafile object and the failure convention
// every internal operation follows: a failing step records its code, the
// operation's handler records its own code only when none is recorded yet,
// and the failure travels on as an EngineFailure naming the operation.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vetra {

class EngineFailure : public std::runtime_error {
public:
    explicit EngineFailure(const std::string& routine) : std::runtime_error(routine) {}
};

class EngineErrors {
public:
    int32_t last() const { return last_; }
    const std::string& message() const { return message_; }

    // VRi_SetLastEngineError: a code absent from the error table is kept as -1
    // and leaves the message as it was.
    void VRi_SetLastEngineError(int32_t code);

    void recordIfNone(int32_t code) {
        if (last_ == 0) VRi_SetLastEngineError(code);
    }

    // A failing step: records its specific code and fails the operation.
    [[noreturn]] void fail(int32_t code, const char* routine) {
        VRi_SetLastEngineError(code);
        throw EngineFailure(routine);
    }

    // Replaces the message text without touching the code (a failed memo seek
    // and the edit-set loader's missing-field text use this).
    void setMessage(const std::string& text) { message_ = text; }

private:
    int32_t last_ = 0;
    std::string message_;
};

// Runs one internal operation under the failure convention: whatever escapes
// it is recorded as ownCode when nothing is recorded yet and rethrown as an
// EngineFailure carrying the operation's name.
template <class Body>
auto guarded(EngineErrors& errors, int32_t ownCode, const char* name, Body&& body)
    -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        errors.recordIfNone(ownCode);
        throw EngineFailure(name);
    }
}

}  // namespace vetra
