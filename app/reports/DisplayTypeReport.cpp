/*
 * Lists the fields of one stored display type by joining tables of two databases and shows the
 * result in the preview. DisplayTypeReportRows finds the control table, attaches the control
 * database to the registry connection for the length of the query and hands back the rows and the
 * query text. That text goes into DisplayTypeReportDefinition, which prints it in the report
 * header, so the rows must be read first. ShowDisplayTypeReport runs these steps and turns their
 * exceptions into a message.
 */
#include "DisplayTypeReport.h"

#include "Catalog.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ReportFrame.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportToday.h"

#include <QSqlQuery>

namespace {

using report::TextStyle;

// The attach, the query and the detach must use the same alias, since the query addresses the
// control table through it.
const QString ControlAlias = QStringLiteral("ctl");
const TextStyle Small{8, 220}, Heading{10, 220};

// Detaches the control database however the query ends.
struct Attached {
    // If attachDatabase throws, the object was never completed and its destructor does not run, so
    // no DETACH is tried for a failed attach. The connection is held by reference and must outlive
    // this object.
    explicit Attached(const db::Connection &c) : connection(c) { db::attachDatabase(c, ControlDbFile, ControlAlias); }
    ~Attached() { QSqlQuery(connection.database()).exec(QStringLiteral("DETACH DATABASE ") + ControlAlias); }
    const db::Connection &connection;
};

} // namespace

QString DisplayTypeReportSql(const QString &controlTable)
{
    // Null marks come out as 'No', because a comparison with NULL is not true and falls to ELSE. A
    // table name cannot be bound to a ? mark, so it is put into the text, quoted as an identifier.
    return QStringLiteral("SELECT d.fieldsequence AS FieldSequence, d.NAACCR_item_no AS NAACCR_Item_No, "
                          "c.FieldName AS fieldname, c.Description AS description, d.defaultval AS DefaultVal, "
                          "CASE WHEN d.Invisible <> 0 THEN 'Yes' ELSE 'No' END AS Invisible2, "
                          "CASE WHEN d.Protected <> 0 THEN 'Yes' ELSE 'No' END AS Protected2, "
                          "d.Sectionname AS Sectionname "
                          "FROM DISPLAYFIELDS d INNER JOIN %1.%2 c ON c.NAACCR_Item_No = d.NAACCR_item_no "
                          "WHERE d.displayid = ? ORDER BY d.fieldsequence")
        .arg(ControlAlias, db::quoteIdent(controlTable));
}

report::ReportRows DisplayTypeReportRows(int displayId, QString *sql)
{
    // The table name comes from the layout settings: checked against the
    // control database before it reaches the query.
    const QString wanted = CurrentLayout ? CurrentLayout->ControlTable() : CurControlTable;
    const QString table = db::findTable(ControlConnection, wanted);
    if (table.isEmpty())
        throw db::DbError(db::DbError::ItemNotFound, QStringLiteral("DisplayTypeReportRows"),
                          QStringLiteral("The control database has no layout table %1").arg(wanted));
    const QString query = DisplayTypeReportSql(table);
    // Handed out before the query runs, so the caller has the text even if the reading throws.
    if (sql)
        *sql = query;
    // Lives until the function returns, so the database stays attached while the rows are read and
    // the detach is also run after an exception.
    Attached attached(RegistryConnection);
    return report::ReadReportRows(RegistryConnection, query, {displayId});
}

report::ReportDefinition DisplayTypeReportDefinition(const QString &displayName, const QString &sql)
{
    using namespace report;
    ReportDefinition def = LandscapeReport(QStringLiteral("Display Type"));
    def.reportHeader.height = 900;
    def.reportHeader.items = {
        Bold(Label(QStringLiteral("Label1"), QStringLiteral("Display fields for selected display type"), 0, 0, 4300,
                   Heading)),
        Bold(Label(QStringLiteral("txtdisplayname"), displayName, 4400, 0, 6000, Heading))};
    def.reportHeader.items << QueryItems({QStringLiteral("Label8"), QStringLiteral("Selection Used to Create Report:"),
                                          0, 320, 4300, 0, 560, 13800},
                                         sql, Small);

    struct Column {
        const char *label, *caption, *field;
        int left, width;
    };
    // The third entry must equal a column alias of DisplayTypeReportSql. The last column ends at
    // 12120 + 1680 = 13800, the width given to AddColumns and to the query text.
    const Column columns[] = {
        {"label2", "Sequence", "FieldSequence", 0, 900},
        {"label3", "NAACCR Item No.", "NAACCR_Item_No", 960, 1400},
        {"Label11", "Fieldname", "fieldname", 2480, 2240},
        {"Label12", "Description", "description", 4780, 4200},
        {"label4", "Default Value", "DefaultVal", 9040, 1300},
        {"label5", "Invisible", "Invisible2", 10400, 800},
        {"label6", "Protected", "Protected2", 11260, 800},
        {"label7", "Section", "Sectionname", 12120, 1680},
    };
    def.pageHeader.height = 330;
    def.detail.height = 230;
    QList<ReportColumn> bands;
    for (const Column &c : columns)
        bands << PlainColumn(QString::fromLatin1(c.label), QString::fromLatin1(c.caption), QString::fromLatin1(c.field),
                             c.left, c.width, 40, Small);
    AddColumns(def, bands, 13800);

    def.pageFooter.height = 400;
    def.pageFooter.items = {PrintDate(QStringLiteral("lblDate"), 90, 4300, Small),
                            Label(QStringLiteral("lblPage"), QStringLiteral("Page %p of %P"), 11000, 90, 2800, Small,
                                  Qt::AlignRight)};
    return def;
}

bool ShowDisplayTypeReport(int displayId, const QString &displayName)
{
    try {
        QString sql;
        const report::ReportRows rows = DisplayTypeReportRows(displayId, &sql);
        report::ReportDefinition def = DisplayTypeReportDefinition(displayName, sql);
        report::reportOutput().Preview(report::LayOutReport(def, rows, ReportToday()));
        return true;
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2307) + QString::fromUtf8(e.what()), MsgStyle::Critical, QStringLiteral("Display Type"));
    }
    return false;
}
