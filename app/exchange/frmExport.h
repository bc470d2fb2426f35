#pragma once
// "Export Abstracts": the user ticks selection criteria and fills their
// inputs, Select builds the selection (ExportSelection.h) and counts it,
// and the format and marking are chosen for the export. The boxes keep each
// other consistent: ticking one may untick others, entering an input ticks
// its box, leaving it empty unticks it, and a changed criterion must be
// selected again before anything can be exported.

#include <QDialog>
#include <QSet>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmExport : public QDialog
{
public:
    explicit frmExport(QWidget *parent = nullptr);

    // Every abstract's record version becomes the current layout's; false,
    // after saying why, when the database refused.
    bool WriteNAACCRVersionNumber();

    // The number of abstracts of the last Select; 0 until one succeeds.
    int totalrecs = 0;

    QCheckBox *chkAll, *chkOnlyUOff, *chkDateCreated, *chkDateOff, *chkDxDate, *chkHosp, *chkAbstractor, *chkProject,
        *chkCaseID, *chkMark;
    QGroupBox *SSFrame1, *SSFrame2, *SSFrame3, *SSFrame4, *SSFrame5, *SSFrame6, *SSFrame7, *SSFrame9, *Frame1;
    QLineEdit *mskDateCreatedFrom, *mskDateCreatedTo, *mskDateOffFrom, *mskDateOffTo, *mskDxDateFrom, *mskDxDateTo;
    QLineEdit *txtHosp, *txtAbstractor, *txtProject, *txtCaseID;
    QRadioButton *optAType, *optCommaDelimited;
    QPushButton *cmdSelect, *cmdPreview, *cmdExport, *cmdLog, *cmdCancel, *cmdHelp;
    QLabel *Label9, *Label11, *pnlSearch, *pnlStatus1;
    QProgressBar *pnlStatus, *pnlStatus2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadFormTexts();
    void buildControls();
    void formLoad();
    void criterionClicked(QCheckBox *box, bool ticked);
    void untick(QCheckBox *box);
    void tick(QCheckBox *box);
    void inputGotFocus(QLineEdit *input);
    void inputLostFocus(QLineEdit *input);
    void checkDate(QLineEdit *input);
    void checkProject();
    bool keyPressed(QLineEdit *input, QEvent *event);
    void cmdSelect_Click();
    void refuseSelect(const QString &text, const QString &title, int style);
    void cmdPreview_Click();
    void cmdCancel_Click();
    void resetProgress();

    QCheckBox *boxOf(QLineEdit *input) const;
    QLineEdit *fromOf(QLineEdit *to) const;
    bool isFromDate(QLineEdit *input) const;
    bool isToDate(QLineEdit *input) const;

    QSet<QCheckBox *> m_running; // boxes whose Click is running
    bool m_checking = false;     // a leaving input is being checked
};
