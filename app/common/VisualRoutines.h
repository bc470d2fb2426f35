#pragma once
// Routines the windows share: the mouse pointer during long work, the
// colours of an entry control that has the focus, the case caption of the
// data-entry window with its mark for unsaved changes, starting a program and
// waiting for it, and whether a window is loaded.

#include <QString>
#include <QVariant>

class QWidget;

// The screen's mouse pointer becomes the hourglass, or the default again.
// Like a single screen setting (not a stack): one SetDefaultPointer undoes
// any number of SetHourglassPointer calls.
void SetHourglassPointer();
void SetDefaultPointer();

// An entry control that gains the focus shows white text on navy; one that
// loses it black text on white.
void SetFocusColors(QWidget *control);
void ResetFocusColors(QWidget *control);

// The loaded window of that name (any case), or nullptr. A window is loaded
// from its construction until it is destroyed, shown or not.
QWidget *FindLoadedForm(const QString &name);
bool IsFormLoaded(const QString &name);

// Enables the data-entry window frmAbsGrid and, for mode 1 (saved), 2 (new)
// or 3 (copy), sets its case caption pnlCase to the mode's label, a blank,
// the abstract number and the modified mark (" " for mode 1, "*" else).
// Another mode leaves the caption as it is.
void ShowCaseCaption(int abstractNumber, int mode);

// The case caption pnlCase as shown (kept also while the window is not
// loaded), and setting it as it stands.
QString CaseCaptionText();
void SetCaseCaption(const QString &caption);

// While an abstract is open: the last character of the case caption
// becomes "*" (modified) or a blank, and AbstractChanged takes the flag.
// Marking it modified also clears AbstractSaved. Does nothing while no
// abstract is open.
void SetModified(const QVariant &modified);

// Starts the command line as a process and waits, without a time limit,
// until it ends; returns its exit code, or -1 when it cannot be started or
// does not end normally. The calling window does not respond meanwhile.
int RunAndWait(const QString &commandLine);

// Clears the clipboard and runs the system's plain text editor through
// RunAndWait ("notepad" where there is one); without one, says so (text 1965).
void RunNotepad();
