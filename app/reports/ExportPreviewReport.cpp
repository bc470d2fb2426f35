#include "ExportPreviewReport.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportToday.h"

namespace {

using report::ReportItem;

ReportItem item(const QString &name, const QString &textOrField, bool field, int left, int top, int width,
                double size = 8)
{
    ReportItem i;
    i.name = name;
    i.kind = field ? ReportItem::Kind::Field : ReportItem::Kind::Label;
    (field ? i.field : i.text) = textOrField;
    i.left = left;
    i.top = top;
    i.width = width;
    i.height = 220;
    i.pointSize = size;
    return i;
}

// A stored YYYYMMDD date in the display order; empty stays empty.
QString displayDate(const char *column, int language)
{
    const QString c = QLatin1String(column);
    const QString month = QStringLiteral("SUBSTR(%1, 5, 2)").arg(c), day = QStringLiteral("SUBSTR(%1, 7, 2)").arg(c);
    const QString first = language == 1034 ? day : month, second = language == 1034 ? month : day;
    return QStringLiteral("CASE WHEN IFNULL(%1, '') = '' THEN '' ELSE %2 || '/' || %3 || '/' || SUBSTR(%1, 1, 4) END")
        .arg(c, first, second);
}

} // namespace

QString ExportPreviewSql(const QString &condition, const QString &order, int language)
{
    QString sql = QStringLiteral("SELECT *, %1 AS D_DxDate, %2 AS D_Date1stCont FROM Abstracts ")
                      .arg(displayDate("DxDate", language), displayDate("Date1stCont", language));
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral("WHERE ") + condition;
    return sql + QStringLiteral(" ORDER BY ") + order;
}

report::ReportDefinition ExportPreviewDefinition(const QString &sql)
{
    report::ReportDefinition def;
    def.caption = QStringLiteral("Export Abstracts Preview");
    def.landscape = true;
    def.marginLeft = 720;
    def.marginRight = 720;

    ReportItem title = item(QStringLiteral("lblTitle"), QStringLiteral("Export Abstracts Preview"), false, 0, 0, 6000, 12);
    title.bold = true;
    title.height = 320;
    ReportItem sqlText = item(QStringLiteral("lblSQLText"), sql, false, 0, 660, 14400);
    sqlText.canGrow = true;
    def.reportHeader.height = 1000;
    def.reportHeader.items = {
        title, item(QStringLiteral("Label8"), QStringLiteral("Selection Used to Create Report:"), false, 0, 400, 6000),
        sqlText};

    struct Column {
        const char *label;
        QString caption;
        const char *field;
        int left, width;
    };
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
    for (const Column &c : columns) {
        ReportItem h = item(QString::fromLatin1(c.label), c.caption, false, c.left, 40, c.width);
        h.bold = true;
        def.pageHeader.items << h;
        def.detail.items << item(QString::fromLatin1(c.field) + QStringLiteral("_"), QString::fromLatin1(c.field),
                                 true, c.left, 0, c.width);
    }
    ReportItem rule;
    rule.rule = true;
    rule.top = def.pageHeader.height - 30;
    rule.width = 14400;
    def.pageHeader.items << rule;

    def.pageFooter.height = 400;
    ReportItem page = item(QStringLiteral("lblPage"), QStringLiteral("Page %p of %P"), false, 11400, 90, 3000);
    page.align = Qt::AlignRight;
    def.pageFooter.items = {item(QStringLiteral("lblDate"), QStringLiteral("%D"), false, 0, 90, 4300), page};
    return def;
}

bool RptExPreview(const QString &condition, const QString &order)
{
    const QString sql = ExportPreviewSql(condition, order, LanguageID);
    try {
        const report::ReportRows rows = report::ReadReportRows(RegistryConnection, sql);
        report::reportOutput().Preview(report::LayOutReport(ExportPreviewDefinition(sql), rows, ReportToday()));
        return true;
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2543) + QString::fromUtf8(e.what()), MsgStyle::Critical, TextByNumber(338));
    }
    return false;
}
