#include "DatabaseMigration.h"

#include "DatabaseCatalog.h"
#include "MessageSeam.h"
#include "MlStringModule.h"

#include "Catalog.h"
#include "DbError.h"
#include "Recordset.h"

namespace {

QString column(const QString &table, const QString &name)
{
    return db::quoteIdent(table) + "." + db::quoteIdent(name);
}

// The stored spelling of a table of `work`; a table the map names that the
// old database lacks is an error of the upgrade.
QString requireTable(const db::Connection &work, const QString &name)
{
    const QString stored = db::findTable(work, name);
    if (stored.isEmpty())
        throw db::DbError(db::DbError::ProviderError, "CopyTableMapped",
                          "The table \"" + name + "\" is not in the database being upgraded.");
    return stored;
}

// The old tables the rows come from: the parents the map names for the
// child, then the child's own old table.
QStringList sourceTables(const db::Connection &master, const db::Connection &work, const QString &child,
                         const QString &own)
{
    QStringList tables;
    db::Recordset parents;
    parents.OpenWith("SELECT DISTINCT ptable_name FROM tblChild WHERE ctable_name = ?", {child}, master,
                     db::adOpenStatic, db::adLockReadOnly);
    for (; !parents.EOF_(); parents.MoveNext()) {
        const QString table = requireTable(work, parents.value("ptable_name").toString());
        if (!tables.contains(table, Qt::CaseInsensitive))
            tables << table;
    }
    if (!tables.contains(own, Qt::CaseInsensitive))
        tables << own;
    return tables;
}

// Every other source joins the child's own old table one to one on the abstract id.
QString joinText(const QStringList &tables, const QString &own)
{
    QStringList conditions;
    for (const QString &table : tables)
        if (table.compare(own, Qt::CaseInsensitive) != 0)
            conditions << column(own, "AbsRefID") + " = " + column(table, "AbsRefID");
    return conditions.isEmpty() ? QString() : " WHERE " + conditions.join(" AND ");
}

// The first of the candidate columns that the old database has, or "".
QString firstExisting(const db::Connection &work, const QList<QPair<QString, QString>> &candidates)
{
    for (const auto &[table, name] : candidates) {
        const QString storedTable = db::findTable(work, table);
        if (storedTable.isEmpty())
            continue;
        const QString storedColumn = db::findColumn(work, storedTable, name);
        if (!storedColumn.isEmpty())
            return column(storedTable, storedColumn);
    }
    return QString();
}

} // namespace

bool CopyTableMapped(const db::Connection &master, const QString &childTable, db::Connection &work,
                     const QString &sourceTable)
{
    const std::optional<CatalogTable> masterTable = GetCatalogTable(master, childTable);
    if (!masterTable)
        return false;
    const QString target = db::quoteIdent(MasterSchema) + "." + db::quoteIdent(masterTable->name);
    work.Execute("DELETE FROM " + target);

    const QString own = requireTable(work, sourceTable);
    const QStringList tables = sourceTables(master, work, childTable, own);

    QStringList insertList, selectList;
    for (const db::ColumnInfo &k : masterTable->columns) {
        db::Recordset map;
        map.OpenWith("SELECT ptable_name, pfield_name, ctable_name, cfield_name, format FROM tblChild "
                     "WHERE ctable_name = ? AND cfield_name = ?",
                     {childTable, k.name}, master, db::adOpenStatic, db::adLockReadOnly);
        QString source;
        if (map.EOF_()) {
            source = firstExisting(work, {{own, k.name}});
            if (source.isEmpty()) {
                // The old table lacks the column: it gets it, and the master keeps its default.
                const QString type = k.name == "SQLtext" ? QString("TEXT") : QString("VARCHAR(%1)").arg(k.definedSize);
                work.Execute("ALTER TABLE " + db::quoteIdent(own) + " ADD COLUMN " + db::quoteIdent(k.name) + " " + type);
                continue;
            }
        } else {
            const QString pt = map.value("ptable_name").toString(), pf = map.value("pfield_name").toString();
            const QString ct = map.value("ctable_name").toString(), cf = map.value("cfield_name").toString();
            if (!FieldExists(cf, ct, master))
                continue;
            source = firstExisting(work, {{ct, cf}, {pt, pf}, {ct, pf}, {pt, cf}});
            if (source.isEmpty())
                continue;
        }
        // A Null the old structure allowed takes the master column's default where the master refuses Nulls.
        if (k.notNull && !k.defaultValue.isNull())
            source = "IFNULL(" + source + ", " + k.defaultValue.toString() + ")";
        selectList << source;
        insertList << db::quoteIdent(k.name);
    }

    const int rows = work.scalar("SELECT COUNT(*) FROM " + db::quoteIdent(own)).toInt();
    if (rows > 0) {
        QStringList from;
        for (const QString &table : tables)
            from << db::quoteIdent(table);
        const int moved = work.Execute("INSERT INTO " + target + " (" + insertList.join(", ") + ") SELECT "
                                       + selectList.join(", ") + " FROM " + from.join(", ") + joinText(tables, own));
        if (moved != rows) {
            MsgBox(TextByNumber(1557), MsgStyle::OKOnly, TextByNumber(1534));
            return false;
        }
    }
    return true;
}
