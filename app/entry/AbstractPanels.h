#pragma once
// The edit-results, edit-information and projects tabs of the entry window
// (tabAbstrEdits): what the user's clicks there do. Each click hands over to
// the validation bridge or changes the abstract's projects and modified mark.

#include <QObject>

class frmAbsGrid;

class AbstractPanels : public QObject
{
    Q_OBJECT
public:
    // Connects the handlers to the window's controls; owned by the window.
    explicit AbstractPanels(frmAbsGrid &window);

    void cmbErrors_Click();
    void cbMoveErr_Click(int index);
    void lstFields_Click(int row);
    void cbReRunEdits_Click(int index);
    void tabAbstrEdits_Click();
    // The entry of lstProjects at that row sets its project's flag from its
    // selection; the abstract is marked modified.
    void lstProjects_Click(int row);
    void optAbsComplete_Click();
    void chkAbsManHeld_Click();

protected:
    // Space toggling a project entry is a click on it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmAbsGrid &m_window;
    bool m_inTabClick = false;
};

// The panels of the window, made at its load.
AbstractPanels &PanelsOf(frmAbsGrid &window);
