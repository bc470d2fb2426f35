#pragma once
// The print range window: criteria that select abstracts (not yet exported,
// by date off-loaded or created, hospital, abstractor, abstract ids,
// project, or all), the count found, and the two ways to print the
// selection: each abstract on the printer, or all of them into the print
// text file, which the window can then send to the printer as text.
//
// Ticking a criterion or entering its box unticks those it excludes; the
// rules chain, as a box changed by a rule runs its own rule. While a run is
// in progress no button starts another run, a new selection or the close.

#include "PrintFileBuilder.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class frmPrint : public QDialog
{
public:
    explicit frmPrint(QWidget *parent = nullptr);

    QGroupBox *SSFrame1 = nullptr;
    QCheckBox *chkOnlyUOff = nullptr;
    QCheckBox *chkDateOff = nullptr;
    QGroupBox *SSFrame5 = nullptr;
    QLineEdit *mskDateOffFrom = nullptr;
    QLineEdit *mskDateOffTo = nullptr;
    QCheckBox *chkDateCreated = nullptr;
    QGroupBox *SSFrame2 = nullptr;
    QLineEdit *mskDateCreatedFrom = nullptr;
    QLineEdit *mskDateCreatedTo = nullptr;
    QCheckBox *chkHosp = nullptr;
    QGroupBox *SSFrame3 = nullptr;
    QLineEdit *txtHosp = nullptr;
    QCheckBox *chkAbstractor = nullptr;
    QGroupBox *SSFrame4 = nullptr;
    QLineEdit *txtAbstractor = nullptr;
    QCheckBox *chkCaseID = nullptr;
    QGroupBox *SSFrame6 = nullptr;
    QLineEdit *txtCaseId = nullptr;
    // The high end of a range whose low end is the last id of txtCaseId.
    QLineEdit *txtCaseId2 = nullptr;
    QCheckBox *chkProject = nullptr;
    QGroupBox *SSFrame7 = nullptr;
    QLineEdit *txtProject = nullptr;
    QCheckBox *chkAll = nullptr;

    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdPrinter = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *Label9 = nullptr;
    QPushButton *cmdPrintFile = nullptr;
    // Sends the print text file to the printer (frmPrintFile).
    QPushButton *cmdPrintTextFile = nullptr;

    QLabel *pnlSearch = nullptr;
    QLabel *pnlStatus1 = nullptr;
    QProgressBar *pnlStatus = nullptr;
    QProgressBar *pnlStatus2 = nullptr;

    void cmdSelect_Click();
    void cmdPrint_Click();
    void cmdPrintFile_Click();
    void cmdPrinter_Click();
    void cmdPrintTextFile_Click();
    void cmdHelp_Click();
    void cmdCancel_Click();

    bool running() const { return m_running; }
    // The id list the selection reads: txtCaseId, and txtCaseId2 as the
    // high end of a range from its last id.
    QString caseIdText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildControls();
    void setCaptions();
    void wireRules();
    void onFocusIn(QObject *box);
    void onFocusOut(QObject *box);
    void leaveFromDate(QLineEdit *from, QCheckBox *criterion);
    void leaveToDate(QLineEdit *from, QLineEdit *to, QCheckBox *criterion);
    bool dateRefused(QLineEdit *box);
    void leaveProject();
    void runPrint(bool toPrinter);
    void setRunning(bool running);
    void updateTextFileButton();
    PrintPanels panels() const;

    bool m_running = false;
};
