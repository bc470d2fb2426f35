/*
 * Picks the field rows a printed abstract is built from, asking the registry database for a
 * display type's fields and the control database for the layout's own. Both public list functions
 * turn a display type name into an id and hand it to listFor, which decides between one pass and
 * two. A failing query or a missing layout table throws db::DbError, so callers have to catch it.
 */
#include "PrintFieldList.h"

#include "Catalog.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Subsystems.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Being above 0, this id is looked up in DISPLAYFIELDS like that of a stored display type.
constexpr int AllFieldsId = 9999;

QList<PrintFieldRow> readRows(const db::Connection &connection, const QString &sql, const QVariantList &params)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("PrintFields"), query.lastError().text());
    for (const QVariant &p : params)
        query.addBindValue(p);
    if (!query.exec())
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("PrintFields"), query.lastError().text());
    QList<PrintFieldRow> rows;
    while (query.next())
        rows << PrintFieldRow{query.value(0).toInt(), query.value(1)};
    return rows;
}

QList<PrintFieldRow> displayFields(int displayId)
{
    return readRows(RegistryConnection,
                    QStringLiteral("SELECT NAACCR_item_no, Sectionname FROM DISPLAYFIELDS WHERE displayid = ? "
                                   "ORDER BY fieldsequence"),
                    {displayId});
}

// An id of 0, or a display type without rows, gives the control-table list alone in one pass.
// Otherwise that list becomes the second pass, from which the formatter keeps only the text
// fields.
PrintFieldList listFor(int displayId)
{
    PrintFieldList list;
    list.first = displayId > 0 ? displayFields(displayId) : QList<PrintFieldRow>();
    if (list.first.isEmpty()) {
        list.first = ControlTableFields();
        return list;
    }
    list.second = ControlTableFields();
    list.twoPass = true;
    return list;
}

int defaultConfigurationDisplayId()
{
    const QVariant name =
        RegistryConnection.scalar(QStringLiteral("SELECT DisplayName FROM Preferences WHERE TVDefault <> 0"));
    return name.isNull() ? 0 : DisplayIdOfName(name.toString());
}

} // namespace

int DisplayIdOfName(const QString &name)
{
    // The all-fields entry is known by its program text, tested before the database, so a stored
    // display type of the same name is not reached.
    if (name == TextByNumber(1343))
        return AllFieldsId;
    const QVariant id =
        RegistryConnection.scalar(QStringLiteral("SELECT DisplayID FROM DisplayTypes WHERE DisplayName = ?"), {name});
    return id.isNull() ? 0 : id.toInt();
}

QList<PrintFieldRow> ControlTableFields()
{
    // An open layout decides the table; CurControlTable counts only when there is none.
    const QString wanted = CurrentLayout ? CurrentLayout->ControlTable() : CurControlTable;
    const QString table = db::findTable(ControlConnection, wanted);
    if (table.isEmpty())
        throw db::DbError(db::DbError::ItemNotFound, QStringLiteral("ControlTableFields"),
                          QStringLiteral("The control database has no layout table %1").arg(wanted));
    // The section column is spelled Sectionname or Section.
    QString section = db::findColumn(ControlConnection, table, QStringLiteral("Sectionname"));
    if (section.isEmpty())
        section = db::findColumn(ControlConnection, table, QStringLiteral("Section"));
    // The literal NULL keeps the query at two columns, because readRows reads value(1) whichever
    // spelling the table has.
    const QString sectionColumn = section.isEmpty() ? QStringLiteral("NULL") : db::quoteIdent(section);
    return readRows(ControlConnection,
                    QStringLiteral("SELECT NAACCR_Item_No, %1 FROM %2 WHERE CTL_Array_tv <> 0 ORDER BY ColumnStart")
                        .arg(sectionColumn, db::quoteIdent(table)),
                    {});
}

PrintFieldList RangePrintFields()
{
    EntryScreen &entry = subsystems::entry();
    const int id = entry.IsLoaded() ? DisplayIdOfName(entry.SelectedDisplayType()) : defaultConfigurationDisplayId();
    return listFor(id);
}

PrintFieldList CurrentPrintFields()
{
    EntryScreen &entry = subsystems::entry();
    return listFor(entry.IsLoaded() ? DisplayIdOfName(entry.SelectedDisplayType()) : 0);
}
