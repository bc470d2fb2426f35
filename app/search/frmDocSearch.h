#pragma once
// The doctor search ("DQS"): finds physicians in DOCTORQUERY by name or
// doctor id and, when opened for a physician field of the open abstract,
// lets the user choose one: the chosen 8-character id goes into
// CurFieldValue and the entry screen's value box.

#include "SearchWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
class SortingList;

class frmDocSearch : public SearchWindow
{
public:
    explicit frmDocSearch(QWidget *parent = nullptr);

    QLineEdit *txtNamex = nullptr, *txtCaseId = nullptr;
    QCheckBox *chkNamex = nullptr, *chkCaseID = nullptr;
    QWidget *pnlSelect = nullptr;
    QPushButton *cmdSelect = nullptr;
    SortingList *lstResults = nullptr;

    void cmdRetrieve_Click() override;
    void cmdSelect_Click(); // also a double click on a row

    static constexpr int MostRows = 1000;

protected:
    void Form_Activate() override;
};
