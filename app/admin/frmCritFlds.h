#pragma once
// The critical fields window: for one project at a time, the fields that
// must hold a value in an abstract of that project. The choice is kept in
// the two lists until the window closes, which asks whether to store it.

#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class frmCritFlds : public QDialog
{
public:
    explicit frmCritFlds(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QListWidget *lstProjects = nullptr, *lstFrom = nullptr, *lstTo = nullptr;
    QLabel *lblProject = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDel = nullptr, *cmdClear = nullptr, *cmdHelp = nullptr;
    QPushButton *cmdApply = nullptr, *cmdCancel = nullptr;
    QLabel *pnlStatus = nullptr;
    QProgressBar *pnlBar = nullptr;

    // The project whose fields the lists show; 0 while none was chosen.
    int currentProject() const { return m_project; }

    void lstProjects_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdClear_Click();
    void cmdApply_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape closes as the close box does

private:
    bool projectMissing();
    void startMove();
    void markChanged();
    // The save question; false when the save failed and the window stays.
    bool askToSave();
    void selectProjectQuietly(int project);

    int m_project = 0;
    bool m_quiet = false;
};
