#include "RptTL.h"

#include "DateForms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportToday.h"

#include <QDateTime>

#include <exception>

namespace {

using report::ReportItem;

ReportItem label(const QString &name, const QString &text, int left, int top, int width, double size = 8,
                 bool bold = false)
{
    ReportItem i;
    i.name = name;
    i.text = text;
    i.left = left;
    i.top = top;
    i.width = width;
    i.height = 220;
    i.pointSize = size;
    i.bold = bold;
    return i;
}

ReportItem field(const QString &column, int left, int width)
{
    ReportItem i = label(QString(), QString(), left, 0, width, 7.5);
    i.kind = ReportItem::Kind::Field;
    i.field = column;
    return i;
}

// One column of the abstract lines: its heading control and text number,
// the detail cells under it, and where it stands.
struct Column {
    const char *heading;
    int text;
    int left, width;
};

const Column columns[] = {
    {"label2", 89, 0, 2500},          {"label7", 1935, 2560, 1900},  {"label12", 1937, 4520, 1200},
    {"label13", 1895, 5780, 700},     {"label17", 1897, 6540, 1250}, {"label4", 1938, 7850, 1300},
    {"label18", 695, 9210, 1050},     {"label19", 1892, 10320, 1300}, {"label20", 1957, 11680, 1900},
};

// The abstracts' columns the report reads; D_ dates come from the query.
const char *const detailColumns[] = {"NameX",     "AccNumHosp",   "SeqNumHosp", "D_Date1stCont", "PSite",
                                     "MedRecNum", "D_DtCaseComp", "D_DxDate",   "RepHosp",       "DateOffloaded"};

} // namespace

const QStringList TransmittalColumns = [] {
    QStringList list;
    for (const char *c : detailColumns)
        list << QString::fromLatin1(c);
    return list;
}();

report::ReportDefinition TransmittalDefinition(const QString &reportQuery, const ExportLogRow &row)
{
    report::ReportDefinition def;
    def.caption = TextByNumber(1929);
    def.landscape = true;
    def.marginLeft = def.marginRight = 720;
    const int width = def.pageWidth() - def.marginLeft - def.marginRight;

    ReportItem title = label(QStringLiteral("label1"), TextByNumber(1929), 0, 60, width, 12, true);
    title.align = Qt::AlignHCenter;
    title.height = 320;
    const int valueLeft = 4300, valueWidth = width - valueLeft;
    auto line = [&](const char *caption, int text, const char *value, const QString &shown, int top) {
        ReportItem v = label(QString::fromLatin1(value), shown, valueLeft, top, valueWidth);
        v.canGrow = true;
        return QList<ReportItem>{label(QString::fromLatin1(caption), TextByNumber(text), 0, top, 4200, 8, true), v};
    };
    def.reportHeader.items << title;
    def.reportHeader.items << line("label5", 1930, "lblFileName", row.fileName, 520);
    def.reportHeader.items << line("label6", 1931, "lblDateExported", FormatDisplayDate(row.dateExported), 780);
    def.reportHeader.items << line("label11", 1932, "lblAuthID", row.authId, 1040);
    def.reportHeader.items << line("label14", 1933, "lblAbsCount", QString::number(row.absCount), 1300);
    def.reportHeader.items << label(QStringLiteral("label15"), TextByNumber(1936), 0, 1620, width, 8, true);
    // The query may be long: it wraps, and what follows moves down.
    ReportItem sql = label(QStringLiteral("lblSQLText"), reportQuery, 0, 1860, width, 7.5);
    sql.canGrow = true;
    def.reportHeader.items << sql;
    def.reportHeader.items << label(QStringLiteral("label16"), TextByNumber(1934), 0, 2200, width, 9, true);
    def.reportHeader.height = 2520;
    def.reportHeader.growPushesDown = true;

    def.pageHeader.height = 460;
    for (const Column &c : columns) {
        ReportItem h = label(QString::fromLatin1(c.heading), TextByNumber(c.text), c.left, 40, c.width, 7.5, true);
        h.canGrow = true;
        def.pageHeader.items << h;
    }
    ReportItem rule;
    rule.rule = true;
    rule.top = def.pageHeader.height - 30;
    rule.width = width;
    def.pageHeader.items << rule;

    def.detail.height = 230;
    def.detail.items << field(QStringLiteral("NameX"), columns[0].left, columns[0].width);
    def.detail.items << field(QStringLiteral("AccNumHosp"), columns[1].left, 1000);
    def.detail.items << label(QString(), QStringLiteral("/"), columns[1].left + 1010, 0, 120, 7.5);
    def.detail.items << field(QStringLiteral("SeqNumHosp"), columns[1].left + 1140, 400);
    def.detail.items << field(QStringLiteral("D_Date1stCont"), columns[2].left, columns[2].width);
    def.detail.items << field(QStringLiteral("PSite"), columns[3].left, columns[3].width);
    def.detail.items << field(QStringLiteral("MedRecNum"), columns[4].left, columns[4].width);
    def.detail.items << field(QStringLiteral("D_DtCaseComp"), columns[5].left, columns[5].width);
    def.detail.items << field(QStringLiteral("D_DxDate"), columns[6].left, columns[6].width);
    def.detail.items << field(QStringLiteral("RepHosp"), columns[7].left, columns[7].width);
    def.detail.items << field(QStringLiteral("DateOffloaded"), columns[8].left, columns[8].width);

    def.pageFooter.height = 420;
    def.pageFooter.items << label(QString(), QStringLiteral("%D"), 0, 120, 5000);
    ReportItem page = label(QStringLiteral("lbPageTitle"),
                            TextByNumber(1360) + QStringLiteral("%p ") + TextByNumber(1925) + QStringLiteral(" %P"),
                            width - 3000, 120, 3000);
    page.align = Qt::AlignRight;
    def.pageFooter.items << page;
    return def;
}

report::ReportRows TransmittalRows(const QString &reportQuery)
{
    // Only the shown columns of the query's rows, in its order.
    const QString sql = QStringLiteral("SELECT %1 FROM (%2)").arg(TransmittalColumns.join(QStringLiteral(", ")),
                                                                  reportQuery);
    report::ReportRows rows;
    try {
        rows = report::ReadReportRows(RegistryConnection, sql);
    } catch (const std::exception &) {
        return report::ReportRows{TransmittalColumns, {}};
    }
    // The export's stamp in the order of the language, like every date shown.
    const int offloaded = rows.column(QStringLiteral("DateOffloaded"));
    for (QVariantList &row : rows.rows) {
        const QDateTime stamp = QDateTime::fromString(row[offloaded].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (stamp.isValid())
            row[offloaded] = FormatDisplayDate(stamp.date()) + QLatin1Char(' ') + stamp.time().toString(QStringLiteral("HH:mm:ss"));
    }
    return rows;
}

void RptTL(const QString &reportQuery, const ExportLogRow &row)
{
    report::reportOutput().Preview(report::LayOutReport(TransmittalDefinition(reportQuery, row),
                                                        TransmittalRows(reportQuery), ReportToday()));
}
