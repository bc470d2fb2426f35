#pragma once
// The display fields window: which fields one display type shows, in which
// order, under which section headings, with which properties. Changes to
// the fields stay here until they are saved on closing (or as a new display
// type by Save As); the section headings are written at once.

#include <QDialog>

class DragFieldList;
class frmText;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;

class frmGrdFlds : public QDialog
{
public:
    explicit frmGrdFlds(QWidget *parent = nullptr);

    QListWidget *lstDisplays = nullptr, *lstSection = nullptr;
    DragFieldList *lstFrom = nullptr, *lstTo = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label6 = nullptr;
    QLabel *lblProject = nullptr, *SSPanel5 = nullptr, *lblDragDrop = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDel = nullptr, *cmdUp = nullptr, *cmdDown = nullptr, *cmdClear = nullptr;
    QPushButton *cmdProperties = nullptr, *cmdCreate = nullptr, *cmdRename = nullptr, *cmdDelete = nullptr;
    QPushButton *cmdSaveAs = nullptr, *cmdPrt = nullptr, *cmdApply = nullptr, *cmdCancel = nullptr,
                *cmdHelp = nullptr;
    QLabel *pnlStatus = nullptr;
    QProgressBar *pnlBar = nullptr;
    frmText *nameDialog = nullptr; // hidden between uses

    // The display type shown in lstTo; 0 while none was chosen.
    int loadedDisplayId() const { return m_displayId; }

    void lstDisplays_Click();
    void lstFrom_Click();
    void lstSection_Click();
    void lstTo_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdClear_Click();
    void cmdProperties_Click();
    void cmdSaveAs_Click();
    void cmdPrt_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdCreate_Click();
    void cmdRename_Click();
    void cmdDelete_Click();
    // A drop of the source list's selected entry on a list at a row.
    void dropEntry(QListWidget *source, QListWidget *target, int row);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape closes as the close box does
    bool event(QEvent *event) override;

private:
    void markModified();
    void showCaption();
    void removeSelected();
    bool refusedSaveState() const;
    void showRefusedSave();
    bool saveFields(int displayId);
    QListWidgetItem *entryOfDisplayId(int id) const;
    // The section name asked for in the name dialog; empty when cancelled.
    QString askSectionName();
    bool sectionInUse(const QString &name) const;

    int m_displayId = 0;
    bool m_savedAs = false;
    bool m_quiet = false;
};
