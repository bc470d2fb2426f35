#pragma once
// Opening the three databases of the data folder (compacting them first when
// the master copy says so) and closing all four connections.

#include "Connection.h"

#include <functional>

// What other parts of the program supply to the opening. Each may be empty.
struct OpeningHooks {
    // Shows the restore window modally; a restore that succeeds leaves
    // RegistryConnection open.
    std::function<void()> showRestoreWindow;
};
OpeningHooks &openingHooks();

// Opens RegistryConnection, ControlConnection and CatvalsConnection on the
// files SetupDatabases found, compacting the three files first when
// CompactFlag is set (a compaction that fails leaves its file as it was).
// An abstracts database that will not open is offered for restore; when it
// is not restored, or is held by another program, the program ends after
// the message (ProgramEnd). A code-values or control database that will not
// open is set aside as "<file>.unreadable" and made anew from the master
// copy. Ends with the upgrade phase (RunUpgradePhase).
void OpenDatabases();

// After the databases are open: reads the folder settings (ReadFolderSettings)
// into SelectFolderAtStart and, when it is set, asks for the folder and sets
// up and opens the databases of the chosen folder.
void ApplyFolderOptions();

// Closes each of the four connections on its own (a failure of one does not
// keep the others open) and deletes the master copy. A master copy that
// cannot be deleted raises std::runtime_error.
void CloseDatabases();
