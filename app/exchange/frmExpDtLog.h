#pragma once
// "Export Selection Preview": the abstracts of the last Select, one row
// each. A heading click sorts the rows by that column (always ascending, as
// text) and makes it the order of the export's report and log; OK goes on
// with the export (the export window runs it once the preview is closed
// with Accepted, while its Export button is still enabled), Cancel drops the
// selection, Print (also the Escape key) shows the selection as a report.

#include <QDialog>

class frmExport;
class QPushButton;
class QTreeWidget;

class frmExpDtLog : public QDialog
{
public:
    explicit frmExpDtLog(frmExport *exportWindow);

    QTreeWidget *lstExport;
    QPushButton *cmdOK, *cmdCancel, *cmdPrint;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LoadFormTexts();
    void formLoad();
    void lstExport_ColumnClick(int column);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdPrint_Click();

    frmExport *m_export;
};
