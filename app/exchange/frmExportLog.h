#pragma once
// "Export Log": the rows of EXPORTLOG by a range of export dates, by an
// abstract id an export held, by both, or all of them. For the export
// chosen it shows the ids that went into it, the kind of selection that
// made it, the abstracts its stored selection finds now, and the
// transmittal report again for printing. Changes nothing.

#include <QDialog>
#include <QSqlRecord>
#include <QVector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class StoredSelectionModel;

class frmExportLog : public QDialog
{
public:
    explicit frmExportLog(QWidget *parent = nullptr);

    QLabel *Label2, *Label3, *Label4, *Label7, *Label5, *lblCases, *pnlStatus;
    QLineEdit *mskFrom, *mskTo, *txtCaseID;
    QTableWidget *grdLog;
    // The chosen export's selection as it finds its abstracts now.
    QTableView *txtLog1;
    QListWidget *lstType;
    QProgressBar *pnlBar;
    QPushButton *cmdSelect, *cmdShowAll, *cmdClose, *cmdHelp, *cmdPrint;
    QPlainTextEdit *txtLog;

    // The stored selection of the export chosen last (the listing's query
    // before one is chosen).
    const QString &CurrentSql() const { return m_currentSql; }
    int ListedCount() const { return m_listedCount; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadFormTexts();
    void InitLogGrid();
    void InitCaseGrid();
    void cmdSelect_Click();
    void cmdShowAll_Click();
    void search();
    void ListExports();
    void grdLog_Click();
    void fillCases(const QString &sql, int count);
    void cmdPrint_Click();
    void clearCases();
    void checkDate(QLineEdit *input);
    void setBar(int percent, bool showText);

    StoredSelectionModel *m_cases;
    QString m_currentSql;
    int m_listedCount = 0;
    bool m_byDateRange = false, m_byCaseId = false;
    QVector<QSqlRecord> m_logRecords; // the listed rows, in grid order
    int m_chosen = -1;                // the chosen row of m_logRecords
    bool m_listing = false;
    bool m_checking = false;
};
