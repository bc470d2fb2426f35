/*
 * Reloads the hospital table from a file of fixed-length records. The file is opened first; then
 * one transaction creates the table if needed, empties it and inserts the records one by one,
 * while the base window shows the record number and the percentage. A record without a name or a
 * usable code goes to the omit list and the import continues, whereas a read or database error
 * leaves before the commit and is reported.
 */
#include "frmHPImport.h"

#include "DbError.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReferenceValues.h"
#include "StatusPanel.h"
#include "WindowGeometry.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The values are matched to the members of ImportFrameTexts by position alone, so an insertion or
// a swap here silently changes the meaning of those after it.
const ImportFrameTexts Texts = {"frmHPImport", 96, 49, 184, 165, 183, 1862, 1074, true, 1076, 1077, 1075, 857, false, 10240};

// HospCodes of the abstract database is made by its first import: the
// master, which holds the tables of every database in one file, cannot hold
// it beside the code table HOSPCODES, as SQLite's names ignore case.
void ensureHospCodesTable()
{
    RegistryConnection.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS HospCodes ("
                                              "Code INTEGER, "
                                              "NAME VARCHAR(40) COLLATE NOCASE, "
                                              "CONTACTNAME VARCHAR(35) COLLATE NOCASE, "
                                              "PHONE VARCHAR(13) COLLATE NOCASE)"));
}

} // namespace

frmHPImport::frmHPImport(QWidget *parent) : ReferenceImportWindow(Texts, parent)
{
    auto *heading = new QVBoxLayout;
    auto *total = new QLabel(TextByNumber(136), this);
    total->setObjectName(QStringLiteral("Label7"));
    auto *omitted = new QLabel(TextByNumber(182), this);
    omitted->setObjectName(QStringLiteral("Label9"));
    heading->addWidget(total);
    heading->addWidget(omitted);
    lblOmit = new QLabel(this);
    lblOmit->setObjectName(QStringLiteral("lblOmit"));
    auto *omitList = new QLabel(TextByNumber(181), this);
    omitList->setObjectName(QStringLiteral("Label11"));
    lstOmit = new QListWidget(this);
    lstOmit->setObjectName(QStringLiteral("lstOmit"));
    lstOmit->setMinimumHeight(Twips(1200));
    extraArea()->addLayout(heading, 0, 0);
    extraArea()->addWidget(lblOmit, 0, 1);
    extraArea()->addWidget(omitList, 1, 0, 1, 2);
    extraArea()->addWidget(lstOmit, 2, 0, 1, 2);
    extraArea()->setColumnStretch(1, 1);
    CentreOnScreen(this);
}

void frmHPImport::resetDisplay()
{
    lblOmit->clear();
}

void frmHPImport::ImportHospitalCodes(const QString &file)
{
    // Opened before the transaction starts, so a file that cannot be read is reported with the old
    // rows untouched.
    ReferenceRecords records(file, texts().recordLength, recordForm());
    if (!records.open()) {
        reportFailure(records.errorString());
        return;
    }
    try {
        db::Transaction transaction(RegistryConnection);
        ensureHospCodesTable();
        // The count decides whether the message line and the deletion are needed; a table that was
        // just created is empty and skips both.
        if (RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM HospCodes")).toInt() > 0) {
            showMessageLine(1862);
            RegistryConnection.Execute(QStringLiteral("DELETE FROM HospCodes"));
            hideMessageLine();
        }
        pnlStatus->setPercent(0);
        pnlStatus->showPercent(true);
        int omitted = 0;
        QByteArray record;
        for (qint64 i = 1; i <= recordCount(); ++i) {
            showRecordNumber(i);
            // A failed read is thrown as a DbError so that it shares the handler below and passes
            // over the commit.
            if (!records.next(record))
                throw db::DbError(0, file, records.errorString());
            // Positions count from 1 and the fields adjoin: 1 to 8, 9 to 48, 49 to 83 and 84 to
            // 96. A changed length therefore moves every later start.
            const QString code = RecordField(record, 1, 8);
            const QString name = RecordField(record, 9, 40);
            const QString contact = RecordField(record, 49, 35);
            const QString phone = RecordField(record, 84, 13);
            // A code beyond 32 bits is no code either: listed, not stored.
            const std::optional<qint32> number = ReadWholeNumber(code);
            if (name.isEmpty() || !number) {
                lstOmit->addItem(name + QLatin1Char('\t') + code);
                lblOmit->setText(QString::number(++omitted));
                // The loop does not return to the event loop here, so the count is painted at once
                // instead of waiting for a later paint event.
                lblOmit->repaint();
                continue;
            }
            RegistryConnection.Execute(
                QStringLiteral("INSERT INTO HospCodes (NAME, Code, CONTACTNAME, PHONE) VALUES (?, ?, ?, ?)"),
                {name, *number, contact, phone});
            // Rounded to the nearest whole percent: record 2 of 3 gives 66.67 and shows 67. The
            // division cannot meet zero, as the loop body runs only when there is at least one
            // record. Omitted records skip this step.
            pnlStatus->setPercent(int(std::nearbyint(double(i) * 100 / double(recordCount()))));
        }
        transaction.commit();
    } catch (const db::DbError &e) {
        // The error may have come while the message line was showing, between its show and hide
        // calls, so it is hidden before the failure is reported.
        hideMessageLine();
        reportFailure(e.description());
    }
}
