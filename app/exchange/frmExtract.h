#pragma once
// "Fields for Export": the user picks an export type, changes its items and
// their order, or makes a new type, and goes on with the delimited export
// (OK, which saves the type) or cancels it. Reports back through
// ExportTypeID and ExtractCancel (ExportState.h).

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class frmExtract : public QDialog
{
public:
    explicit frmExtract(QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3, *Label4, *lblProject, *SSPanel5;
    QListWidget *lstExtracts, *lstFrom, *lstTo;
    QPushButton *cmdClear, *cmdAdd, *cmdDel, *cmdUp, *cmdDown, *cmdSaveAs, *cmdApply, *cmdCancel, *cmdHelp;

private:
    void LoadFormTexts();
    void fillFrom();
    void lstExtracts_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdClear_Click();
    void moveWithin(int offset);
    void cmdSaveAs_Click();
    void cmdApply_Click();
    bool stored(const std::function<void()> &write);
};
