// The error table's exports; none needs an open metafile.
#include "ErrorTable.h"
#include "MetafileTable.h"
#include "vetra32.h"

// Calls the table directly, while VRerr_GetEngineErrorMessage makes the same call inside
// callGuarded. The lookup itself is shared, so the two cannot drift apart.
int32_t VRi_GetEngineErrorMessage(int32_t code, char* message, int32_t messageLength,
                                  char* routine, int32_t routineLength) {
    return vetra::getEngineErrorMessage(code, message, messageLength, routine, routineLength);
}

int32_t VRi_ExportErrorList(const char* path) { return vetra::exportErrorList(path); }

int32_t VRerr_GetEngineErrorMessage(int32_t code, char* message, int32_t messageLength,
                                    char* routine, int32_t routineLength) {
    return vetra::callGuarded([&] {
        return vetra::getEngineErrorMessage(code, message, messageLength, routine, routineLength);
    });
}

// The export builds a std::string per row, which can throw when memory runs out; that is a reason
// to keep this call inside callGuarded.
int32_t VRerr_ExportErrorList(const char* path) {
    return vetra::callGuarded([&] { return vetra::exportErrorList(path); });
}
