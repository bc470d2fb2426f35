/*
 * Counts abstracts by completion, either in two summary rows or by month and year, and previews
 * the result. Both runs follow one path: stop if there are no abstracts, convert the two dates in
 * place, read the rows with one query, build the definition and hand both to the layout. The
 * definitions find their values by the column names of the query, so a renamed column has to
 * change in both places. In the queries, the values are bound in the order in which the ? marks
 * appear in the text.
 */
#include "StatusReports.h"

#include "CompletionCode.h"
#include "DateForms.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "ReportFrame.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportSaveGuard.h"
#include "ReportToday.h"

namespace {

using report::ReportItem;

ReportItem text(const QString &name, const QString &caption, int left, int top, int width,
                Qt::Alignment align = Qt::AlignLeft)
{
    return report::Label(name, caption, left, top, width, {}, align);
}

// Makes a label without caption and turns it into a data item: Field prints the row's value, Sum
// totals the field. The default alignment suits numbers; texts pass AlignLeft.
ReportItem bound(const QString &name, ReportItem::Kind kind, const QString &field, int left, int top, int width,
                 Qt::Alignment align = Qt::AlignRight)
{
    ReportItem i = text(name, QString(), left, top, width, align);
    i.kind = kind;
    i.field = field;
    return i;
}

ReportItem strong(ReportItem i, double size = 9)
{
    i.bold = true;
    i.pointSize = size;
    return i;
}

constexpr int FullWidth = 11160;

// The title and range line, and the date and "Page n of N" at the foot.
void frame(report::ReportDefinition &def, const QString &title, const QString &rangeLine)
{
    // Replaces the report header and page footer; the page header, detail and report footer are
    // left to the caller.
    def.reportHeader.height = 900;
    def.reportHeader.items = {report::Title("lblTitle1", title, 0, 60, FullWidth, 240),
                              text("lblTitle2", rangeLine, 0, 480, FullWidth, Qt::AlignHCenter)};
    const report::FooterBox boxes[4] = {
        {"lbPageTitle", 8400, 900}, {"lblPage", 9300, 500}, {"lbof", 9800, 400}, {"lblPages", 10200, 500}};
    def.pageFooter.height = 420;
    def.pageFooter.items = {report::PrintDate("lblDate", 120, 5000, {})};
    def.pageFooter.items << report::PageOfPagesBoxes(TextByNumber(1360), TextByNumber(1925), boxes, 120, {});
}

QString cut(const QString &stored)
{
    // Sets the day to 00 so that range ends compare by month: 20230515 becomes 20230500.
    return stored.left(6) + QStringLiteral("00");
}

QString monthNameCase()
{
    // Builds SQL with 13 ? marks, twelve for the months and one for month 99, which monthNames
    // fills in the same order. The keys have two digits, '03' for the third month, as substr cuts
    // them from the stored date. Month 99 of year 9999 stays blank, and so does a month code
    // outside the list.
    QString sql = QStringLiteral("CASE m");
    for (int k = 1; k <= 12; ++k)
        sql += QStringLiteral(" WHEN '%1' THEN ?").arg(k, 2, 10, QLatin1Char('0'));
    return sql + QStringLiteral(" WHEN '99' THEN CASE WHEN y = '9999' THEN '' ELSE ? END ELSE '' END");
}

QVariantList monthNames()
{
    QVariantList names;
    // Texts 1902 to 1912 name the first eleven months; the twelfth is 1914 and month 99 is 1915,
    // so the numbers do not run on without a break.
    for (int n = 1902; n <= 1912; ++n)
        names << TextByNumber(n);
    names << TextByNumber(1914) << TextByNumber(1915);
    return names;
}

bool noAbstracts()
{
    if (RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Abstracts")).toLongLong() > 0)
        return false;
    MsgBox(TextByNumber(542), MsgStyle::OKOnly, ProgramTitle());
    return true;
}

void reportFailure(const std::exception &e)
{
    MsgBox(TextByNumber(2307) + QString::fromUtf8(e.what()), MsgStyle::Critical, TextByNumber(1173));
}

} // namespace

QString QuotedCaption(int textNumber)
{
    const QString literal = TextByNumber(textNumber);
    const int open = literal.indexOf(QLatin1Char('\''));
    const int close = literal.lastIndexOf(QLatin1Char('\''));
    // Takes what stands between the first quote and the last: 'Done' AS x has them at 0 and 5 and
    // gives Done. With fewer than two quotes the whole text is used, trimmed.
    return open >= 0 && close > open ? literal.mid(open + 1, close - open - 1) : literal.trimmed();
}

report::ReportRows SummaryStatusRows(const QString &storedFrom, const QString &storedTo)
{
    // One empty end drops the date filter altogether. With both, BETWEEN includes the two end days
    // and leaves out abstracts whose date is Null.
    const bool range = !storedFrom.isEmpty() && !storedTo.isEmpty();
    const QString where = range ? QStringLiteral(" AND Date1stCont BETWEEN ? AND ?") : QString();
    // An aggregate without GROUP BY returns one row even when nothing matches, and COALESCE turns
    // its Null sums into 0, so both summary rows appear even at zero.
    const QString one = QStringLiteral(
        "SELECT %1 AS k, ? AS caption, "
        "COALESCE(SUM(CASE WHEN DateOffLoaded IS NOT NULL THEN 1 ELSE 0 END), 0) AS exported, "
        "COALESCE(SUM(CASE WHEN DateOffLoaded IS NULL THEN 1 ELSE 0 END), 0) AS unexported, "
        "COUNT(*) AS total FROM Abstracts WHERE %2");
    // k puts the complete row before the incomplete one, since UNION ALL promises no order. The
    // brackets after NOT make it cover the whole complete condition but not the date range added
    // behind it.
    const QString sql = QStringLiteral("SELECT caption, exported, unexported, total FROM (")
                        + one.arg(QStringLiteral("1"), CompleteCondition() + where)
                        + QStringLiteral(" UNION ALL ")
                        + one.arg(QStringLiteral("2"), QStringLiteral("NOT (") + CompleteCondition() + QLatin1Char(')') + where)
                        + QStringLiteral(") ORDER BY k");
    // Caption first, then the range, once for each half of the union: 2 values without a range, 6
    // with one.
    QVariantList values{QuotedCaption(544)};
    if (range)
        values << storedFrom << storedTo;
    values << QuotedCaption(1886);
    if (range)
        values << storedFrom << storedTo;
    return report::ReadReportRows(RegistryConnection, sql, values);
}

report::ReportDefinition SummaryStatusDefinition(const QString &rangeLine)
{
    report::ReportDefinition def;
    def.caption = QStringLiteral("Status Summary");
    frame(def, TextByNumber(685), rangeLine);
    def.pageHeader.height = 560;
    def.pageHeader.items = {report::Rule(40, FullWidth),
                            strong(text("Label1", TextByNumber(1887), 3600, 120, 2200, Qt::AlignRight)),
                            strong(text("Label2", TextByNumber(1888), 5900, 120, 2400, Qt::AlignRight)),
                            strong(text("Label3", TextByNumber(142), 8400, 120, 2000, Qt::AlignRight)),
                            report::Rule(440, FullWidth)};
    def.detail.height = 320;
    def.detail.items = {bound("Text1", ReportItem::Kind::Field, "caption", 120, 40, 3400, Qt::AlignLeft),
                        bound("Text2", ReportItem::Kind::Field, "exported", 3600, 40, 2200),
                        bound("Text3", ReportItem::Kind::Field, "unexported", 5900, 40, 2400),
                        bound("Text4", ReportItem::Kind::Field, "total", 8400, 40, 2000)};
    ReportItem note = text("Label4", TextByNumber(1889) + QStringLiteral("  ") + TextByNumber(1890), 120, 560,
                           FullWidth - 240);
    note.canGrow = true;
    def.reportFooter.height = 900;
    def.reportFooter.items = {report::Rule(60, FullWidth),
                              strong(text("Label5", TextByNumber(142), 120, 140, 3400)),
                              strong(bound("Function1", ReportItem::Kind::Sum, "exported", 3600, 140, 2200)),
                              strong(bound("Function2", ReportItem::Kind::Sum, "unexported", 5900, 140, 2400)),
                              strong(bound("Function3", ReportItem::Kind::Sum, "total", 8400, 140, 2000)),
                              note};
    return def;
}

bool SummaryStatusReport(QString &strFrom, QString &strTo)
{
    try {
        if (noAbstracts())
            return false;
        // The typed texts are kept for the range line before the arguments are overwritten with
        // the converted dates, which the caller gets back.
        const QString shownFrom = strFrom, shownTo = strTo;
        strFrom = ConvertDate(strFrom, QStringLiteral("M"));
        strTo = ConvertDate(strTo, QStringLiteral("M"));
        const QString rangeLine = !shownFrom.isEmpty() && !shownTo.isEmpty()
                                      ? TextByNumber(573) + shownFrom + QStringLiteral("-") + shownTo
                                      : TextByNumber(572);
        const report::ReportRows rows = SummaryStatusRows(strFrom, strTo);
        report::reportOutput().Preview(report::LayOutReport(SummaryStatusDefinition(rangeLine), rows, ReportToday()));
        return true;
    } catch (const std::exception &e) {
        reportFailure(e);
    }
    return false;
}

report::ReportRows MonthStatusRows(bool allCases, const QString &storedFrom, const QString &storedTo)
{
    // The stored date is YYYYMMDD, so 20230514 counts under y 2023 and m 05; blank and Null dates
    // are left out. Both sums use the same test, one its THEN and one its ELSE, so c + i equals
    // the month's abstracts. The single arg call fills both %1 marks.
    const QString counted = QStringLiteral(
        "WITH counted AS (SELECT substr(Date1stCont, 1, 4) AS y, substr(Date1stCont, 5, 2) AS m, "
        "SUM(CASE WHEN %1 THEN 1 ELSE 0 END) AS c, SUM(CASE WHEN %1 THEN 0 ELSE 1 END) AS i "
        "FROM Abstracts WHERE Date1stCont IS NOT NULL AND TRIM(Date1stCont) <> '' GROUP BY y, m) ")
                                .arg(CompleteCondition());
    const QString columns = QStringLiteral("m AS monthno, %1 AS month1, c AS completed, i AS incomplete, "
                                           "c + i AS total FROM counted")
                                .arg(monthNameCase());
    QVariantList values;
    QString sql;
    if (!allCases) {
        // Compares whole months as integers: 2023 and 05 give 202305 * 100 = 20230500, so a range
        // from 15 May takes in all of May. Month 99 of 2023 gives 20239900, which a range ending
        // in December 2023 leaves out and one running into 2024 can include.
        sql = counted + QStringLiteral("SELECT y AS year1, ") + columns
              + QStringLiteral(" WHERE CAST(y || m AS INTEGER) * 100 BETWEEN ? AND ?");
        values << monthNames() << cut(storedFrom).toLongLong() << cut(storedTo).toLongLong();
    } else {
        // Every year from two before today's on, later years and the unknown
        // year included, each its own group; all earlier years in one row.
        const int year = ReportToday().year();
        // With today in 2024 the listed years start at 2022, and the row for all earlier years is
        // headed 2021 plus text 666. Four-digit years compare as texts just as they do as numbers.
        const QString firstListed = QString::number(year - 2);
        sql = counted + QStringLiteral("SELECT * FROM (SELECT CASE WHEN y = '9999' THEN ? ELSE y END AS year1, ")
              + columns
              + QStringLiteral(" WHERE y >= ? UNION ALL SELECT ?, '0', '  ', COALESCE(SUM(c), 0), "
                               "COALESCE(SUM(i), 0), COALESCE(SUM(c + i), 0) FROM counted WHERE y < ?)");
        // Seventeen values in the order of the marks: unknown year, 13 month names, first listed
        // year, heading of the earlier years, first listed year again.
        values << TextByNumber(1916) << monthNames() << firstListed
               << QString::number(year - 3) + TextByNumber(666) << firstListed;
    }
    // Keeps a year's months next to each other for the grouping by year1. Descending text order
    // puts the earlier years after the listed ones and a year text that starts with a blank last;
    // month 99 ends its year.
    sql += QStringLiteral(" ORDER BY year1 DESC, monthno ASC");
    return report::ReadReportRows(RegistryConnection, sql, values);
}

report::ReportDefinition MonthStatusDefinition(const QString &rangeLine)
{
    report::ReportDefinition def;
    def.caption = QStringLiteral("Completion Status Report");
    frame(def, TextByNumber(1917), rangeLine);
    def.pageHeader.height = 560;
    // Headings, month rows and totals share the left edges 5000, 7000 and 9000 and the width 1800;
    // move them together to keep the figures in line.
    def.pageHeader.items = {report::Rule(40, FullWidth),
                            strong(text("Label1", TextByNumber(1918), 120, 120, 2200)),
                            strong(text("Label2", TextByNumber(1919), 2400, 120, 2400)),
                            strong(text("Label3", TextByNumber(1920), 5000, 120, 1800, Qt::AlignRight)),
                            strong(text("Label4", TextByNumber(1842), 7000, 120, 1800, Qt::AlignRight)),
                            strong(text("Label5", TextByNumber(142), 9000, 120, 1800, Qt::AlignRight)),
                            report::Rule(440, FullWidth)};
    report::ReportGroup year;
    year.keyFields = {QStringLiteral("year1")};
    year.header.height = 320;
    year.header.items = {strong(bound("Text1", ReportItem::Kind::Field, "year1", 120, 60, 2800, Qt::AlignLeft))};
    year.footer.height = 420;
    year.footer.items = {strong(text("Label7", TextByNumber(142), 2400, 40, 2400)),
                         strong(bound("Text6", ReportItem::Kind::Sum, "completed", 5000, 40, 1800)),
                         strong(bound("Text7", ReportItem::Kind::Sum, "incomplete", 7000, 40, 1800)),
                         strong(bound("Text8", ReportItem::Kind::Sum, "total", 9000, 40, 1800)),
                         report::Rule(330, FullWidth)};
    def.groups = {year};
    def.detail.height = 280;
    def.detail.items = {bound("Text2", ReportItem::Kind::Field, "month1", 2400, 20, 2400, Qt::AlignLeft),
                        bound("Text3", ReportItem::Kind::Field, "completed", 5000, 20, 1800),
                        bound("Text4", ReportItem::Kind::Field, "incomplete", 7000, 20, 1800),
                        bound("Text5", ReportItem::Kind::Field, "total", 9000, 20, 1800)};
    def.reportFooter.height = 500;
    def.reportFooter.items = {strong(text("Label8", TextByNumber(1921), 2400, 120, 2400)),
                              strong(bound("Function1", ReportItem::Kind::Sum, "completed", 5000, 120, 1800)),
                              strong(bound("Function2", ReportItem::Kind::Sum, "incomplete", 7000, 120, 1800)),
                              strong(bound("Function3", ReportItem::Kind::Sum, "total", 9000, 120, 1800))};
    return def;
}

bool MonthlyStatusReport(QString &strFrom, QString &strTo)
{
    try {
        // The save guard comes second, so it is not called when there is nothing to report;
        // stopping here leaves both arguments unconverted.
        if (noAbstracts() || !ReportSaveGuard())
            return false;
        const QString shownFrom = strFrom, shownTo = strTo;
        const bool allCases = strFrom.trimmed().isEmpty();
        strFrom = ConvertDate(strFrom, QStringLiteral("M"));
        strTo = ConvertDate(strTo, QStringLiteral("M"));
        const QString rangeLine = allCases ? TextByNumber(681)
                                           : TextByNumber(682) + shownFrom + QStringLiteral(" - ") + shownTo
                                                 + QStringLiteral(")");
        const report::ReportRows rows = MonthStatusRows(allCases, strFrom, strTo);
        report::reportOutput().Preview(report::LayOutReport(MonthStatusDefinition(rangeLine), rows, ReportToday()));
        return true;
    } catch (const std::exception &e) {
        reportFailure(e);
    }
    return false;
}
