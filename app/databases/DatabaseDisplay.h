#pragma once
// What the database steps show while they work: the main window's status
// panel and progress gauge, the wait box of the first creation and the busy
// pointer. The main window installs its own; without one the wait box and
// the pointer are shown (when the program has windows) and the panels are
// not. Tests install a recorder.

#include <QString>

class DatabaseDisplay
{
public:
    virtual ~DatabaseDisplay() = default;
    virtual void setStatus(const QString &text) {}        // frmTavrin.pnlStatus
    virtual void showProgress(int percent) {}             // frmTavrin.pnlBar, shown with its percentage
    virtual void hideProgress() {}
    virtual void showWaitBox(const QString &label) {}     // frmPause with Label1
    virtual void closeWaitBox() {}
    virtual void setHourglass(bool on) {}                 // the busy pointer
    virtual bool isMainWindowVisible() const { return false; }
};

// Installs the display used from now on (nullptr: the plain one). The caller keeps ownership.
void installDatabaseDisplay(DatabaseDisplay *display);
DatabaseDisplay &databaseDisplay();
// Lets pending window events run (between long steps).
void letEventsRun();
