#pragma once
// The display types window: adds a display type by name (empty, its fields
// are chosen in the display fields window) and deletes one with its fields.
// Every change is written at once; while an abstract is open the entry
// screen's list of display types follows.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmDispType : public QDialog
{
public:
    explicit frmDispType(QWidget *parent = nullptr);

    QListWidget *lstDisplays = nullptr;
    QGroupBox *SSFrame1 = nullptr;
    QLineEdit *txtName = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label5 = nullptr, *pnlStatus = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDelete = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;

    void cmdAdd_Click();
    void cmdDelete_Click();
    void lstDisplays_Click();
};
