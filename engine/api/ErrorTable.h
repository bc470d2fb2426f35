// The engine's table of error codes: one row per code with the routine that
// sets it and its message. Constant; shared by the exports and the engine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vetra {

struct EngineErrorRow {
    int32_t code;
    const char* routine;
    const char* message;
};

// All rows in table order: 0, -1, -2, -3, then ascending, ending with 9999.
const EngineErrorRow* engineErrorRows();
std::size_t engineErrorRowCount();

// The row of a code, or nullptr when the table has none.
const EngineErrorRow* findEngineError(int32_t code);

// VRi_GetEngineErrorMessage: 0 with both texts copied (cut to the buffers,
// always NUL-terminated), 1000 when the code is not in the table.
int32_t getEngineErrorMessage(int32_t code, char* message, int32_t messageLength,
                              char* routine, int32_t routineLength);

// VRi_ExportErrorList: writes "code,"routine","message"\r\n" for every row
// but the placeholder 9999. 0, or 9000 when the file cannot be written.
int32_t exportErrorList(const char* path);

}  // namespace vetra
