/*
 * Counts the abstracts in one query and lays the four totals out as a single line under their
 * headings. ShowRecordsSummary brings the halves together: the definition and the rows go through
 * LayOutReport to the preview. A value cell finds its count by the query's column alias, so an
 * alias renamed in only one place leaves that cell blank.
 */
#include "RecordsSummary.h"

#include "CompletionCode.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReportFrame.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportToday.h"
#include "frmRptStatus.h"

#include <QLineEdit>

namespace {

// The choice of `field` settles both kind and alignment: an empty one makes a left-aligned
// caption, a column name a right-aligned value.
report::ReportItem cell(const QString &caption, const QString &field, int left, int top, int width)
{
    report::ReportItem i;
    i.text = caption;
    i.field = field;
    i.kind = field.isEmpty() ? report::ReportItem::Kind::Label : report::ReportItem::Kind::Field;
    i.left = left;
    i.top = top;
    i.width = width;
    i.align = field.isEmpty() ? Qt::AlignLeft : Qt::AlignRight;
    return i;
}

} // namespace

report::ReportRows RecordsSummaryRows()
{
    // SUM over no rows gives NULL, so COALESCE makes an empty table print 0. Both %1 marks take
    // the same condition, and a record for which it is NULL falls to ELSE and counts as
    // incomplete; complete and incomplete therefore add up to the total.
    return report::ReadReportRows(
        RegistryConnection,
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN %1 THEN 1 ELSE 0 END), 0) AS Count_Complete, "
                       "COALESCE(SUM(CASE WHEN %1 THEN 0 ELSE 1 END), 0) AS Count_Incomplete, "
                       "COUNT(*) AS Count_Total, "
                       "COALESCE(SUM(CASE WHEN DateOffLoaded IS NOT NULL THEN 1 ELSE 0 END), 0) AS Count_Exported "
                       "FROM Abstracts")
            .arg(CompleteCondition()));
}

report::ReportDefinition RecordsSummaryDefinition(const QString &dateRange)
{
    report::ReportDefinition def;
    def.caption = QStringLiteral("Summary of Records Report");
    const report::ReportItem title = report::Title(QString(), QStringLiteral("Summary of Records"), 0, 60, 11160, 240);
    report::ReportItem range =
        cell(QStringLiteral("Selected Date Range for Date Case Completed: ") + dateRange, QString(), 0, 480, 11160);
    range.align = Qt::AlignHCenter;
    def.reportHeader.height = 900;
    def.reportHeader.items = {title, range};
    def.pageHeader.height = 600;
    const QStringList headings{QStringLiteral("Total Number of Records Completed"),
                               QStringLiteral("Total Number of Records Incomplete"),
                               QStringLiteral("Total Number of Records"),
                               QStringLiteral("Total Number of Abstracts Exported")};
    const QStringList fields{QStringLiteral("Count_Complete"), QStringLiteral("Count_Incomplete"),
                             QStringLiteral("Count_Total"), QStringLiteral("Count_Exported")};
    def.detail.height = 320;
    // The columns start at 120, 2880, 5640 and 8400 twips; the last heading ends at 11000, inside
    // the body width of 11160 (12240 less two margins of 540).
    for (int k = 0; k < 4; ++k) {
        report::ReportItem heading = cell(headings[k], QString(), 120 + k * 2760, 40, 2600);
        heading.bold = true;
        heading.canGrow = true;
        def.pageHeader.items << heading;
        def.detail.items << cell(QString(), fields[k], 120 + k * 2760, 40, 2000);
    }
    def.pageFooter.height = 420;
    def.pageFooter.items = {report::PrintDate(QString(), 120, 5000, {}),
                            report::Label(QString(), report::PageOfPagesText(), 8400, 120, 2700)};
    return def;
}

void ShowRecordsSummary(frmRptStatus *dialog)
{
    // The query, the layout and the preview all run inside the try, so a std::exception from one
    // of them ends in a message box and does not reach the caller.
    try {
        const QString range = frmRptStatus::shown(dialog->txtStartDate) + QStringLiteral("-")
                              + frmRptStatus::shown(dialog->txtEndDate);
        report::reportOutput().Preview(
            report::LayOutReport(RecordsSummaryDefinition(range), RecordsSummaryRows(), ReportToday()));
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2307) + QString::fromUtf8(e.what()), MsgStyle::Critical, TextByNumber(1173));
    }
}
