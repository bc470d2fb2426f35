#pragma once
// The program's start: the first language and the text table, the
// single-instance rule, the version text, the splash and then the main
// window, whose load carries out the rest of the start-up.

#include <QDate>
#include <QString>

#include <optional>

class SingleInstance;

// Runs the start: nothing when the main window is loaded and shown and the
// caller is to run the event loop; otherwise the exit code with which this
// copy ends at once: 0 when another copy already runs and has been brought
// to the front (nothing was shown), or the code of a start-up step that
// ended the program (its message shown, the databases closed).
std::optional<int> Main();

// Step 3 of the start: claims the single-instance lock; when another copy
// holds it, runs ActivatePrevInstance. False when this copy must end. The
// instance object lives as long as the application.
bool ClaimSingleInstance(const QString &folder);

// Asks the running copy to bring its main window to the front (restored if
// minimised). True when it did: this copy must end. False when no window of
// it was found (for example while it is still starting): this copy goes on
// as a first copy would, with the application title unchanged.
bool ActivatePrevInstance(SingleInstance &instance);

// What the first copy does when a later copy starts: its visible main window
// frmTavrin is restored if minimised and brought to the front. False when
// there is no such window yet.
bool RaiseMainWindow();

// "major.minor.revision (date)" with the date of the program file in the
// display order of the moment (month first before the language is read).
QString MakeAppVersion(int major, int minor, int revision, const QDate &fileDate);
// The same for the running program: its version and its file's date.
QString BuildAppVersion();
