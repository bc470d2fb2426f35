#include "SelectedCasesReport.h"

#include "JetVal.h"
#include "ListingReports.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportToday.h"
#include "SelectedCasesQuery.h"

#include <algorithm>

namespace {

using report::ReportItem;

ReportItem item(const QString &name, const QString &textOrField, bool field, int left, int top, int width,
                Qt::Alignment align = Qt::AlignLeft, double size = 6.75)
{
    ReportItem i;
    i.name = name;
    i.kind = field ? ReportItem::Kind::Field : ReportItem::Kind::Label;
    (field ? i.field : i.text) = textOrField;
    i.left = left;
    i.top = top;
    i.width = width;
    i.height = 200;
    i.align = align;
    i.pointSize = size;
    return i;
}

// One field of a column (no field: the "/" label between the two halves
// of a histology).
struct Cell {
    const char *name, *field;
    int width;
    Qt::Alignment align;
};

// A column: its heading label and text number (0: the person-id label),
// whether the heading is left-aligned, and its fields side by side.
struct Column {
    const char *label;
    int text;
    bool leftHeading;
    QList<Cell> cells;
};

const Qt::Alignment Right = Qt::AlignRight, Left = Qt::AlignLeft, Centre = Qt::AlignHCenter;

// The widths of the dates: "12/31/1950", or "12 / 31 / 1950" in the listing.
QList<Column> reportColumns(int date, int name)
{
    return {
        {"Label14", 1892, false, {{"Text10", "RepHosp", 1000, Right}}},
        {"Label7", 1893, false, {{"Text6", "AccNumHosp", 860, Left}}},
        {"Label11", 1894, true, {{"Text7", "SeqNumHosp", 340, Left}}},
        {"Label2", 89, false, {{"Text1", "Namex", name, Left}}},
        {"Label4", 149, false, {{"Text2", "D_BirthDate", date, Left}}},
        {"Label5", 0, false, {{"Text3", "", 900, Left}}},
        {"Label6", 178, false, {{"Text5", "Sex", 340, Left}}},
        {"Label12", 695, false, {{"Text8", "D_DxDate", date, Left}}},
        {"Label21", 1900, true, {{"Text16", "D_Date1stCont", date, Left}}},
        {"Label13", 1895, false, {{"Text9", "PSite", 420, Left}}},
        {"Label15", 1896, false, {{"Text11", "Lateral", 340, Left}}},
        {"Label16", 699, false, {{"Text12", "HistTypeICDO2", 340, Right}, {"Label19", nullptr, 100, Centre},
                                 {"Text15", "BehaviorICDO2", 140, Left}}},
        {"Label22", 700, false, {{"Text17", "HistTypeICDO3", 340, Left}, {"Label23", nullptr, 100, Centre},
                                 {"Text18", "BehaviorICDO3", 140, Left}}},
        {"Label17", 1897, false, {{"Text13", "MedRecNum", 860, Right}}},
        {"Label18", 1898, false, {{"Text14", "D_DateLastContact", date, Left}}},
        {"Label24", 1901, false, {{"Text19", "VS", 560, Centre}}},
        {"Label3", 1899, false, {{"Text4", "AbsRefID", 700, Right}}},
    };
}

// The listing's columns: the report's without the vital status, so the
// abstract id follows the last contact.
QList<Column> listingColumns()
{
    QList<Column> columns = reportColumns(960, 1760);
    columns.removeAt(columns.size() - 2);
    return columns;
}

const int BodyWidth = 14200;
const int ColumnGap = 80;
// A histology's heading ("Hist/Beh (ICDO2)") needs more room than its fields.
const int HistologyHeading = 820;

report::ReportDefinition definition(const QList<Column> &columns, const QString &queryText, bool listing)
{
    report::ReportDefinition def;
    def.caption = listing ? TextByNumber(318) : QStringLiteral("Selected Cases");
    def.landscape = true;
    def.marginLeft = 720;
    def.marginRight = 880;

    ReportItem title = item(QStringLiteral("Label1"), TextByNumber(318), false, 0, 60, BodyWidth, Centre, 12);
    title.bold = true;
    title.height = 300;
    ReportItem used = item(QStringLiteral("Label20"), TextByNumber(1923), false, 0, 480, 2700, Left, 8);
    used.bold = true;
    used.canGrow = true;
    ReportItem sql = item(QStringLiteral("lblSQLText"), queryText, false, 2760, 480, BodyWidth - 2760, Left, 8);
    sql.canGrow = true;
    def.reportHeader.height = 780;
    def.reportHeader.items = {title, used, sql};

    def.pageHeader.height = 480;
    def.detail.height = 210;
    int left = 0;
    for (const Column &column : columns) {
        int span = 0;
        for (const Cell &cell : column.cells)
            span += cell.width;
        const int box = column.cells.size() > 1 ? std::max(span, HistologyHeading) : span;
        const QString heading = column.text == 0 ? PIDLabel : TextByNumber(column.text);
        ReportItem h = item(QString::fromLatin1(column.label), heading, false, left, 40, box,
                            column.leftHeading ? Left : Centre);
        h.bold = true;
        h.canGrow = true;
        def.pageHeader.items << h;
        int x = left + (box - span) / 2;
        for (const Cell &cell : column.cells) {
            ReportItem d = cell.field ? item(QString::fromLatin1(cell.name),
                                             *cell.field ? QString::fromLatin1(cell.field) : PersonIdColumn(), true, x,
                                             0, cell.width, cell.align)
                                      : item(QString::fromLatin1(cell.name), QStringLiteral("/"), false, x, 0,
                                             cell.width, cell.align);
            d.bold = !cell.field;
            def.detail.items << d;
            x += cell.width;
        }
        left += box + ColumnGap;
    }
    ReportItem rule;
    rule.rule = true;
    rule.top = def.pageHeader.height - 30;
    rule.width = BodyWidth;
    def.pageHeader.items << rule;

    def.pageFooter.height = 400;
    def.pageFooter.items = {
        item(QStringLiteral("lblDate"), QStringLiteral("%D"), false, 0, 90, 4300, Left, 8),
        item(QStringLiteral("lbPageTitle"), TextByNumber(1360), false, 11700, 90, 700, Right, 8),
        item(QStringLiteral("lblPage"), QStringLiteral("%p"), false, 12420, 90, 360, Centre, 8),
        item(QStringLiteral("lbof"), TextByNumber(1925), false, 12800, 90, 300, Centre, 8),
        item(QStringLiteral("lblPages"), QStringLiteral("%P"), false, 13120, 90, 400, Centre, 8),
    };
    return def;
}

bool show(const report::ReportDefinition &def, const report::ReportRows &rows)
{
    report::reportOutput().Preview(report::LayOutReport(def, rows, ReportToday()));
    return true;
}

} // namespace

QString SelectedCasesOrder(int k, bool descending)
{
    static const char *const columns[17][2] = {
        {"Namex", nullptr},         {"AbsRefID", nullptr},      {"BirthDate", nullptr},   {"", nullptr},
        {"Sex", nullptr},           {"AccNumHosp", nullptr},    {"SeqNumHosp", nullptr},  {"Date1stCont", nullptr},
        {"DxDate", nullptr},        {"PSite", nullptr},         {"RepHosp", nullptr},     {"Lateral", nullptr},
        {"HistTypeICDO2", "BehaviorICDO2"}, {"HistTypeICDO3", "BehaviorICDO3"}, {"MedRecNum", nullptr},
        {"DateLastContact", nullptr}, {"VS", nullptr}};
    const int row = k >= 0 && k < 17 ? k : 0;
    QStringList order;
    for (const char *column : columns[row]) {
        if (!column)
            continue;
        const QString name = *column ? QString::fromLatin1(column) : PersonIdColumn();
        order << (descending ? name + QStringLiteral(" DESC") : name);
    }
    return order.join(QStringLiteral(", "));
}

QString SelectedCasesHead(int languageId, bool spacedDates)
{
    const QString separator = spacedDates ? QStringLiteral(" / ") : QStringLiteral("/");
    QString head = QStringLiteral("SELECT *, ") + VitalStatusSql() + QStringLiteral(" AS VS");
    for (const char *column : {"BirthDate", "DxDate", "DateLastContact", "Date1stCont"})
        head += QStringLiteral(", ") + ReportDateSql(QString::fromLatin1(column), languageId, true, separator)
                + QStringLiteral(" AS D_") + QString::fromLatin1(column);
    return head + QStringLiteral(" FROM Abstracts WHERE ");
}

SelectedCasesRun ReadSelectedCases(const QString &condition, const QVariantList &values, int k, bool descending,
                                   bool spacedDates)
{
    SelectedCasesRun run;
    run.sql = SelectedCasesHead(LanguageID, spacedDates) + condition + QStringLiteral(" ORDER BY ")
              + SelectedCasesOrder(k, descending);
    run.shownSql = SqlWithValues(run.sql, values);
    // The connection in use now: after a restore it is the restored database.
    RegisterValFunction(RegistryConnection);
    run.rows = report::ReadReportRows(RegistryConnection, run.sql, values);
    return run;
}

report::ReportDefinition SelectedCasesDefinition(const QString &queryText)
{
    return definition(reportColumns(760, 1900), queryText, false);
}

report::ReportDefinition SelectedCasesListingDefinition(const QString &queryText)
{
    return definition(listingColumns(), queryText, true);
}

bool RunSelectedCasesReport(int k, bool descending)
{
    try {
        const SelectedCasesRun run = ReadSelectedCases(SqlText, SqlTextValues, k, descending);
        return show(SelectedCasesDefinition(run.shownSql), run.rows);
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2307) + QString::fromUtf8(e.what()), MsgStyle::Critical, TextByNumber(318));
    }
    return false;
}

bool RunSelectedCasesListing(int k, bool descending)
{
    try {
        const SelectedCasesRun run = ReadSelectedCases(SqlText, SqlTextValues, k, descending, true);
        return show(SelectedCasesListingDefinition(SqlWithValues(SearchSql, SqlTextValues)), run.rows);
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2307) + QString::fromUtf8(e.what()), MsgStyle::Critical, TextByNumber(318));
    }
    return false;
}
