#pragma once
// Catalogue routines: what tables and columns a database has, creating and
// altering them, copying a table between two files and compacting a file.
// Names are matched without regard to case. A name that comes from data is
// checked against the schema and quoted; it is never pasted as it stands.

#include "Connection.h"
#include "TableShape.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

struct ColumnInfo {
    QString name;
    QString declaredType; // as declared, e.g. "VARCHAR(25)"
    int definedSize = 0;  // the declared text length, 0 when none
    bool notNull = false;
    QVariant defaultValue;
    bool primaryKey = false;
};

// "Name" with embedded quotes doubled.
QString quoteIdent(const QString &name);

QStringList tableNames(const Connection &c);            // in creation order
QString findTable(const Connection &c, const QString &name); // stored spelling, "" when none
bool tableExists(const Connection &c, const QString &name);
QList<ColumnInfo> columns(const Connection &c, const QString &table); // DbError when no table
QString findColumn(const Connection &c, const QString &table, const QString &column);
// The column layout of a table (every column, in table order), read once
// per schema version and shared; DbError when there is no such table.
std::shared_ptr<const TableShape> tableShape(const Connection &c, const QString &table);
bool columnExists(const Connection &c, const QString &table, const QString &column);
// The columns of a named index, or of the primary key for "PrimaryKey".
QStringList indexColumns(const Connection &c, const QString &table, const QString &index);

// CREATE TABLE from column definitions ("Name TYPE ..." each, names quoted by the caller
// through quoteIdent) or an ADD COLUMN.
void createTable(const Connection &c, const QString &table, const QStringList &columnDefinitions);
void addColumn(const Connection &c, const QString &table, const QString &columnDefinition);
void renameTable(const Connection &c, const QString &from, const QString &to);
void dropTable(const Connection &c, const QString &table);

// Copies table `sourceTable` of the database file `sourcePath` into the
// database of `target` as `targetTable`, with its columns, keys and indexes,
// and its rows when withRows. Fails when the target table exists.
void copyTable(const Connection &target, const QString &sourcePath, const QString &sourceTable,
               const QString &targetTable, bool withRows);

// Makes another database file reachable on `c` as the schema `alias`
// ("alias"."Table"), and takes it away again. Neither can run inside a
// transaction.
void attachDatabase(const Connection &c, const QString &path, const QString &alias);
void detachDatabase(const Connection &c, const QString &alias);
// copyTable from a database attached to `target` as `schema` ("main" for the
// target itself); runs inside the caller's transaction, as a savepoint.
void copyAttachedTable(const Connection &target, const QString &schema, const QString &sourceTable,
                       const QString &targetTable, bool withRows);

// Writes a compacted copy of the database file `source` to `target` (which
// must not exist). The source is read through its own connection, its
// journal included, and is not changed; a failure removes what was written
// of `target` (and its side files) and throws DbError.
void compactDatabaseInto(const QString &source, const QString &target);
// True while another process has the database file open through SQLite
// (its locks say so; a journal file lying beside it says nothing).
bool fileInUse(const QString &path);
// Renames the -wal, -shm and -journal files beside a database file to
// "<side file>.orphan" (numbered when taken), so that SQLite never applies
// them to another file of that name. Returns the new names; throws
// std::runtime_error when one cannot be renamed.
QStringList setAsideSideFiles(const QString &path);
// Puts `newFile` in place of `target` in one rename, so that the folder holds
// either the old or the new database at every moment; the target's old
// journals are set aside first. Refuses (throws std::runtime_error, `target`
// as it was) when another process has the target open, or when the rename
// fails.
void replaceDatabaseFile(const QString &newFile, const QString &target);
// Compacts a closed database file: compactDatabaseInto a sibling file, then
// the sibling replaces the original. The original is untouched when it fails.
void compactDatabase(const QString &path);

// The file in `folder` whose name equals `name` in any case, or the path
// with `name` as given when there is none.
QString findFileNoCase(const QString &folder, const QString &name);

} // namespace db
