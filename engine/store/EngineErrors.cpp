/*
 * Looks up a code's message; repeating the recorded code returns early, keeping any text
 * setMessage put in.
 */
#include "EngineErrors.h"

#include "api/ErrorTable.h"

namespace vetra {

void EngineErrors::VRi_SetLastEngineError(int32_t code) {
    if (code == last_) return;
    const EngineErrorRow* row = findEngineError(code);
    if (row == nullptr) {
        last_ = -1;
        return;
    }
    message_ = row->message;
    last_ = code;
}

}  // namespace vetra
