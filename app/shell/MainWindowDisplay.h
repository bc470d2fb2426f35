#pragma once
// What the database steps show while the main window is loaded: their
// status texts in pnlStatus, their progress in pnlBar, the wait box and the
// busy pointer.

#include "DatabaseDisplay.h"

#include <memory>

class WaitBox;
class frmTavrin;

class MainWindowDisplay : public DatabaseDisplay
{
public:
    explicit MainWindowDisplay(frmTavrin *window);
    ~MainWindowDisplay() override;

    void setStatus(const QString &text) override;
    void showProgress(int percent) override;
    void hideProgress() override;
    void showWaitBox(const QString &label) override;
    void closeWaitBox() override;
    void setHourglass(bool on) override;
    bool isMainWindowVisible() const override;

private:
    frmTavrin *m_window;
    std::unique_ptr<WaitBox> m_waitBox;
};
