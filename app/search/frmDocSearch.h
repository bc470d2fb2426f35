#pragma once
// The doctor search ("DQS"): finds physicians in DOCTORQUERY by name or
// doctor id and, when opened for a physician field of the open abstract,
// lets the user choose one: the chosen 8-character id goes into
// CurFieldValue and the entry screen's value box.

#include <QDialog>

class CriterionBoxes;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class SortingList;

class frmDocSearch : public QDialog
{
public:
    explicit frmDocSearch(QWidget *parent = nullptr);

    QLineEdit *txtNamex = nullptr, *txtCaseId = nullptr;
    QCheckBox *chkNamex = nullptr, *chkCaseID = nullptr;
    QWidget *pnlSelect = nullptr;
    QPushButton *cmdSelect = nullptr, *cmdRetrieve = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;
    QLabel *lblQueryStatus = nullptr;
    SortingList *lstResults = nullptr;

    void cmdRetrieve_Click();
    void cmdSelect_Click(); // also a double click on a row
    void cmdCancel_Click();

    static constexpr int MostRows = 1000;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Activate();

    CriterionBoxes *m_boxes = nullptr;
    bool m_activated = false;
};
