#pragma once
// The status report dialog: a range of the date of first contact (from
// 1 January of this year to today unless changed), or all cases, for the
// report its Tag names: "Summary Status Report" or "Monthly Status Report".
// Another Tag runs nothing. The dialog stays open after a report, so
// several can run in a row.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmRptStatus : public QDialog
{
public:
    explicit frmRptStatus(QWidget *parent = nullptr);

    QString Tag;
    QLabel *Label1 = nullptr;
    QLineEdit *txtStartDate = nullptr;
    QLineEdit *txtEndDate = nullptr;
    QCheckBox *chkAllCases = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
    // The summary of records (counts over the whole table).
    QPushButton *cmdRecords = nullptr;

    void cmdOk_Click();
    void cmdHelp_Click();
    void cmdRecords_Click();
    // The date box's text as shown, "" for an empty mask.
    static QString shown(const QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
