#pragma once
// The registry query search ("RQS"): finds cases in REGISTRYQUERY by name,
// social security number, registry case id, birth date and hospital id,
// and lists one line per case. It hands nothing back and changes no data.

#include <QDialog>

class CriterionBoxes;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmRegSearch : public QDialog
{
public:
    explicit frmRegSearch(QWidget *parent = nullptr);

    QLineEdit *txtNamex = nullptr, *txtSSN = nullptr, *txtCaseId = nullptr, *txtDOB = nullptr, *txtHosp = nullptr;
    QCheckBox *chkNamex = nullptr, *chkSSN = nullptr, *chkCaseID = nullptr, *chkDOB = nullptr, *chkHosp = nullptr;
    QPushButton *cmdRetrieve = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;
    QLabel *lblQueryStatus = nullptr;
    QListWidget *lstResults = nullptr;

    void cmdRetrieve_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Activate();

    CriterionBoxes *m_boxes = nullptr;
    bool m_activated = false;
};
