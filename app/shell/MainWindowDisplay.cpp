/*
 * Passes what the database steps report on to the main window's status panel, progress bar and
 * pointer, and owns the wait box.
 */
#include "MainWindowDisplay.h"

#include "VisualRoutines.h"
#include "frmPause.h"
#include "frmTavrin.h"

#include <QLabel>
#include <QProgressBar>

MainWindowDisplay::MainWindowDisplay(frmTavrin *window)
    : m_window(window)
{
}

// Defined here because the header only declares WaitBox, and unique_ptr needs the full type to
// delete it.
MainWindowDisplay::~MainWindowDisplay() = default;

void MainWindowDisplay::setStatus(const QString &text)
{
    m_window->pnlStatus->setText(text);
    // Paints at once, since a long database step may not return to the event loop.
    m_window->pnlStatus->repaint();
}

void MainWindowDisplay::showProgress(int percent)
{
    m_window->pnlBar->setValue(percent);
    m_window->pnlBar->show();
    m_window->pnlBar->repaint();
}

void MainWindowDisplay::hideProgress()
{
    m_window->pnlBar->hide();
}

void MainWindowDisplay::showWaitBox(const QString &label)
{
    m_waitBox = std::make_unique<WaitBox>(label);
}

void MainWindowDisplay::closeWaitBox()
{
    m_waitBox.reset();
}

void MainWindowDisplay::setHourglass(bool on)
{
    if (on)
        SetHourglassPointer();
    else
        SetDefaultPointer();
}

bool MainWindowDisplay::isMainWindowVisible() const
{
    return m_window->isVisible();
}
