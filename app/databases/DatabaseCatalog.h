#pragma once
// What a database holds: tables and columns by name in any case, the schema
// version and the NAACCR version it carries. Works on any connection of the
// program and keeps nothing between calls. A missing table or column is an
// answer (false, no object); a failure of the database is raised (db::DbError).

#include "Catalog.h"
#include "Connection.h"

#include <QList>
#include <QString>
#include <optional>

bool TableExists(const QString &tableName, const db::Connection &connection);
// False when the table or the column is missing.
bool FieldExists(const QString &columnName, const QString &tableName, const db::Connection &connection);
// Renames the first table matching `currentName` in any case; the new name is
// stored as given. Nothing happens when no table matches.
void RenameTable(const db::Connection &connection, const QString &currentName, const QString &newName);

struct CatalogTable {
    QString name;                   // as stored
    QList<db::ColumnInfo> columns;  // in catalogue order, with their defined sizes
};
// The table of that name in any case with its columns read afresh, or nothing.
std::optional<CatalogTable> GetCatalogTable(const db::Connection &connection, const QString &tableName);

// The schema version of the database as text, "-1" without a Database_Version
// table. A table without rows or a Null version raises db::DbError.
QString ReadDatabaseVersion(const db::Connection &connection);
// The NAACCR version of the current NAACCRParameters row as text (the number
// iNAACCRVersion where the column exists, else the one-character
// NAACCRVersion), "-1" without a NAACCRParameters table. No current row or a
// Null value raises db::DbError.
QString ReadCurrentNAACCRVersion(const db::Connection &connection);

// The text of the first column of the first row of a query; raises
// db::DbError for a query without rows (NoCurrentRecord) and for a Null.
QString ReadFirstValueText(const db::Connection &connection, const QString &sql, const QString &column);
