#pragma once
// The one way the program ends: the main window is closed (close box, the
// Exit command, or the session ending). The close asks for confirmation and
// settles the open abstract; then the configuration in use becomes the
// start-up default, a backup is offered, the databases are closed, the
// master copy removed, every window closed and the event loop left.

#include "Connection.h"

#include <QString>

// The step before the main window closes: false refuses the close (the
// confirmation or the save prompt was cancelled). Asks nothing after an
// accepted online upgrade or while the program is being ended.
bool MainWindowQueryUnload();
// The step when the main window closes (after the query allowed it): the
// default configuration, then CloseTavrin.
void MainWindowUnload();

// Marks the configuration of that name as the one loaded at start (TVDefault)
// and clears the mark of the row that held it, in one transaction. Writes
// nothing when that row already holds the mark or when no name is given.
void MakeConfigInUseDefault(const db::Connection &registry, const QString &configName);

// The backup question; on Yes the backup folder, the closing of the
// databases and the backup wizard.
void OfferBackup();

// AbstractOpen := false, the backup offer, CloseDatabases, every other
// window closed, the event loop left with exit code 0.
void CloseTavrin();

// Ends the program at once and in order, without any question: closes the
// databases (removing the master copy), closes every window and leaves the
// event loop with the exit code. For steps that end the program (ProgramEnd).
void EndProgramNow(int exitCode);
// True once the program has begun to end (CloseTavrin or EndProgramNow).
bool ProgramEnding();
// For tests: the program may run again.
void ResetProgramEnding();
