/*
 * Looks up tables and columns through the db catalogue functions and reads single values as text.
 * GetCatalogTable and RenameTable first ask db::findTable for the stored spelling and go on with
 * that, an empty answer meaning there is no such table. The two version readers test for their
 * table, answer "-1" without it, and otherwise leave the query to ReadFirstValueText, which raises
 * an error for a missing row or a Null.
 */
#include "DatabaseCatalog.h"

#include "DbError.h"
#include "Recordset.h"

namespace {
// The classic "Invalid use of Null": a Null read where a text is needed.
constexpr int InvalidUseOfNull = 94;
}

bool TableExists(const QString &tableName, const db::Connection &connection)
{
    return db::tableExists(connection, tableName);
}

bool FieldExists(const QString &columnName, const QString &tableName, const db::Connection &connection)
{
    if (!db::tableExists(connection, tableName))
        return false;
    return db::columnExists(connection, tableName, columnName);
}

void RenameTable(const db::Connection &connection, const QString &currentName, const QString &newName)
{
    const QString stored = db::findTable(connection, currentName);
    if (!stored.isEmpty())
        db::renameTable(connection, stored, newName);
}

std::optional<CatalogTable> GetCatalogTable(const db::Connection &connection, const QString &tableName)
{
    const QString stored = db::findTable(connection, tableName);
    if (stored.isEmpty())
        return std::nullopt;
    return CatalogTable{stored, db::columns(connection, stored)};
}

QString ReadFirstValueText(const db::Connection &connection, const QString &sql, const QString &column)
{
    db::Recordset rs;
    rs.Open(sql, connection, db::adOpenStatic, db::adLockReadOnly);
    if (rs.EOF_()) {
        rs.Close();
        throw db::DbError(db::DbError::NoCurrentRecord, "ReadFirstValueText",
                          "No current record: " + sql + " found no row");
    }
    // Taken out before the recordset is closed, because the Null test and the conversion still
    // need it afterwards.
    const QVariant v = rs.value(column);
    rs.Close();
    if (v.isNull())
        throw db::DbError(InvalidUseOfNull, "ReadFirstValueText", "Invalid use of Null: " + column + " of " + sql);
    return v.toString();
}

QString ReadDatabaseVersion(const db::Connection &connection)
{
    if (!TableExists("database_version", connection))
        return "-1";
    return ReadFirstValueText(connection, "SELECT database_version FROM database_version", "database_version");
}

QString ReadCurrentNAACCRVersion(const db::Connection &connection)
{
    if (!TableExists("NAACCRParameters", connection))
        return "-1";
    // A table with both columns is read from iNAACCRVersion. SELECT * lets the same statement
    // serve either choice, as the column is picked by name from the row.
    const QString column =
        FieldExists("iNAACCRVersion", "NAACCRParameters", connection) ? "iNAACCRVersion" : "NAACCRVersion";
    return ReadFirstValueText(connection, "SELECT * FROM NAACCRParameters WHERE \"Current\" <> 0", column);
}
