#pragma once
// The selected cases window ("Selected Cases Report"): criteria over the
// abstract table, a 17-column list of what they find (a heading click sorts
// it, reversing the direction at each click), and the report of those
// abstracts in the list's order. "Incomplete abstracts only" may be
// narrowed to one kind of incomplete abstract; Print List shows the compact
// listing of the same abstracts.

#include "SearchWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SortingList;

class frmRptSearch : public SearchWindow
{
public:
    explicit frmRptSearch(QWidget *parent = nullptr);

    QRadioButton *optAll[3] = {};
    // Narrowing "Incomplete abstracts only": not complete, not complete and
    // held, complete and held; at most one is set.
    QCheckBox *chkIncomplete[3] = {};
    QLineEdit *txtNamex = nullptr;
    QLineEdit *txtMedRec = nullptr;
    QLineEdit *txtSSN = nullptr;
    QLineEdit *txtCaseId = nullptr;
    QLineEdit *txtCaseId2 = nullptr;
    QLineEdit *txtHosp = nullptr;
    QLineEdit *txtDOB = nullptr;
    QCheckBox *chkNamex = nullptr;
    QCheckBox *chkSSN = nullptr;
    QCheckBox *chkCaseID = nullptr;
    QCheckBox *chkDOB = nullptr;
    QCheckBox *chkHosp = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdPrintList = nullptr;
    SortingList *lstResults = nullptr;

    void cmdRetrieve_Click() override;
    void cmdOk_Click();        // the report
    void cmdPrintList_Click(); // the compact listing
    // The entries emptied, the marks cleared, "All" chosen; the person id
    // and the list stay. Run when the window is shown and when a report
    // preview over it closes.
    void Form_Activate() override;

    // The list's sort column and whether it sorts descending.
    int sortColumn() const;
    bool sortDescending() const;

private:
    void LoadFormTexts();
    void showHeadings();
    void setIncompleteKind(int index, bool set);
    bool runPreview(bool (*run)(int, bool));
};
