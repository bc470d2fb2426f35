/*
 * Builds the common import window and runs its two steps. Select tests a file and keeps its form
 * and record count; Import hands the file name shown in the window to the derived class's
 * runImport. That step can use storeRecords, which reads, inserts and counts record by record up
 * to the number kept by Select. A successful Select therefore has to come first, and the empty
 * file name label is what holds Import back until then.
 */
#include "ReferenceImportWindow.h"
#include "HelpButton.h"

#include "Connection.h"
#include "DbError.h"
#include "ImportFileDialog.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SearchWidgets.h"
#include "StatusPanel.h"
#include "Subsystems.h"
#include "WindowGeometry.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QLabel *label(const QString &text, const char *name, QWidget *parent)
{
    auto *l = Named(new QLabel(text, parent), name);
    return l;
}

QLabel *valueLabel(const char *name, QWidget *parent)
{
    auto *l = Named(new QLabel(parent), name);
    // Keeps room for the value while the label is still empty.
    l->setMinimumWidth(80);
    return l;
}

} // namespace

// The texts are copied into m_texts because Select, Help and the messages look up their numbers
// long after construction.
ReferenceImportWindow::ReferenceImportWindow(const ImportFrameTexts &texts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_texts(texts)
{
    setObjectName(QLatin1String(texts.objectName));
    setModal(true);
    setWindowTitle(TextByNumber(texts.caption));

    Label2 = label(TextByNumber(138), "Label2", this);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label1 = label(TextByNumber(texts.warning), "Label1", this);
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(Twips(7000));

    auto *grid = new QGridLayout;
    grid->addWidget(label(TextByNumber(132), "Label17", this), 0, 0);
    // The name spans the three columns that the total and the line-end answer use in the next row,
    // as a path can be long.
    grid->addWidget(lblFileName = valueLabel("lblFileName", this), 0, 1, 1, 3);
    grid->addWidget(label(TextByNumber(136), "Label6", this), 1, 0);
    grid->addWidget(lblTotal = valueLabel("lblTotal", this), 1, 1);
    grid->addWidget(label(TextByNumber(131), "Label4", this), 1, 2);
    grid->addWidget(lblCrLf = valueLabel("lblCrLf", this), 1, 3);
    // The counter's caption is two labels stacked in one grid cell.
    auto *counter = new QVBoxLayout;
    counter->addWidget(label(TextByNumber(texts.counterTop), "Label10", this));
    counter->addWidget(label(TextByNumber(texts.counterBottom), "Label8", this));
    grid->addLayout(counter, 2, 0);
    grid->addWidget(lblCurrent = valueLabel("lblCurrent", this), 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Stays hidden until an import step calls showMessageLine, which can also replace this first
    // text.
    lblMsg = label(TextByNumber(texts.deletingText), "lblMsg", this);
    lblMsg->hide();
    // Starts empty; a derived window reaches it through extraArea() to place widgets of its own
    // between the file's values and the message line.
    m_extra = new QGridLayout;

    cmdSelect = Button(TextByNumber(1833), "cmdSelect", this);
    cmdImport = Button(TextByNumber(1832), "cmdImport", this);
    cmdClose = Button(TextByNumber(226), "cmdClose", this);
    cmdHelp = Button(QString(), "cmdHelp", this);
    SetHelpCaption(cmdHelp);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);

    pnlStatus = new StatusPanel(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addLayout(grid);
    layout->addLayout(m_extra);
    layout->addWidget(lblMsg);
    layout->addLayout(buttons);
    layout->addWidget(pnlStatus);

    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    // Close ends the dialog as accepted, whether or not anything was imported.
    connect(cmdClose, &QPushButton::clicked, this, [this] { accept(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { subsystems::desktop().ShowHelpContext(m_texts.helpTopic); });

    pnlStatus->showPercent(false);
}

void ReferenceImportWindow::cmdSelect_Click()
{
    // The old name goes first, so a cancelled or refused choice leaves Import with nothing to run.
    // m_form and m_records keep their old values then, but cmdImport_Click stops at the empty name
    // before they matter.
    for (QLabel *l : {lblFileName, lblTotal, lblCrLf, lblCurrent})
        l->clear();
    resetDisplay();
    pnlStatus->setPercent(0);
    pnlStatus->showPercent(false);
    // The flag that picks the numbered filter also decides whether the status text and fill are
    // reset here.
    if (m_texts.filterByNumber) {
        pnlStatus->setText(QString());
        pnlStatus->setFill(false);
    }

    const QString filter = m_texts.filterByNumber ? TextByNumber(852) : QStringLiteral("All (*.*)|*.*");
    // The trimmed answer makes a result of blanks count as a cancel too.
    const QString chosen = importFileDialog()
                               .chooseFile(QDir(AppPath).filePath(QStringLiteral("IMPORTS")),
                                           TextByNumber(m_texts.dialogTitle), filter)
                               .trimmed();
    if (chosen.isEmpty())
        return;

    const ReferenceFileCheck check = CheckReferenceFile(chosen, m_texts.recordLength);
    if (check.result == ReferenceFileCheck::CannotOpen) {
        MsgBox(TextByNumber(853) + QLatin1Char(' ') + chosen + TextByNumber(m_texts.cannotOpenEnd), MsgStyle::Critical,
               TextByNumber(m_texts.messageTitle));
        return;
    }
    if (check.result == ReferenceFileCheck::WrongLength) {
        MsgBox(chosen + TextByNumber(m_texts.wrongLength), MsgStyle::Critical, TextByNumber(m_texts.messageTitle));
        return;
    }
    // Reached only by a file that passed the test, so the form, the count and the labels describe
    // the same file.
    m_form = check.form;
    m_records = check.records;
    // The blank in front is for display only; cmdImport_Click trims it off again.
    lblFileName->setText(QLatin1Char(' ') + chosen);
    lblTotal->setText(QLatin1Char(' ') + QString::number(check.records));
    lblCrLf->setText(check.crlf ? TextByNumber(m_texts.crlfYes) : TextByNumber(858));
}

void ReferenceImportWindow::cmdImport_Click()
{
    // The label is where this class keeps the chosen path, so whatever changes its text changes
    // what is imported.
    const QString file = lblFileName->text().trimmed();
    if (file.isEmpty())
        return;
    runImport(file);
}

void ReferenceImportWindow::showRecordNumber(qint64 k)
{
    lblCurrent->setText((m_texts.blankBeforeCounter ? QStringLiteral(" ") : QString()) + QString::number(k));
    // Drawn at once, because storeRecords does not return to the event loop between records and a
    // queued update would wait.
    lblCurrent->repaint();
}

void ReferenceImportWindow::startProgress()
{
    // An earlier run that stopped midway may have left a count behind; from 0 the first update
    // falls on record 100.
    m_sinceUpdate = 0;
    pnlStatus->setFill(true);
    pnlStatus->setPercent(0);
    pnlStatus->showPercent(true);
}

void ReferenceImportWindow::countRecord(qint64 k)
{
    // With 250 records the percentage is set at records 100, 200 and 250, to 40, 80 and 100. The
    // last record is tested separately because the total is seldom a multiple of 100.
    if (++m_sinceUpdate >= 100 || k == m_records) {
        // nearbyint rounds a half to the even number in the default mode: record 100 of 800 is
        // 12.5 and shows 12. storeRecords does not get here with a count of 0, so it causes no
        // division by zero.
        pnlStatus->setPercent(int(std::nearbyint(double(k) * 100 / double(m_records))));
        m_sinceUpdate = 0;
    }
}

void ReferenceImportWindow::endProgress()
{
    pnlStatus->setPercent(0);
    pnlStatus->showPercent(false);
    pnlStatus->setFill(false);
    pnlStatus->setText(TextByNumber(848));
}

void ReferenceImportWindow::storeRecords(ReferenceRecords &records, const QString &file, db::Connection &connection,
                                         const QString &insert,
                                         const std::function<QVariantList(const QByteArray &, qint64)> &values)
{
    // `records` has to be open and at its first record. No transaction is begun here, so undoing
    // the records stored before a throw is up to the caller, as is ending the progress display
    // through endProgress or reportFailure.
    startProgress();
    QByteArray record;
    for (qint64 k = 1; k <= m_records; ++k) {
        // Shown before the record is read, so after a failure the counter still names the record
        // that caused it.
        showRecordNumber(k);
        // The loop runs to the count taken at Select; a file that has become shorter since then
        // ends in this error rather than in a silent partial import.
        if (!records.next(record))
            throw db::DbError(0, file, records.errorString());
        connection.Execute(insert, values(record, k));
        countRecord(k);
    }
}

void ReferenceImportWindow::showMessageLine(int text)
{
    lblMsg->setText(TextByNumber(text));
    lblMsg->show();
    // Painted now, since a long step following on the same thread would hold back an ordinary
    // update.
    lblMsg->repaint();
}

void ReferenceImportWindow::hideMessageLine()
{
    lblMsg->hide();
}

void ReferenceImportWindow::reportFailure(const QString &detail)
{
    // The progress display is reset before the box appears, so no partial percentage stands behind
    // the message. Unlike endProgress, this leaves the status text alone.
    pnlStatus->setPercent(0);
    pnlStatus->showPercent(false);
    pnlStatus->setFill(false);
    MsgBox(TextByNumber(2357) + QLatin1Char('\n') + detail, MsgStyle::Critical, TextByNumber(m_texts.messageTitle));
}
