#pragma once
// The find window of the Open command ("Open/Find Abstract"): criteria over
// the abstract table, an 18-column list of what they find, and the chosen
// abstract's id handed back in CurrentAbsRefID. Closed without a choice it
// leaves CurrentAbsRefID as the caller set it.

#include "SearchWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SortingList;

class frmAbsSearch : public SearchWindow
{
public:
    explicit frmAbsSearch(QWidget *parent = nullptr);

    QRadioButton *optAll[3] = {};
    QLineEdit *txtNamex = nullptr;
    QLineEdit *txtMedRec = nullptr;
    QLineEdit *txtSSN = nullptr;
    QLineEdit *txtCaseId = nullptr;
    QLineEdit *txtCaseID2 = nullptr;
    QLineEdit *txtHosp = nullptr;
    QLineEdit *txtDOB = nullptr;
    QCheckBox *chkNamex = nullptr;
    QCheckBox *chkSSN = nullptr;
    QCheckBox *chkCaseID = nullptr;
    QCheckBox *chkDOB = nullptr;
    QCheckBox *chkHosp = nullptr;
    QPushButton *cmdOk = nullptr;
    SortingList *lstResults = nullptr;

    void cmdRetrieve_Click() override;
    void cmdOk_Click(); // the choice (also a double click on a row)

protected:
    void Form_Activate() override;

private:
    void LoadFormTexts();
    // The find query reading only the columns the list shows.
    static QString listQuery(const QString &sql);
};
