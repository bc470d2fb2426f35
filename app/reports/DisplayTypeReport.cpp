#include "DisplayTypeReport.h"

#include "Catalog.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ReportLayout.h"
#include "ReportOutput.h"
#include "ReportToday.h"

#include <QSqlQuery>

namespace {

using report::ReportItem;

const QString ControlAlias = QStringLiteral("ctl");

ReportItem item(const QString &name, const QString &textOrField, bool field, int left, int top, int width,
                Qt::Alignment align = Qt::AlignLeft, double size = 8)
{
    ReportItem i;
    i.name = name;
    i.kind = field ? ReportItem::Kind::Field : ReportItem::Kind::Label;
    (field ? i.field : i.text) = textOrField;
    i.left = left;
    i.top = top;
    i.width = width;
    i.height = 220;
    i.align = align;
    i.pointSize = size;
    return i;
}

// Detaches the control database however the query ends.
struct Attached {
    explicit Attached(const db::Connection &c) : connection(c) { db::attachDatabase(c, ControlDbFile, ControlAlias); }
    ~Attached() { QSqlQuery(connection.database()).exec(QStringLiteral("DETACH DATABASE ") + ControlAlias); }
    const db::Connection &connection;
};

} // namespace

QString DisplayTypeReportSql(const QString &controlTable)
{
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
    if (sql)
        *sql = query;
    Attached attached(RegistryConnection);
    return report::ReadReportRows(RegistryConnection, query, {displayId});
}

report::ReportDefinition DisplayTypeReportDefinition(const QString &displayName, const QString &sql)
{
    report::ReportDefinition def;
    def.caption = QStringLiteral("Display Type");
    def.landscape = true;
    def.marginLeft = 720;
    def.marginRight = 720;

    ReportItem sqlText = item(QStringLiteral("lblSQLText"), sql, false, 0, 560, 13800);
    sqlText.canGrow = true;
    ReportItem name = item(QStringLiteral("txtdisplayname"), displayName, false, 4400, 0, 6000, Qt::AlignLeft, 10);
    name.bold = true;
    ReportItem heading = item(QStringLiteral("Label1"), QStringLiteral("Display fields for selected display type"),
                              false, 0, 0, 4300, Qt::AlignLeft, 10);
    heading.bold = true;
    def.reportHeader.height = 900;
    def.reportHeader.items = {
        heading, name,
        item(QStringLiteral("Label8"), QStringLiteral("Selection Used to Create Report:"), false, 0, 320, 4300),
        sqlText};

    struct Column {
        const char *label, *caption, *field;
        int left, width;
    };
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
    for (const Column &c : columns) {
        ReportItem h = item(QString::fromLatin1(c.label), QString::fromLatin1(c.caption), false, c.left, 40, c.width);
        h.bold = true;
        def.pageHeader.items << h;
        def.detail.items << item(QString::fromLatin1(c.field) + QStringLiteral("_"), QString::fromLatin1(c.field),
                                 true, c.left, 0, c.width);
    }
    ReportItem rule;
    rule.rule = true;
    rule.top = def.pageHeader.height - 30;
    rule.width = 13800;
    def.pageHeader.items << rule;

    def.pageFooter.height = 400;
    def.pageFooter.items = {
        item(QStringLiteral("lblDate"), QStringLiteral("%D"), false, 0, 90, 4300),
        item(QStringLiteral("lblPage"), QStringLiteral("Page %p of %P"), false, 11000, 90, 2800, Qt::AlignRight),
    };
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
