/*
 * Reads and changes the schema of an SQLite database, copies tables between database files, and
 * compacts or replaces whole files. Lookups by table name resolve it to its stored spelling first,
 * then answer from a cache that hangs on the connection and is emptied when the schema version
 * changes. One mutex guards the caches of all connections; it is not recursive, so a function that
 * holds it must not call another that takes it. SQL errors surface as DbError, while the steps
 * that rename files on disk throw std::runtime_error. Compacting builds on these: a copy is
 * written beside the original and then renamed over it.
 */
#include "Catalog.h"

#include "PackedRows.h"
#include "PatientFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

// Returns the error instead of throwing it, so that each caller writes the throw itself and the
// compiler sees that the path ends there.
DbError fail(const QString &op, const QString &what)
{
    return DbError(DbError::ProviderError, op, what);
}

// Values are bound by position to the "?" marks. Identifiers cannot be bound in SQL, so callers
// must quote them into the text. The query comes back executed but before its first row: call
// next() before reading a value.
QSqlQuery run(const Connection &c, const QString &op, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(c.database());
    bool ok = q.prepare(sql);
    // Binding is skipped and exec() is not reached after a failed prepare, so lastError() still
    // holds the reason the statement was rejected.
    for (int i = 0; ok && i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!ok || !q.exec())
        throw fail(op, q.lastError().text() + " in \"" + sql + "\"");
    return q;
}

// Table names and columns read once per schema version of a database file:
// every record set that is opened asks for them, and the schema changes
// only through statements that raise the version.
struct SchemaCache {
    qint64 version = -1;
    // A name that was looked up and not found is stored as an empty text, so repeated questions
    // about a missing table do not query again until the version changes.
    QHash<QString, QString> tables;             // upper-cased name -> stored spelling ("" none)
    QHash<QString, QList<ColumnInfo>> columns;  // stored spelling -> columns
    QHash<QString, std::shared_ptr<const TableShape>> shapes; // stored spelling -> layout
};

// Held around every use of a SchemaCache, including the queries that fill it.
QMutex schemaLock;

// The cache of what the connection has open now: it lives with the open
// connection, so a file closed and another opened never share one.
SchemaCache &schemaOf(const Connection &c)
{
    const QSqlDatabase db = c.database();
    // The slot is a shared_ptr<void>, so the connection need not know the cache's type;
    // make_shared keeps the right destructor with it. The caller must hold schemaLock for as long
    // as it uses the returned reference.
    std::shared_ptr<void> &slot = c.catalogCache();
    if (!slot)
        slot = std::make_shared<SchemaCache>();
    SchemaCache &cache = *std::static_pointer_cast<SchemaCache>(slot);
    const qint64 version = c.schemaVersion();
    // A different version discards tables, columns and shapes together, since they depend on each
    // other's names. A negative version never counts as a match, so then the cache starts empty at
    // every call.
    if (cache.version != version || version < 0) {
        cache = SchemaCache();
        cache.version = version;
    }
    return cache;
}

// Takes schemaLock through findTable, so it must be called before the caller locks the mutex
// itself. The result is the stored spelling, which is also the key of the column and shape caches.
QString requireTable(const Connection &c, const QString &op, const QString &name)
{
    const QString t = findTable(c, name);
    if (t.isEmpty())
        throw fail(op, "The table \"" + name + "\" does not exist.");
    return t;
}

} // namespace

QString quoteIdent(const QString &name)
{
    // Every write quotes each of its columns: a name without a quote in it
    // (all of them, in practice) is copied once into its place.
    if (!name.contains(QLatin1Char('"'))) {
        // Two characters more than the name, for the quotes; the buffer starts uninitialized, so
        // the writes below must fill every position.
        QString quoted(name.size() + 2, Qt::Uninitialized);
        QChar *out = quoted.data();
        out[0] = QLatin1Char('"');
        std::copy(name.cbegin(), name.cend(), out + 1);
        out[name.size() + 1] = QLatin1Char('"');
        return quoted;
    }
    // Doubling keeps an embedded quote part of the identifier: a"b becomes "a""b".
    QString n = name;
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

// Reads the catalogue afresh at each call, without the cache. The escaped underscore in the
// pattern is a literal one, so SQLite's own sqlite_ tables are left out while a user table such as
// "sqliteData" stays in the list.
QStringList tableNames(const Connection &c)
{
    QSqlQuery q = run(c, "tableNames",
                      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString findTable(const Connection &c, const QString &name)
{
    // An empty name is answered before the lock and never enters the cache.
    if (name.isEmpty())
        return QString();
    QMutexLocker lock(&schemaLock);
    SchemaCache &cache = schemaOf(c);
    const QString upper = name.toUpper();
    const auto known = cache.tables.constFind(upper);
    if (known != cache.tables.cend())
        return *known;
    QSqlQuery q = run(c, "findTable",
                      "SELECT name FROM sqlite_master WHERE type = 'table' AND upper(name) = upper(?) ORDER BY rowid LIMIT 1",
                      {name});
    // The empty text for "no such table" is cached just like a hit.
    const QString found = q.next() ? q.value(0).toString() : QString();
    cache.tables.insert(upper, found);
    return found;
}

bool tableExists(const Connection &c, const QString &name)
{
    return !findTable(c, name).isEmpty();
}

QList<ColumnInfo> columns(const Connection &c, const QString &table)
{
    // The table is resolved before the lock is taken, because findTable locks the same mutex and
    // would otherwise deadlock.
    const QString t = requireTable(c, "columns", table);
    QMutexLocker lock(&schemaLock);
    SchemaCache &cache = schemaOf(c);
    const auto known = cache.columns.constFind(t);
    if (known != cache.columns.cend())
        return *known;
    QSqlQuery q = run(c, "columns", "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)", {t});
    // Matches only a single number in parentheses: "VARCHAR(25)" gives 25, while "DECIMAL(10,2)"
    // and "TEXT" do not match and give 0.
    static const QRegularExpression sized(R"(\(\s*(\d+)\s*\))");
    QList<ColumnInfo> out;
    while (q.next()) {
        ColumnInfo col;
        col.name = q.value(0).toString();
        col.declaredType = q.value(1).toString();
        const auto m = sized.match(col.declaredType);
        col.definedSize = m.hasMatch() ? m.captured(1).toInt() : 0;
        col.notNull = q.value(2).toInt() != 0;
        col.defaultValue = q.value(3);
        // SQLite reports the 1-based position within the key here, so any nonzero value marks a
        // column of a composite key too.
        col.primaryKey = q.value(4).toInt() != 0;
        out << col;
    }
    cache.columns.insert(t, out);
    return out;
}

std::shared_ptr<const TableShape> tableShape(const Connection &c, const QString &table)
{
    // The work is split into a locked lookup, an unlocked build and a locked insert, because
    // columns() takes the mutex itself. Two threads may therefore build the same shape at once;
    // the later insert replaces the earlier, and each caller keeps a valid shared pointer to its
    // own.
    const QString t = requireTable(c, "tableShape", table);
    {
        QMutexLocker lock(&schemaLock);
        const auto known = schemaOf(c).shapes.constFind(t);
        if (known != schemaOf(c).shapes.cend())
            return *known;
    }
    auto shape = std::make_shared<TableShape>();
    // One entry per column in the same order as the shape, since packedColumns gets the two side
    // by side.
    QVector<bool> textOnly;
    for (const ColumnInfo &col : columns(c, t)) {
        int size = 0;
        const DataType type = typeFromDeclaration(col.declaredType, &size);
        shape->append(col.name, type, size);
        textOnly << hasTextAffinity(col.declaredType);
    }
    // Rows are read packed as SQLite's UTF-8 bytes: only from a database
    // that holds its texts so.
    QSqlQuery encoding(c.database());
    // If the encoding cannot be read or is not UTF-8, the shape is still returned, with `packed`
    // left at its default.
    if (encoding.exec(QStringLiteral("PRAGMA encoding")) && encoding.next()
        && encoding.value(0).toString() == QLatin1String("UTF-8"))
        shape->packed = packedColumns(*shape, textOnly);
    QMutexLocker lock(&schemaLock);
    schemaOf(c).shapes.insert(t, shape);
    return shape;
}

QString findColumn(const Connection &c, const QString &table, const QString &column)
{
    // Checked first because columns() throws for a missing table, whereas this function answers
    // with an empty text.
    if (!tableExists(c, table))
        return QString();
    for (const ColumnInfo &col : columns(c, table))
        if (col.name.compare(column, Qt::CaseInsensitive) == 0)
            return col.name;
    return QString();
}

bool columnExists(const Connection &c, const QString &table, const QString &column)
{
    return !findColumn(c, table, column).isEmpty();
}

QStringList indexColumns(const Connection &c, const QString &table, const QString &index)
{
    const QString t = requireTable(c, "indexColumns", table);
    QStringList out;
    // "PrimaryKey" is not an SQLite index name but a word for the table's key columns, which are
    // listed by their position in the key, not in the table. A table without a declared key falls
    // through to the search for an index really named so.
    if (index.compare("PrimaryKey", Qt::CaseInsensitive) == 0) {
        QSqlQuery q = run(c, "indexColumns", "SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk", {t});
        while (q.next())
            out << q.value(0).toString();
        if (!out.isEmpty())
            return out;
    }
    QSqlQuery owner = run(c, "indexColumns",
                          "SELECT name FROM sqlite_master WHERE type = 'index' AND upper(tbl_name) = upper(?) AND upper(name) = upper(?)",
                          {t, index});
    // Uses ItemNotFound rather than ProviderError, so a caller can tell a missing index from a
    // failed statement.
    if (!owner.next())
        throw DbError(DbError::ItemNotFound, "indexColumns", "Table \"" + t + "\" has no index \"" + index + "\".");
    QSqlQuery q = run(c, "indexColumns", "SELECT name FROM pragma_index_info(?) ORDER BY seqno", {owner.value(0)});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void createTable(const Connection &c, const QString &table, const QStringList &columnDefinitions)
{
    run(c, "createTable", "CREATE TABLE " + quoteIdent(table) + " (" + columnDefinitions.join(", ") + ")");
}

void addColumn(const Connection &c, const QString &table, const QString &columnDefinition)
{
    const QString t = requireTable(c, "addColumn", table);
    run(c, "addColumn", "ALTER TABLE " + quoteIdent(t) + " ADD COLUMN " + columnDefinition);
}

void renameTable(const Connection &c, const QString &from, const QString &to)
{
    // Only the old name is looked up and gets its stored spelling; the new one is taken exactly as
    // the caller wrote it.
    const QString t = requireTable(c, "renameTable", from);
    run(c, "renameTable", "ALTER TABLE " + quoteIdent(t) + " RENAME TO " + quoteIdent(to));
}

void dropTable(const Connection &c, const QString &table)
{
    const QString t = requireTable(c, "dropTable", table);
    run(c, "dropTable", "DROP TABLE " + quoteIdent(t));
}

void attachDatabase(const Connection &c, const QString &path, const QString &alias)
{
    // Checked beforehand because SQLite can create an empty database when it attaches a path that
    // does not exist.
    if (!QFileInfo(path).isFile())
        throw fail("attachDatabase", "The database \"" + path + "\" does not exist.");
    run(c, "attachDatabase", "ATTACH DATABASE ? AS " + quoteIdent(alias), {path});
}

void detachDatabase(const Connection &c, const QString &alias)
{
    run(c, "detachDatabase", "DETACH DATABASE " + quoteIdent(alias));
}

void copyAttachedTable(const Connection &target, const QString &schema, const QString &sourceTable,
                       const QString &targetTable, bool withRows)
{
    if (tableExists(target, targetTable))
        throw fail("copyTable", "The table \"" + targetTable + "\" exists already.");
    const QString from = quoteIdent(schema);
    // Covers the table, its indexes and its rows, so that commit() at the end is reached only when
    // all of them have been made.
    Transaction tx(target);
    QSqlQuery def = run(target, "copyTable",
                        "SELECT name, sql FROM " + from + ".sqlite_master WHERE type = 'table' AND upper(name) = upper(?)",
                        {sourceTable});
    if (!def.next())
        throw fail("copyTable", "The table \"" + sourceTable + "\" is not in the database attached as \"" + schema + "\".");
    const QString sourceName = def.value(0).toString();
    QString sql = def.value(1).toString();
    // Replace the name after CREATE TABLE, however it was quoted.
    static const QRegularExpression head(R"(^\s*CREATE\s+TABLE\s+(\[[^\]]+\]|"(?:[^"]|"")+"|`[^`]+`|'[^']+'|[\w$]+))",
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(sql);
    if (!m.hasMatch())
        throw fail("copyTable", "The definition of \"" + sourceName + "\" cannot be read.");
    // Only the name is swapped, so column types, defaults and keys stay as declared: CREATE TABLE
    // [Old] (a INT) becomes CREATE TABLE "New" (a INT). Without a schema prefix the table is
    // created in the target's main database.
    sql.replace(m.capturedStart(1), m.capturedLength(1), quoteIdent(targetTable));
    run(target, "copyTable", sql);
    const bool sameDatabase = schema.compare("main", Qt::CaseInsensitive) == 0;
    // Indexes that SQLite makes itself for PRIMARY KEY and UNIQUE constraints have no SQL text;
    // they come into being with the CREATE TABLE above and must not be created again.
    QSqlQuery idx = run(target, "copyTable",
                        "SELECT name, sql FROM " + from + ".sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL",
                        {sourceName});
    QStringList indexSql;
    while (idx.next()) {
        static const QRegularExpression onTable(R"(\bON\s+(\[[^\]]+\]|"(?:[^"]|"")+"|`[^`]+`|[\w$]+))",
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression indexName(R"(^\s*CREATE\s+(UNIQUE\s+)?INDEX\s+(\[[^\]]+\]|"(?:[^"]|"")+"|`[^`]+`|[\w$]+))",
                                                  QRegularExpression::CaseInsensitiveOption);
        QString s = idx.value(1).toString();
        const auto on = onTable.match(s);
        if (!on.hasMatch())
            continue;
        s.replace(on.capturedStart(1), on.capturedLength(1), quoteIdent(targetTable));
        // Matched only after the table name has been replaced, so that the positions used below
        // belong to the current text. The name is group 2, as group 1 is the optional UNIQUE.
        const auto nm = indexName.match(s);
        QString name = idx.value(0).toString();
        // Index names are unique within a whole database, not per table. A copy under another name
        // or inside the same database therefore gets a prefix: index "ix1" copied for table "Copy"
        // becomes "Copy_ix1". A table copied from another file under its own name keeps its index
        // names.
        if (targetTable.compare(sourceName, Qt::CaseInsensitive) != 0 || sameDatabase)
            name = targetTable + "_" + name;
        s.replace(nm.capturedStart(2), nm.capturedLength(2), quoteIdent(name));
        indexSql << s;
    }
    // Run after the loop, so that no index is created while the catalogue is still being read.
    for (const QString &s : indexSql)
        run(target, "copyTable", s);
    // SELECT * fits without a column list because the target was made from the source's own
    // definition and has the same columns in the same order.
    if (withRows)
        run(target, "copyTable",
            "INSERT INTO " + quoteIdent(targetTable) + " SELECT * FROM " + from + "." + quoteIdent(sourceName));
    tx.commit();
}

void copyTable(const Connection &target, const QString &sourcePath, const QString &sourceTable,
               const QString &targetTable, bool withRows)
{
    if (!QFileInfo(sourcePath).isFile())
        throw fail("copyTable", "The database \"" + sourcePath + "\" does not exist.");
    // Canonical paths resolve links and relative parts, so one file reached by two paths is
    // recognized and copied within "main" instead of being attached to itself.
    const bool sameFile = QFileInfo(sourcePath).canonicalFilePath() == QFileInfo(target.filePath()).canonicalFilePath();
    if (sameFile) {
        copyAttachedTable(target, "main", sourceTable, targetTable, withRows);
        return;
    }
    attachDatabase(target, sourcePath, "tv_copy_source");
    try {
        copyAttachedTable(target, "tv_copy_source", sourceTable, targetTable, withRows);
    } catch (...) {
        // Run directly instead of through detachDatabase, which could throw and so hide the error
        // that is being passed on. The alias is fixed, so it must be free again before the next
        // copy on this connection.
        QSqlQuery(target.database()).exec("DETACH DATABASE tv_copy_source");
        throw;
    }
    detachDatabase(target, "tv_copy_source");
}

void compactDatabaseInto(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target))
        throw fail("compactDatabaseInto", QDir::toNativeSeparators(target) + " already exists");
    Connection c = Connection::create();
    c.Open(source);
    // VACUUM INTO fills an empty file and keeps its access rights.
    QString error;
    if (!PatientFiles::createEmpty(target, &error)) {
        c.Close();
        throw fail("compactDatabaseInto", error);
    }
    try {
        c.Execute("VACUUM INTO ?", {target});
    } catch (...) {
        // The connection is closed before the files are removed, so that nothing still has the
        // partial copy open. The target may be deleted here because it was created by this very
        // call.
        c.Close();
        for (const char *suffix : {"-wal", "-shm", "-journal"})
            QFile::remove(target + suffix);
        QFile::remove(target);
        throw;
    }
    c.Close();
}

bool fileInUse(const QString &path)
{
    // SQLite's own locks (POSIX record locks): a connection of another
    // process holds a shared lock on the database file's lock bytes while it
    // has a WAL database open, and on those bytes or on its -shm file's
    // reader bytes while it reads or writes. Locks of this process are not
    // reported: its own connections are closed by the callers.
    struct Range {
        QString file;
        off_t start;
        off_t length;
    };
    const Range ranges[] = {
        {path, 0x40000000, 2 + 510},   // the pending, reserved and shared bytes
        {path + "-shm", 120, 9},       // the reader and recovery bytes of the WAL index
    };
    for (const Range &r : ranges) {
        // A file that cannot be opened, such as a -shm that does not exist, is passed over.
        // Closing any descriptor of a file drops all POSIX record locks this process holds on it,
        // which is why its own connections must already be closed.
        const int fd = ::open(QFile::encodeName(r.file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = r.start;
        probe.l_len = r.length;
        // F_GETLK sets no lock; it asks whether a write lock would be refused. A write lock
        // conflicts with shared and exclusive locks alike, so readers are found as well as
        // writers, and F_UNLCK means that nobody is in the way.
        const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        ::close(fd);
        if (held)
            return true;
    }
    return false;
}

QStringList setAsideSideFiles(const QString &path)
{
    QStringList setAside;
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        const QString side = path + suffix;
        if (!QFileInfo::exists(side))
            continue;
        QString aside = side + ".orphan";
        // The first free name is taken: ".orphan", then ".orphan2", ".orphan3" and so on, so files
        // set aside earlier are never overwritten.
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = side + ".orphan" + QString::number(n);
        if (!QFile::rename(side, aside))
            throw std::runtime_error(QString("%1 cannot be set aside").arg(QDir::toNativeSeparators(side)).toStdString());
        setAside << aside;
    }
    return setAside;
}

void replaceDatabaseFile(const QString &newFile, const QString &target)
{
    // Must come before the side files are moved: taking the -wal from under a program that has the
    // database open would part it from its committed changes. Both paths must lie on one file
    // system, as rename() does not move across them.
    if (fileInUse(target))
        throw std::runtime_error(
            QString("%1 is in use by another program").arg(QDir::toNativeSeparators(target)).toStdString());
    // Journals left beside the target belong to the old file (or to no file
    // at all): SQLite would replay them into the new one.
    setAsideSideFiles(target);
    // rename() replaces the target in one step on POSIX file systems.
    if (std::rename(QFile::encodeName(newFile).constData(), QFile::encodeName(target).constData()) != 0)
        throw std::runtime_error(QString("%1 cannot be renamed to %2")
                                     .arg(QDir::toNativeSeparators(newFile), QDir::toNativeSeparators(target))
                                     .toStdString());
}

void compactDatabase(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw fail("compactDatabase", "The database \"" + path + "\" does not exist.");
    const QString temp = path + ".compacting";
    // compactDatabaseInto refuses a target that exists, so a leftover would block every later run.
    QFile::remove(temp); // left over from an interrupted run
    // Stands outside the try because it removes its own partial output on failure. Placing the
    // copy beside the original keeps both on one file system for the rename.
    compactDatabaseInto(path, temp);
    try {
        replaceDatabaseFile(temp, path);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
}

QString findFileNoCase(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    // The exact spelling wins where a folder holds several names that differ only in case.
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    // With no match the path is still returned, so the caller must test whether it exists.
    return dir.filePath(name);
}

} // namespace db
