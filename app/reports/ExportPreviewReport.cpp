/*
 * Builds one query over Abstracts, runs it and shows the rows in the preview together with the
 * query's own text. RptExPreview makes the text once and gives the same string to ReadReportRows
 * and to ExportPreviewDefinition, so the header shows what was run. The columns pick up their
 * values by name, which ties the definition to the aliases made in ExportPreviewSql.
 */
#include "ExportPreviewReport.h"

#include "ListingReports.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReportFrame.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportToday.h"

namespace {

const report::TextStyle Small{8, 220};

} // namespace

QString ExportPreviewSql(const QString &condition, const QString &order, int language)
{
    // The star brings the stored columns, including DateCreated and DateOffloaded, which are not
    // reformatted here; only the two D_ columns are rearranged for the language. A missing date
    // gives an empty text.
    QString sql = QStringLiteral("SELECT *, %1 AS D_DxDate, %2 AS D_Date1stCont FROM Abstracts ")
                      .arg(ReportDateSql(QStringLiteral("DxDate"), language, MissingDate::Empty),
                           ReportDateSql(QStringLiteral("Date1stCont"), language, MissingDate::Empty));
    // A condition of blanks only counts as none, so no bare WHERE is left. The order has no such
    // check and must not be empty, or the query would end in ORDER BY.
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral("WHERE ") + condition;
    return sql + QStringLiteral(" ORDER BY ") + order;
}

report::ReportDefinition ExportPreviewDefinition(const QString &sql)
{
    using namespace report;
    ReportDefinition def = LandscapeReport(QStringLiteral("Export Abstracts Preview"));
    def.reportHeader.height = 1000;
    def.reportHeader.items = {Title(QStringLiteral("lblTitle"), QStringLiteral("Export Abstracts Preview"), 0, 0, 6000,
                                    320, Qt::AlignLeft)};
    def.reportHeader.items << QueryItems({QStringLiteral("Label8"), QStringLiteral("Selection Used to Create Report:"),
                                          0, 400, 6000, 0, 660, 14400},
                                         sql, Small);

    struct Column {
        const char *label;
        QString caption;
        const char *field;
        int left, width;
    };
    // Some captions come from TextByNumber, so the list is built anew at each call and not kept.
    // The last column ends at 12640 + 1760 = 14400, the width given to AddColumns.
    const Column columns[] = {
        {"label2", TextByNumber(1899), "AbsRefID", 0, 900},
        {"label3", QStringLiteral("Abstractor"), "Abstractor", 960, 1100},
        {"label4", TextByNumber(1892), "RepHosp", 2120, 1300},
        {"label5", TextByNumber(1893), "AccNumHosp", 3480, 1200},
        {"label6", QStringLiteral("SeqNum Hosp"), "SeqNumHosp", 4740, 1120},
        {"label7", TextByNumber(89), "Namex", 5920, 2880},
        {"label9", TextByNumber(695), "D_DxDate", 8860, 1050},
        {"label10", QStringLiteral("Date 1stCont"), "D_Date1stCont", 9970, 1050},
        {"label11", QStringLiteral("Date Created"), "DateCreated", 11080, 1500},
        {"label12", QStringLiteral("DateOff loaded"), "DateOffloaded", 12640, 1760},
    };
    def.pageHeader.height = 330;
    def.detail.height = 230;
    QList<ReportColumn> bands;
    for (const Column &c : columns)
        bands << PlainColumn(QString::fromLatin1(c.label), c.caption, QString::fromLatin1(c.field), c.left, c.width,
                             40, Small);
    AddColumns(def, bands, 14400);

    def.pageFooter.height = 400;
    def.pageFooter.items = {PrintDate(QStringLiteral("lblDate"), 90, 4300, Small),
                            Label(QStringLiteral("lblPage"), QStringLiteral("Page %p of %P"), 11400, 90, 3000, Small,
                                  Qt::AlignRight)};
    return def;
}

bool RptExPreview(const QString &condition, const QString &order)
{
    const QString sql = ExportPreviewSql(condition, order, LanguageID);
    try {
        // No values are bound here, so the condition must carry its values in its own text and
        // hold no ? marks.
        const report::ReportRows rows = report::ReadReportRows(RegistryConnection, sql);
        report::reportOutput().Preview(report::LayOutReport(ExportPreviewDefinition(sql), rows, ReportToday()));
        return true;
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2543) + QString::fromUtf8(e.what()), MsgStyle::Critical, TextByNumber(338));
    }
    return false;
}
