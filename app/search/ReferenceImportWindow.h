#pragma once
// The frame the three reference imports share (frmRQImport, frmDQImport,
// frmHPImport): the warning, the choice and test of the file in the
// program's IMPORTS folder, the record counter, the status panel with its
// percentage, Close and Help. Each window adds its own import step.

#include "ReferenceFile.h"

#include <QDialog>
#include <QVariantList>
#include <functional>

namespace db {
class Connection;
}

class QLabel;
class QPushButton;
class QGridLayout;
class StatusPanel;

// What tells the three windows apart in the frame.
struct ImportFrameTexts {
    const char *objectName;
    int recordLength;
    int caption, warning, counterTop, counterBottom, deletingText;
    int dialogTitle;
    bool filterByNumber;  // the dialog filter as text 852, else the fixed text
    int messageTitle, wrongLength, cannotOpenEnd, crlfYes;
    bool blankBeforeCounter;
    int helpTopic;
};

class ReferenceImportWindow : public QDialog
{
public:
    ReferenceImportWindow(const ImportFrameTexts &texts, QWidget *parent);

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLabel *lblFileName = nullptr, *lblTotal = nullptr, *lblCrLf = nullptr, *lblCurrent = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *cmdSelect = nullptr, *cmdImport = nullptr, *cmdClose = nullptr, *cmdHelp = nullptr;
    StatusPanel *pnlStatus = nullptr;

    void cmdSelect_Click();
    void cmdImport_Click();

protected:
    // The window's import step: runs with the file tested by the last Select.
    virtual void runImport(const QString &file) = 0;
    // Resets the window's own displays at Select.
    virtual void resetDisplay() {}

    // The record loop's displays.
    void showRecordNumber(qint64 k);
    void startProgress();
    // Counts a stored record; the percentage every 100 records and after the last.
    void countRecord(qint64 k);
    void endProgress();
    // Stores every record of the file with `insert`, the values of its ?
    // marks from `values` (the record and its number from 1), the
    // percentage shown as it goes. Throws db::DbError when a record cannot
    // be read or stored; `values` may throw to stop.
    void storeRecords(ReferenceRecords &records, const QString &file, db::Connection &connection, const QString &insert,
                      const std::function<QVariantList(const QByteArray &record, qint64 k)> &values);
    void showMessageLine(int text);
    void hideMessageLine();
    // The message of a failed import step, titled as the window's boxes.
    void reportFailure(const QString &detail);

    const ImportFrameTexts &texts() const { return m_texts; }
    int recordForm() const { return m_form; }
    qint64 recordCount() const { return m_records; }
    QGridLayout *extraArea() const { return m_extra; }

private:
    ImportFrameTexts m_texts;
    int m_form = 1;
    qint64 m_records = 0;
    int m_sinceUpdate = 0;
    QGridLayout *m_extra = nullptr;
};
