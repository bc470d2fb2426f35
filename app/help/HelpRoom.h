#pragma once
// The help room's object behind the desktop's services: it opens the
// program's help file (HelpFile) in the one help window of the run, and
// offers the printer dialog and the plain-text editor window
// (DesktopTools.cpp). InstallHelp() makes it the program's for the whole run.

#include "HelpWindow.h"
#include "Subsystems.h"

#include <QPointer>

class HelpDesk : public DesktopServices
{
public:
    ~HelpDesk() override;
    // 0 the default topic, 1 the contents page, 3 the search; any other
    // number is taken for the default topic.
    void ShowHelp(int command) override;
    // A context without a topic opens the default topic.
    void ShowHelpContext(int contextId) override;
    // The printer dialog over the program's printer, modal over the main window.
    void ShowPrinterSetup() override;
    // An empty plain-text editor window; returns when it is closed.
    void RunNotepad() override;

    // The open window, nullptr when none (for tests).
    HelpWindow *window() const { return m_window; }

private:
    // The window on the current help file, made at first use; nullptr (after
    // a message naming the file) when the file is missing or unreadable.
    HelpWindow *openWindow();

    QPointer<HelpWindow> m_window;
    QString m_file;
};

void InstallHelp();
