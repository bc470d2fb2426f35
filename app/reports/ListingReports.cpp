/*
 * Produces two listings of the whole Abstracts table, the accession register and the patient
 * index, from one column table and one query builder. ListingSql makes the aliases PersonId, VS
 * and the D_ dates, and columns() refers to them by name, so the two must change together. The
 * Listing value picks the titles, the cell positions, the sort order, the treatment of missing
 * dates and the hospital grouping. ShowListingReport first asks ReportSaveGuard, then lays out
 * rows and definition and shows the preview. ReportDateSql also serves queries outside the two
 * listings.
 */
#include "ListingReports.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ReportFrame.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportSaveGuard.h"
#include "ReportToday.h"

namespace {

// One cell of a column: its place in the register and in the index.
struct Cell {
    QString field;  // empty for the "/" label
    int accLeft, accWidth, idxLeft, idxWidth;
    Qt::Alignment align;
};

// A column: its heading (a text number, 0 for the person-id label, -1 for
// the fixed "Vital Status") over one to three cells.
struct Column {
    int heading;
    QList<Cell> cells;
};

const Qt::Alignment Right = Qt::AlignRight, Left = Qt::AlignLeft, Centre = Qt::AlignHCenter;

// The numbers of each cell are its left and width in the register, then its left and width in the
// index. A column of three cells prints as one value, histology, slash and behavior, under a
// single heading.
QList<Column> columns()
{
    return {
        {1892, {{"RepHosp", 0, 1300, 0, 1300, Right}}},
        {1893, {{"AccNumHosp", 1348, 740, 1335, 740, Right}}},
        {1894, {{"SeqNumHosp", 2136, 180, 2110, 180, Right}}},
        {89, {{"NameX", 2370, 2295, 2325, 2300, Left}}},
        {149, {{"D_BirthDate", 4712, 900, 5040, 900, Right}}},
        {0, {{"PersonId", 5790, 1110, 6180, 855, Right}}},
        {178, {{"Sex", 6960, 300, 7065, 150, Right}}},
        {695, {{"D_DxDate", 7410, 900, 7425, 900, Right}}},
        {1895, {{"PSite", 8418, 390, 8550, 390, Right}}},
        {1896, {{"Lateral", 8853, 150, 8970, 150, Right}}},
        {699,
         {{"HistTypeICDO2", 9210, 270, 9285, 270, Right},
          {"", 9525, 135, 9585, 135, Centre},
          {"BehaviorICDO2", 9660, 105, 9720, 105, Left}}},
        {700,
         {{"HistTypeICDO3", 9900, 270, 9930, 270, Left},
          {"", 10200, 135, 10230, 135, Centre},
          {"BehaviorICDO3", 10335, 105, 10365, 105, Left}}},
        {1897, {{"MedRecNum", 10485, 960, 10500, 960, Right}}},
        {1898, {{"D_DateLastContact", 11520, 900, 11505, 900, Right}}},
        {1899, {{"AbsRefID", 12495, 390, 12555, 390, Right}}},
        {-1, {{"VS", 13041, 540, 13125, 645, Left}}},
    };
}

const report::TextStyle Small{6.75, 200}, Foot{8, 200};

} // namespace

QString ReportDateSql(const QString &column, int languageId, MissingDate missing, const QString &separator)
{
    // Takes the parts by position from a date stored as YYYYMMDD: with "/" as separator 20040315
    // becomes 03/15/2004, or 15/03/2004 for language 1034. A part that is not there comes out
    // empty, so 200403 gives 03//2004.
    const QString day = QStringLiteral("substr(%1, 7, 2)").arg(column);
    const QString month = QStringLiteral("substr(%1, 5, 2)").arg(column);
    const QString year = QStringLiteral("substr(%1, 1, 4)").arg(column);
    // In SQL a NULL joined by || makes the whole result NULL. Slashes therefore turns each part of
    // a NULL date into '' and yields two bare separators, while NullOrSlashes leaves a NULL as
    // NULL and gives bare separators only for an empty text.
    const QString wrap = missing == MissingDate::Slashes ? QStringLiteral("IFNULL(%1, '')") : QStringLiteral("%1");
    const QString first = languageId == 1034 ? day : month, second = languageId == 1034 ? month : day;
    const QString join = QStringLiteral(" || '") + separator + QStringLiteral("' || ");
    const QString joined = wrap.arg(first) + join + wrap.arg(second) + join + wrap.arg(year);
    if (missing != MissingDate::Empty)
        return joined;
    // The test on the column comes first, so NULL, empty and blank dates give '' and never reach
    // the joined text.
    return QStringLiteral("CASE WHEN TRIM(IFNULL(%1, '')) = '' THEN '' ELSE %2 END").arg(column, joined);
}

QString PersonIdColumn()
{
    // Only these two names can come out: a setting other than exactly "PID" selects SOCSEC, so the
    // setting's own text never enters the query.
    return PIDColumn == QLatin1String("PID") ? QStringLiteral("PID") : QStringLiteral("SOCSEC");
}

QString VitalStatusSql()
{
    // Codes other than '0' and '1', and NULL, give an empty text.
    return QStringLiteral("CASE WHEN VitalStatus = '0' THEN 'Dead' WHEN VitalStatus = '1' THEN 'Alive' ELSE '' END");
}

QString ListingSql(Listing listing, int languageId)
{
    const bool index = listing == Listing::PatientIndex;
    QString sql = QStringLiteral("SELECT *, %1 AS PersonId, %2 AS VS").arg(PersonIdColumn(), VitalStatusSql());
    for (const char *column : {"BirthDate", "DxDate", "DateLastContact"})
        sql += QStringLiteral(", ") + ReportDateSql(QString::fromLatin1(column), languageId,
                                     index ? MissingDate::Slashes : MissingDate::NullOrSlashes)
               + QStringLiteral(" AS D_") + QString::fromLatin1(column);
    sql += QStringLiteral(" FROM Abstracts ORDER BY ");
    // The register has to be sorted by RepHosp first, because its definition groups on that column
    // and unsorted rows would split a hospital into several groups. AbsRefID at the end settles
    // the order of rows that are equal in the other columns.
    sql += index ? QStringLiteral("NameX, AbsRefID") : QStringLiteral("RepHosp, AccNumHosp, SeqNumHosp, AbsRefID");
    return sql;
}

report::ReportRows ListingRows(Listing listing)
{
    return report::ReadReportRows(RegistryConnection, ListingSql(listing, LanguageID));
}

report::ReportDefinition ListingDefinition(Listing listing)
{
    using namespace report;
    const bool index = listing == Listing::PatientIndex;
    ReportDefinition def =
        LandscapeReport(index ? QStringLiteral("Patient Index Report") : QStringLiteral("Accession Register Report"));
    def.reportHeader.height = index ? 705 : 615;
    def.reportHeader.items = {Title(QString(), TextByNumber(index ? 1922 : 1891), index ? 3975 : 3630, 120,
                                    index ? 6870 : 6795, 300)};

    def.pageHeader.height = index ? 600 : 615;
    def.detail.height = 210;
    QList<ReportColumn> bands;
    for (const Column &column : columns()) {
        const Cell &first = column.cells.first(), &last = column.cells.last();
        const int left = index ? first.idxLeft : first.accLeft;
        const int right = index ? last.idxLeft + last.idxWidth : last.accLeft + last.accWidth;
        const QString heading = column.heading == 0    ? PIDLabel
                                : column.heading == -1 ? QStringLiteral("Vital Status")
                                                       : TextByNumber(column.heading);
        // A heading box never narrower than its longest word.
        const bool histology = column.heading == 699 || column.heading == 700;
        // A heading wider than its cells is centred over them. Sex in the register spans 6960 to
        // 7260, which is 300 wide, so its box becomes 420 wide and starts at 6960 - 120 / 2 =
        // 6900.
        const int width = std::max(right - left, histology ? 620 : 420);
        ReportColumn band{Growing(Label(QString(), heading, left - (width - (right - left)) / 2, 60, width, Small,
                                        column.heading == -1 ? Left : Centre)),
                          {}};
        for (const Cell &cell : column.cells) {
            const int l = index ? cell.idxLeft : cell.accLeft, w = index ? cell.idxWidth : cell.accWidth;
            band.cells << (cell.field.isEmpty() ? Bold(Label(QString(), QStringLiteral("/"), l, 0, w, Small, cell.align))
                                                : Field(QString(), cell.field, l, 0, w, Small, cell.align));
        }
        bands << band;
    }
    AddColumns(def, bands, index ? 13815 : 13695);

    if (!index) {
        ReportGroup hospital;
        hospital.keyFields = {QStringLiteral("RepHosp")};
        hospital.header.height = 210;
        hospital.header.items = {Bold(Field(QString(), QStringLiteral("RepHosp"), 30, 0, 1300, Small))};
        def.groups = {hospital};
    }

    def.pageFooter.height = index ? 330 : 435;
    const QString page = index ? TextByNumber(1360) : TextByNumber(1360) + QStringLiteral(" ");
    const QString of = index ? TextByNumber(1925) : QStringLiteral(" ") + TextByNumber(1925) + QStringLiteral(" ");
    const FooterBox indexBoxes[4] = {{QString(), 11505, 690}, {QString(), 12285, 330}, {QString(), 12615, 285},
                                     {QString(), 12900, 400}};
    const FooterBox registerBoxes[4] = {{QString(), 11535, 705}, {QString(), 12300, 330}, {QString(), 12675, 285},
                                        {QString(), 12960, 400}};
    def.pageFooter.items = {PrintDate(QString(), 90, index ? 4305 : 4320, Foot)};
    def.pageFooter.items << PageOfPagesBoxes(page, of, index ? indexBoxes : registerBoxes, 90, Foot);
    return def;
}

bool ShowListingReport(Listing listing)
{
    // A false from the guard ends the call without a message from this function, unlike a failed
    // query.
    if (!ReportSaveGuard())
        return false;
    try {
        // C++ does not fix the order in which the definition and the rows are made here; neither
        // call needs a result of the other, so they must stay independent.
        report::reportOutput().Preview(
            report::LayOutReport(ListingDefinition(listing), ListingRows(listing), ReportToday()));
        return true;
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2307) + QString::fromUtf8(e.what()), MsgStyle::Critical,
               TextByNumber(listing == Listing::PatientIndex ? 1922 : 1891));
    }
    return false;
}
