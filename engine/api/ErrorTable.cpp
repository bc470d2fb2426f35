/*
 * Looks up engine error codes in one constant array and writes that array out as comma-separated
 * text. Both the message lookup and the export read the same rows, so a row added to the include
 * file reaches both. Nothing is changed after start-up, so lookups need no set-up call or lock.
 */
#include "ErrorTable.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace vetra {

namespace {

// The array takes its length from the included rows, and engineErrorRowCount derives the count
// from it, so no number needs updating when a row is added.
const EngineErrorRow kRows[] = {
#include "ErrorRows.inc"
};

constexpr int32_t kPlaceholderCode = 9999;

// With outLength 5 and the text "abcdefgh", room is 4 and the buffer gets "abcd" and a NUL. A null
// or zero-length buffer is skipped, so a caller may ask for one text alone.
void copyCut(char* out, int32_t outLength, const char* text) {
    if (out == nullptr || outLength <= 0) return;
    std::size_t n = std::strlen(text);
    // Relies on the check above: a length of 0 or less would wrap to a huge unsigned value here.
    std::size_t room = static_cast<std::size_t>(outLength) - 1;
    if (n > room) n = room;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

const EngineErrorRow* engineErrorRows() { return kRows; }
std::size_t engineErrorRowCount() { return sizeof kRows / sizeof kRows[0]; }

const EngineErrorRow* findEngineError(int32_t code) {
    // A linear scan, so the rows need no sorting; if a code stood twice, the first row would win.
    for (const EngineErrorRow& row : kRows)
        if (row.code == code) return &row;
    return nullptr;
}

int32_t getEngineErrorMessage(int32_t code, char* message, int32_t messageLength,
                              char* routine, int32_t routineLength) {
    const EngineErrorRow* row = findEngineError(code);
    // Returns before any copying, so both buffers keep their old content for an unknown code.
    if (row == nullptr) return 1000;
    copyCut(message, messageLength, row->message);
    copyCut(routine, routineLength, row->routine);
    return 0;
}

int32_t exportErrorList(const char* path) {
    // Binary mode keeps the "\r\n" of each row as written; text mode on Windows would turn it into
    // "\r\r\n". A null path writes EditErrs.csv in the current directory.
    std::FILE* file = std::fopen(path != nullptr ? path : "EditErrs.csv", "wb");
    // A list that cannot be written is a failure of the export, not a success.
    if (file == nullptr) return 9000;
    bool ok = true;
    for (const EngineErrorRow& row : kRows) {
        if (row.code == kPlaceholderCode) continue;
        std::string line = std::to_string(row.code) + ",\"" + row.routine + "\",\"" +
                           row.message + "\"\r\n";
        // A short write is remembered but does not leave the loop, so the file is still closed
        // below.
        if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) ok = false;
    }
    // Buffered data may reach the disk only at the close, so a failure here counts as a failed
    // export too.
    if (std::fclose(file) != 0) ok = false;
    return ok ? 0 : 9000;
}

}  // namespace vetra
