#pragma once
// "Import Log": the rows of IMPORTLOG, all of them or those of a range of
// import dates (both ends included), with the records the chosen import
// could not take. Changes nothing.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class frmImportLog : public QDialog
{
public:
    explicit frmImportLog(QWidget *parent = nullptr);

    // Mode 1 every row, mode 2 the rows of the date range.
    void ListImports(int mode);

    QLabel *Label2, *Label3, *Label4, *lblRejected;
    QLineEdit *mskFrom, *mskTo;
    QPushButton *cmdSelectDate, *cmdSelect, *cmdClose, *cmdHelp;
    QTableWidget *grdLog;
    QPlainTextEdit *txtRejected;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadFormTexts();
    void InitLogGrid();
    void cmdSelectDate_Click();
    void showRejected(int row);
    void checkDate(QLineEdit *input);

    bool m_checking = false;
};
