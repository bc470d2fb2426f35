#pragma once
// The registry query search ("RQS"): finds cases in REGISTRYQUERY by name,
// social security number, registry case id, birth date and hospital id,
// and lists one line per case. It hands nothing back and changes no data.

#include "SearchWindow.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

class frmRegSearch : public SearchWindow
{
public:
    explicit frmRegSearch(QWidget *parent = nullptr);

    QLineEdit *txtNamex = nullptr, *txtSSN = nullptr, *txtCaseId = nullptr, *txtDOB = nullptr, *txtHosp = nullptr;
    QCheckBox *chkNamex = nullptr, *chkSSN = nullptr, *chkCaseID = nullptr, *chkDOB = nullptr, *chkHosp = nullptr;
    QListWidget *lstResults = nullptr;

    void cmdRetrieve_Click() override;

protected:
    void Form_Activate() override;
};
