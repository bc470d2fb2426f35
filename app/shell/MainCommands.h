#pragma once
// The commands of the main window's menu bar and toolbar, the guards that
// settle the open abstract before a command runs, and the administrator
// gate. Commands of other subsystems are reached through Subsystems.h.

class frmTavrin;

// Connects every menu item and toolbar button of the window to its command.
void ConnectMainCommands(frmTavrin *window);

// Before a command that needs the open abstract settled: a changed or new
// abstract goes through the save prompt (a cancel ends the command silently,
// a refused save with text 523), then an open abstract is closed. True when
// the command may go on.
bool SaveGuard();

// Before an administration window: asks for the administrator password
// once per run. True when it has been accepted.
bool AdminGate();

// The configuration command (after the gate): the "System Preferences"
// window, then, when the configured display type changed while an abstract
// is open, the offer to show the abstract in it.
void ConfigurationCommand();

// The batch re-check of the completion status of unexported abstracts.
void BatchRecheckCommand();

// The restore command: refused while an abstract is open.
void RestoreCommand();

// The About box, modal.
void AboutCommand();

// The export: first the silent completion re-check of the unexported
// abstracts, then the export window, modal.
void StartExport();
