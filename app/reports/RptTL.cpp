/*
 * Builds and previews the report for one export. TransmittalDefinition writes the log row's values
 * and the query text into the header as fixed labels, while TransmittalRows runs that same query
 * for the detail lines; RptTL lays both out and hands the result to the current report output. The
 * two halves meet in the column names: a field in the detail band finds its value only if
 * TransmittalColumns puts that name in the SELECT list, so a new field needs an entry there too.
 */
#include "RptTL.h"

#include "DateForms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReportFrame.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportToday.h"

#include <QDateTime>

#include <exception>

namespace {

using report::ReportItem;
using report::TextStyle;

const TextStyle Caption{8, 220}, Line{7.5, 220};

// One column of the abstract lines: its heading control and text number,
// the detail cells under it, and where it stands.
struct Column {
    // Text numbers are stored rather than words, so the headings are looked up each time a
    // definition is built.
    const char *heading;
    int text;
    int left, width;
};

// Each column starts 60 twips after the end of the one before: the first ends at 2500 and the
// second starts at 2560. Keep the gap when changing a width. The order matters too, as the cells
// are assigned by index further down.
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
    using namespace report;
    // The usable width between the margins, on which the header boxes, the columns and the footer
    // are based.
    ReportDefinition def = LandscapeReport(TextByNumber(1929));
    const int width = def.pageWidth() - def.marginLeft - def.marginRight;

    const int valueLeft = 4300, valueWidth = width - valueLeft;
    // One header line: a bold caption 4200 twips wide and, from 4300 to the right margin, a value
    // that may grow. Both share the same top, and the four lines below are spaced 260 twips apart.
    auto line = [&](const char *caption, int text, const char *value, const QString &shown, int top) {
        return QList<ReportItem>{Bold(Label(QString::fromLatin1(caption), TextByNumber(text), 0, top, 4200, Caption)),
                                 Growing(Label(QString::fromLatin1(value), shown, valueLeft, top, valueWidth, Caption))};
    };
    def.reportHeader.items << Title(QStringLiteral("label1"), TextByNumber(1929), 0, 60, width, 320);
    def.reportHeader.items << line("label5", 1930, "lblFileName", row.fileName, 520);
    def.reportHeader.items << line("label6", 1931, "lblDateExported", FormatDisplayDate(row.dateExported), 780);
    def.reportHeader.items << line("label11", 1932, "lblAuthID", row.authId, 1040);
    def.reportHeader.items << line("label14", 1933, "lblAbsCount", QString::number(row.absCount), 1300);
    // The query may be long: it wraps, and what follows moves down.
    QList<ReportItem> query =
        QueryItems({QStringLiteral("label15"), TextByNumber(1936), 0, 1620, width, 0, 1860, width}, reportQuery, Caption);
    // The heading is expected first and the query text second. Both are styled before the list is
    // appended, because the header receives copies.
    query[0] = Bold(query[0]);
    query[1].pointSize = Line.pointSize;
    def.reportHeader.items << query;
    def.reportHeader.items << Bold(Label(QStringLiteral("label16"), TextByNumber(1934), 0, 2200, width, {9, 220}));
    def.reportHeader.height = 2520;
    def.reportHeader.growPushesDown = true;

    def.pageHeader.height = 460;
    def.detail.height = 230;
    QList<ReportColumn> bands;
    // The cells start out empty and are filled by index below, so this loop must run first and
    // keep the order of `columns`.
    for (const Column &c : columns)
        bands << ReportColumn{Growing(Label(QString::fromLatin1(c.heading), TextByNumber(c.text), c.left, 40, c.width,
                                            Line)),
                              {}};
    const auto value = [](const char *column, int left, int width) {
        return Field(QString(), QString::fromLatin1(column), left, 0, width, Line);
    };
    // Puts a single cell exactly under heading k. Column 1 is filled by hand instead, with three
    // cells inside its 1900 twips: the accession number from 2560 to 3560, the slash at 3570 and
    // the sequence number from 3700 to 4100.
    const auto plain = [&](int k, const char *column) { bands[k].cells << value(column, columns[k].left, columns[k].width); };
    plain(0, "NameX");
    // The accession and sequence numbers share a column: "accession / sequence".
    bands[1].cells << value("AccNumHosp", columns[1].left, 1000)
                   << Label(QString(), QStringLiteral("/"), columns[1].left + 1010, 0, 120, Line)
                   << value("SeqNumHosp", columns[1].left + 1140, 400);
    plain(2, "D_Date1stCont");
    plain(3, "PSite");
    plain(4, "MedRecNum");
    plain(5, "D_DtCaseComp");
    plain(6, "D_DxDate");
    plain(7, "RepHosp");
    plain(8, "DateOffloaded");
    AddColumns(def, bands, width);

    // The page number's box starts 3000 twips before the right margin and is 3000 wide, so its
    // right-aligned text ends at the margin.
    def.pageFooter.height = 420;
    def.pageFooter.items = {PrintDate(QString(), 120, 5000, Caption),
                            Label(QStringLiteral("lbPageTitle"), PageOfPagesText(), width - 3000, 120, 3000, Caption,
                                  Qt::AlignRight)};
    return def;
}

// Wraps the query as a subquery and selects the shown columns from it. Both parts go into one
// arg() call, which replaces them together, so a "%1" within the query itself is left alone.
report::ReportRows TransmittalRows(const QString &reportQuery)
{
    // Only the shown columns of the query's rows, in its order.
    const QString sql = QStringLiteral("SELECT %1 FROM (%2)").arg(TransmittalColumns.join(QStringLiteral(", ")),
                                                                  reportQuery);
    report::ReportRows rows;
    try {
        rows = report::ReadReportRows(RegistryConnection, sql);
    } catch (const std::exception &) {
        // The column names are kept with no rows, so the preview still opens with its header
        // filled from the log row.
        return report::ReportRows{TransmittalColumns, {}};
    }
    // The export's stamp in the order of the language, like every date shown.
    const int offloaded = rows.column(QStringLiteral("DateOffloaded"));
    // A value that matches the pattern gets its date in display form, with the time kept after a
    // blank. One that does not match, such as a date without a time, stays as it was read.
    for (QVariantList &row : rows.rows) {
        const QDateTime stamp = QDateTime::fromString(row[offloaded].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (stamp.isValid())
            row[offloaded] = FormatDisplayDate(stamp.date()) + QLatin1Char(' ') + stamp.time().toString(QStringLiteral("HH:mm:ss"));
    }
    return rows;
}

// Uses ReportToday() rather than the layout's default date, so a fixed date also reaches the
// printed one. The laid-out document is a temporary that lives until Preview returns, so an output
// that needs it longer must copy it.
void RptTL(const QString &reportQuery, const ExportLogRow &row)
{
    report::reportOutput().Preview(report::LayOutReport(TransmittalDefinition(reportQuery, row),
                                                        TransmittalRows(reportQuery), ReportToday()));
}
