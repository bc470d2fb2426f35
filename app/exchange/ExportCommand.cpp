/*
 * Runs one export from the window's settings: it fixes the time stamp, passes the gate and the
 * questions, settles SearchSql, has ExportDBRecs write the records while WindowPanels shows the
 * progress, and then opens the transmittal report with the newest log row. The steps share the
 * globals ExportStamp, SearchSql and ExportOrder, so their order matters: SearchSql needs its
 * final form before TransmittalQuery reads it. An early return at any step leaves the report
 * unshown.
 */
#include "ExportCommand.h"

#include "CompletionCode.h"
#include "ExportLog.h"
#include "ExportState.h"
#include "ExportWriter.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Subsystems.h"
#include "frmExport.h"
#include "frmExtract.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

#include <exception>

namespace {

// A stored YYYYMMDD date as the language shows it, built from its parts as
// the report always did: a missing date reads "//".
QString reportDate(const QString &column, int languageId, const QString &source = QString())
{
    // substr counts from 1. IFNULL is needed because joining a NULL with || would make the whole
    // date NULL instead of leaving one part empty.
    auto part = [&](int from, int length) {
        return QStringLiteral("IFNULL(substr(%1, %2, %3), '')").arg(column).arg(from).arg(length);
    };
    const QString day = part(7, 2), month = part(5, 2), year = part(1, 4);
    // A stored 20240315 reads 15/03/2024 for 1034 and 03/15/2024 for any other language.
    const QString first = languageId == 1034 ? day : month, second = languageId == 1034 ? month : day;
    const QString joined = first + QStringLiteral(" || '/' || ") + second + QStringLiteral(" || '/' || ") + year;
    if (source.isEmpty())
        return QLatin1Char('(') + joined + QLatin1Char(')');
    // The subquery is tied to the outer row, so the outer query must read a table known as
    // Abstracts. When the source has no row for the AbsRefID the result is NULL, not "//".
    return QStringLiteral("(SELECT %1 FROM %2 WHERE %2.AbsRefID = Abstracts.AbsRefID)").arg(joined, source);
}

// The export window's panels as the writer's progress; painted at most
// every tenth of a second, so a large export is not slowed by its counters.
class WindowPanels : public ExportProgress
{
public:
    explicit WindowPanels(frmExport &w) : w(w) { clock.start(); }
    void started(const QString &path) override
    {
        w.pnlSearch->setText(QLatin1Char(' ') + path + TextByNumber(1382));
        w.pnlStatus->setTextVisible(true);
        w.pnlStatus2->setTextVisible(true);
        paint(true);
    }
    void abstractStarted(int i, int n) override
    {
        w.pnlStatus1->setText(TextByNumber(1385) + QString::number(n) + QLatin1Char(']') + TextByNumber(1386)
                              + QString::number(i));
        w.pnlStatus2->setValue(0);
        paint(false);
    }
    void lineProgress(int percent) override { w.pnlStatus2->setValue(percent); }
    void overallProgress(int percent) override
    {
        w.pnlStatus->setValue(percent);
        paint(false);
    }
    void finished(const QString &path, int n) override
    {
        w.pnlStatus->setValue(100);
        w.pnlSearch->setText(QLatin1Char(' ') + path + TextByNumber(1387));
        w.pnlStatus1->setText(QLatin1Char(' ') + QString::number(n) + TextByNumber(1388));
        paint(true);
    }

private:
    // The start and the end pass true and are painted at once; other calls are dropped until 100
    // ms have passed since the last painting. repaint draws immediately instead of waiting for the
    // event loop.
    void paint(bool now)
    {
        if (!now && clock.elapsed() < 100)
            return;
        clock.restart();
        for (QWidget *panel : {static_cast<QWidget *>(w.pnlSearch), static_cast<QWidget *>(w.pnlStatus),
                               static_cast<QWidget *>(w.pnlStatus1), static_cast<QWidget *>(w.pnlStatus2)})
            panel->repaint();
    }
    frmExport &w;
    QElapsedTimer clock;
};

} // namespace

QString WithReportDates(const QString &searchSql, int languageId)
{
    // Each alias is D_ plus the column's name; CaseGridCells relies on this when it looks for a
    // date's report form. The closing star keeps all the stored columns in the result.
    const QString dates = reportDate(QStringLiteral("DxDate"), languageId) + QStringLiteral(" AS D_DxDate, ")
                          + reportDate(QStringLiteral("Date1stCont"), languageId) + QStringLiteral(" AS D_Date1stCont, ")
                          + reportDate(QStringLiteral("DtCaseComp"), languageId, QStringLiteral("Abstracts_3"))
                          + QStringLiteral(" AS D_DtCaseComp, *");
    // Matches just a star that directly follows the leading SELECT, in any letter case; other SQL
    // is returned unchanged. A text already rewritten has a bracket after SELECT, so a second
    // export with the same SearchSql does not add the dates twice.
    static const QRegularExpression star(QStringLiteral("^\\s*SELECT\\s+\\*"), QRegularExpression::CaseInsensitiveOption);
    QString sql = searchSql;
    const QRegularExpressionMatch m = star.match(sql);
    if (m.hasMatch())
        sql.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("SELECT ") + dates);
    return sql;
}

QString MarkedByStampSql(const QDateTime &stamp)
{
    // DATEOFFLOADED is compared as text to the second, for example 2024-03-15 14:05:09, so the
    // stored stamp must have exactly this form.
    return QStringLiteral("SELECT * FROM ABSTRACTS WHERE %1 AND DATEOFFLOADED = '%2'")
        .arg(CompleteCondition(), stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString TransmittalQuery()
{
    if (ExportOrder.isEmpty())
        ExportOrder = QString::fromLatin1(DefaultExportOrder);
    // The order is simply appended, so SearchSql must not end in an ORDER BY of its own.
    return SearchSql + QStringLiteral(" ORDER BY ") + ExportOrder;
}

void RunExportCommand(frmExport &w)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The time is rebuilt without its milliseconds, so the stamp holds no more than
    // MarkedByStampSql compares.
    ExportStamp = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    w.cmdPreview->setEnabled(false);
    w.cmdExport->setEnabled(false);

    // With ExportAllPref 0, an export of all abstracts needs AdminGranted. The flag is tested
    // again after the window closes, because a grant may have been given there.
    if (ExportAllPref == 0 && w.chkAll->isChecked()) {
        AdminGateOnly = true;
        if (!AdminGranted)
            subsystems::admin().ShowAdminWindow();
        if (!AdminGranted)
            return;
    }
    const bool mark = w.chkMark->isChecked();
    if (!mark && MsgBox(TextByNumber(981), MsgStyle::OKCancel | MsgStyle::Information, TextByNumber(982)) != MsgAnswer::OK)
        return;
    const bool delimited = w.optCommaDelimited->isChecked();
    if (delimited) {
        // Cleared before the window runs, so that a cancel left from an earlier export does not
        // end this one.
        ExtractCancel = false;
        frmExtract fields(&w);
        fields.exec();
        // Closed without a type chosen: there is nothing to export.
        if (ExtractCancel || ExportTypeID < 0)
            return;
    }
    // Once this run has marked the abstracts, a search for never-exported ones would no longer
    // find them, so the report looks for the run's own stamp instead. This comes before
    // WithReportDates because the new query starts with SELECT * and needs the dates too.
    if (w.chkOnlyUOff->isChecked() && mark)
        SearchSql = MarkedByStampSql(ExportStamp);
    SearchSql = WithReportDates(SearchSql, LanguageID);

    WindowPanels panels(w);
    // totalrecs is read after the writer has returned; an export that wrote nothing gets no
    // report.
    if (!ExportDBRecs(delimited, mark ? 1 : 0, &panels, &w) || w.totalrecs < 1)
        return;
    ExportLogRow row;
    try {
        row = NewestExportLogRow();
    } catch (const std::exception &) {
        // The header shows what it could load, as the lines do.
    }
    subsystems::reports().ShowTransmittalReport(TransmittalQuery(), row);
}
