/*
 * Reads the abstracts that the current condition selects and previews them in one of two landscape
 * layouts. A run joins head, condition and order into one command, reads its rows with the
 * condition's values bound, builds a definition from a column table and hands both to the layout.
 * The two layouts share that table and differ in widths, the vital status column and the query
 * text in the header. SqlText, SqlTextValues and SearchSql are shared program state and must be
 * set before a run.
 */
#include "SelectedCasesReport.h"

#include "JetVal.h"
#include "ListingReports.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReportFrame.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportToday.h"
#include "SelectedCasesQuery.h"

#include <algorithm>

namespace {

const report::TextStyle Small{6.75, 200}, Caption{8, 200};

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
    // The left to right order of the printed line. With the report's widths (date 760, name 1900)
    // the boxes add up to 12900, and 16 gaps of 80 bring the line to 14180, just inside BodyWidth;
    // widening a column means taking the room from another.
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
    // The wider dates are paid for by a narrower name and the dropped column: 13000 of boxes and
    // 15 gaps of 80 make exactly 14200.
    QList<Column> columns = reportColumns(960, 1760);
    // The vital status is last but one in the table, so this index is right only while that order
    // stays.
    columns.removeAt(columns.size() - 2);
    return columns;
}

const int BodyWidth = 14200;
const int ColumnGap = 80;
// A histology's heading ("Hist/Beh (ICDO2)") needs more room than its fields.
const int HistologyHeading = 820;

report::ReportDefinition definition(const QList<Column> &columns, const QString &queryText, bool listing)
{
    using namespace report;
    ReportDefinition def = LandscapeReport(listing ? TextByNumber(318) : QStringLiteral("Selected Cases"), 720, 880);
    def.reportHeader.height = 780;
    def.reportHeader.items = {Title(QStringLiteral("Label1"), TextByNumber(318), 0, 60, BodyWidth, 300)};
    QList<ReportItem> query = QueryItems(
        {QStringLiteral("Label20"), TextByNumber(1923), 0, 480, 2700, 2760, 480, BodyWidth - 2760}, queryText, Caption);
    query[0] = Growing(Bold(query[0]));
    def.reportHeader.items << query;

    def.pageHeader.height = 480;
    def.detail.height = 210;
    QList<ReportColumn> bands;
    int left = 0;
    for (const Column &column : columns) {
        int span = 0;
        for (const Cell &cell : column.cells)
            span += cell.width;
        // A histology's fields take 340 + 100 + 140 = 580, less than its heading needs, so its box
        // becomes 820; a column of one field is as wide as that field.
        const int box = column.cells.size() > 1 ? std::max(span, HistologyHeading) : span;
        const QString heading = column.text == 0 ? PIDLabel : TextByNumber(column.text);
        ReportColumn band{Growing(Label(QString::fromLatin1(column.label), heading, left, 40, box, Small,
                                        column.leftHeading ? Left : Centre)),
                          {}};
        // Centres the fields under the heading: a histology's first field starts (820 - 580) / 2 =
        // 120 into the box, a single field at the box's edge.
        int x = left + (box - span) / 2;
        for (const Cell &cell : column.cells) {
            const QString name = QString::fromLatin1(cell.name);
            // The pointer is tested before its first character is read, since the "/" cell has no
            // field text to look at; an empty field text stands for the person id column.
            band.cells << (cell.field ? Field(name, *cell.field ? QString::fromLatin1(cell.field) : PersonIdColumn(), x,
                                              0, cell.width, Small, cell.align)
                                      : Bold(Label(name, QStringLiteral("/"), x, 0, cell.width, Small, cell.align)));
            x += cell.width;
        }
        bands << band;
        left += box + ColumnGap;
    }
    AddColumns(def, bands, BodyWidth);

    const FooterBox boxes[4] = {{QStringLiteral("lbPageTitle"), 11700, 700},
                                {QStringLiteral("lblPage"), 12420, 360},
                                {QStringLiteral("lbof"), 12800, 300},
                                {QStringLiteral("lblPages"), 13120, 400}};
    def.pageFooter.height = 400;
    def.pageFooter.items = {PrintDate(QStringLiteral("lblDate"), 90, 4300, Caption)};
    def.pageFooter.items << PageOfPagesBoxes(TextByNumber(1360), TextByNumber(1925), boxes, 90, Caption);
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
    // Indexed by list column, so the rows must keep the list's order and not the printed one. The
    // second name orders abstracts with the same histology type by behavior; "" is the person id
    // column.
    static const char *const columns[17][2] = {
        {"Namex", nullptr},         {"AbsRefID", nullptr},      {"BirthDate", nullptr},   {"", nullptr},
        {"Sex", nullptr},           {"AccNumHosp", nullptr},    {"SeqNumHosp", nullptr},  {"Date1stCont", nullptr},
        {"DxDate", nullptr},        {"PSite", nullptr},         {"RepHosp", nullptr},     {"Lateral", nullptr},
        {"HistTypeICDO2", "BehaviorICDO2"}, {"HistTypeICDO3", "BehaviorICDO3"}, {"MedRecNum", nullptr},
        {"DateLastContact", nullptr}, {"VS", nullptr}};
    // A column number outside 0 to 16 falls back to the name.
    const int row = k >= 0 && k < 17 ? k : 0;
    QStringList order;
    for (const char *column : columns[row]) {
        if (!column)
            continue;
        const QString name = *column ? QString::fromLatin1(column) : PersonIdColumn();
        // DESC applies to one ORDER BY term, so both parts need it: column 12 descending gives
        // HistTypeICDO2 DESC, BehaviorICDO2 DESC.
        order << (descending ? name + QStringLiteral(" DESC") : name);
    }
    return order.join(QStringLiteral(", "));
}

QString SelectedCasesHead(int languageId, bool spacedDates)
{
    const QString separator = spacedDates ? QStringLiteral(" / ") : QStringLiteral("/");
    QString head = QStringLiteral("SELECT *, ") + VitalStatusSql() + QStringLiteral(" AS VS");
    // The D_ names keep the shown dates apart from the stored columns that * already returns, so
    // ordering by BirthDate sorts the stored form and not the text in the language's order.
    for (const char *column : {"BirthDate", "DxDate", "DateLastContact", "Date1stCont"})
        head += QStringLiteral(", ") + ReportDateSql(QString::fromLatin1(column), languageId, MissingDate::Empty, separator)
                + QStringLiteral(" AS D_") + QString::fromLatin1(column);
    return head + QStringLiteral(" FROM Abstracts WHERE ");
}

SelectedCasesRun ReadSelectedCases(const QString &condition, const QVariantList &values, int k, bool descending,
                                   bool spacedDates)
{
    SelectedCasesRun run;
    // The condition goes in unchanged between WHERE and ORDER BY, and the values have to match the
    // ? marks in number and order.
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
    // Reading, layout and preview all lie inside the try, so a standard exception from one of them
    // ends in the message and a false result.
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
        // The header takes SearchSql rather than run.shownSql, so it shows the window's own query
        // and not the command with the date expressions.
        return show(SelectedCasesListingDefinition(SqlWithValues(SearchSql, SqlTextValues)), run.rows);
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2307) + QString::fromUtf8(e.what()), MsgStyle::Critical, TextByNumber(318));
    }
    return false;
}
