/*
 * Runs a query and holds its rows in memory as a cursor that can be moved, searched, sorted and
 * edited. An open first takes the settings and finds the table, then a reader appends the rows,
 * packed where the table's layout allows and column by column otherwise, and finishOpen puts the
 * cursor on the first row. All of this state sits in one RecordsetData, which a record set shares
 * with the Field objects it hands out. A walk in key order holds one block at a time, and
 * operations that need the whole selection call readWhole first. Edits gather beside the row until
 * Update writes the changed columns and reads the row back.
 */
#include "Recordset.h"

#include "Catalog.h"
#include "PackedRows.h"
#include "RecordsetCriteria.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace db {

namespace {
// Alias of the rowid that is selected ahead of the table's own columns. The readers take it by
// position: value 0 is the rowid, and the columns start at value 1.
const QString kRowId = QStringLiteral("__tv_rowid__");
}

// State behind a record set and its Field objects. A Field holds a share of it and a column index,
// so it reads whatever row is current when it is asked, not the row that was current when it was
// made.
struct RecordsetData {
    // One row held in memory. rowid finds it again in its table and is 0 when the query has no
    // base table; bookmark identifies it within this record set and stays with it when the rows
    // are sorted.
    struct Row {
        qint64 rowid = 0;
        qint64 bookmark = 0;
        QVector<QVariant> values;
        // A row of a key-ordered walk is kept as read, packed (PackedRows.h),
        // and its values are taken apart one at a time as they are asked
        // for (cell, cells): while `packed` is set, values[i] holds value i
        // only where taken[i].
        struct Packed {
            // The spans are offsets into these bytes, so the text must stay unchanged for as long
            // as they are used. Moving the row is harmless, because no span is a pointer.
            QByteArray text;
            std::vector<PackedSpan> spans;
            std::vector<bool> taken;
        };
        std::optional<Packed> packed;
    };
    // A walk in key order, one block of rows at a time.
    struct KeyBlocks {
        // The name as the table's layout spells it, not as the caller wrote it; keyIndex is its
        // place in that layout.
        QString keyColumn;
        int keyIndex = -1;
        int size = 0;
        bool started = false;   // a block was read; lastKey holds its last key
        // The next block asks for keys greater than this one, so it has a meaning only once
        // started is set.
        qint64 lastKey = 0;
        bool exhausted = false; // a block came back empty: the walk is over
    };

    // Settings.
    QString source;
    Connection connection;
    int cursorType = adOpenForwardOnly;
    int lockType = adLockReadOnly;
    int cursorLocation = adUseServer;
    int maxRecords = 0;
    QHash<QString, QVariant> properties;
    QString index;
    // Used by an Open that names no source of its own; setting a text source drops it.
    std::optional<RowQuery> sourceQuery; // a Source the program built

    // Open state.
    bool open = false;
    QString sql;               // what was run
    QVariantList params;
    std::optional<RowQuery> rowQuery; // a query the program built (no text reading)
    // While this is set, rows holds one block and not the whole selection, so pos and rows.size()
    // count within that block.
    std::optional<KeyBlocks> blocks;  // set while streaming
    QString baseTable;         // "" when read-only
    std::shared_ptr<const TableShape> shape = std::make_shared<TableShape>();
    std::vector<Row> rows;
    // Index into rows: -1 stands before the first row and rows.size() behind the last one.
    int pos = -1;
    qint64 nextBookmark = 1;
    // Set when the row at pos was erased. pos then already points at the row that followed, which
    // becomes current only after a move clears this flag.
    bool currentDeleted = false;

    // Pending changes.
    int editMode = adEditNone;
    // pending and changed have one entry for each column and count only while editMode is not
    // adEditNone. Ending an edit leaves their old contents behind, so whatever starts an edit must
    // size both anew.
    QVector<QVariant> pending;
    QVector<bool> changed;
    int posBeforeAdd = -1;

    QString what() const { return sql.isEmpty() ? source : sql; }
    int columnCount() const { return shape->count(); }

    void requireOpen(const char *op) const
    {
        if (!open)
            throw DbError(DbError::ObjectClosed, QString("Recordset.") + op,
                          "Operation is not allowed when the record set is closed.");
    }
    bool hasCurrent() const { return pos >= 0 && pos < int(rows.size()) && !currentDeleted; }
    // A row being added passes without a current row, since its values come from pending. Callers
    // that go on to index rows must deal with adEditAdd first.
    void requireCurrent(const char *op) const
    {
        requireOpen(op);
        if (editMode != adEditAdd && !hasCurrent())
            throw DbError(DbError::NoCurrentRecord, QString("Recordset.") + op,
                          "Either BOF or EOF is True, or the current record has been deleted (" + what() + ").");
    }
    int columnIndex(const QString &name) const { return shape->indexOf(name); }

    // Value i of a row, taken apart first while the row is still packed.
    const QVariant &cell(Row &row, int i)
    {
        // taken is tested for each value, so reading three columns of a row several hundred wide
        // decodes three values. The reference returned points into row.values and lasts no longer
        // than the row's values do.
        if (row.packed && !row.packed->taken[size_t(i)])
            takeApart(row, i);
        return row.values[i];
    }
    // Every value of a row, the row no longer packed.
    QVector<QVariant> &cells(Row &row);

private:
    void takeApart(Row &row, int i);
};

namespace {

// Used for columns that no table declares. A Null arrives as a null text or an untyped value, so
// it falls to the default and counts as text.
DataType typeFromValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return adInteger;
    case QMetaType::Double:
        return adDouble;
    case QMetaType::QByteArray:
        return adLongVarBinary;
    default:
        return adVarWChar;
    }
}

// The one table of a plain "SELECT columns FROM table [WHERE|ORDER BY|LIMIT ...]",
// or "" when the query is anything else (joins, groups, functions, unions).
QString singleTableOf(const QString &sql)
{
    // The column list may hold no parentheses, which rules out function calls and subqueries.
    // After the table name only WHERE, ORDER BY, LIMIT or a semicolon may follow, so "SELECT a
    // FROM T, U" and a table with an alias do not match.
    static const QRegularExpression form(
        R"(^\s*SELECT\s+(?!DISTINCT\b)([^()]*?)\s+FROM\s+(\[[^\]]+\]|"[^"]+"|[A-Za-z_][\w$]*)\s*(?:(?:WHERE|ORDER\s+BY|LIMIT)\b(.*)|;)?\s*;?\s*$)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = form.match(sql);
    if (!m.hasMatch())
        return QString();
    static const QRegularExpression groupOrUnion(R"(\b(GROUP\s+BY|UNION|JOIN|HAVING)\b)",
                                                 QRegularExpression::CaseInsensitiveOption);
    // Group 3 is the text behind the WHERE, ORDER BY or LIMIT keyword, the one place where a
    // grouping or a union could still hide after the first pattern matched.
    if (groupOrUnion.match(m.captured(3)).hasMatch())
        return QString();
    QString t = m.captured(2);
    // [My Table] and "My Table" both become My Table, the bare name that findTable is given.
    if (t.startsWith('[') || t.startsWith('"'))
        t = t.mid(1, t.size() - 2);
    return t;
}

QString withRowId(const QString &sql, const QString &table)
{
    // Replaces the leading SELECT, so "SELECT Name FROM T" becomes "SELECT T.rowid AS
    // __tv_rowid__, Name FROM T" with T quoted. The text must begin with SELECT, which holds for a
    // text whose table singleTableOf found.
    static const QRegularExpression select(R"(^\s*SELECT\s+)", QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    const auto m = select.match(out);
    out.replace(0, m.capturedLength(), "SELECT " + quoteIdent(table) + ".rowid AS " + kRowId + ", ");
    return out;
}

// A query that ends in "WHERE Key = 123" is run as "WHERE Key = ?" with 123
// bound, so that the selections of one row after another share one prepared
// statement. The comparison is the same: a literal and a bound value both
// take the column's affinity.
void bindTrailingKey(QString &sql, QVariantList &params)
{
    // At most 18 digits are taken, which fit a qint64 whatever they are; a longer number stays in
    // the text as written. "SELECT * FROM T WHERE Id = 42" becomes "... WHERE Id = ?" with 42
    // bound, while a condition with a further AND does not match.
    static const QRegularExpression trailingKey(R"(^(.*\bWHERE\s+[A-Za-z_]\w*\s*=\s*)(-?\d{1,18})(\s*;?\s*)$)",
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::DotMatchesEverythingOption);
    const auto m = trailingKey.match(sql);
    // A ? or : earlier in the text may be a placeholder that needs a value of its own, and the
    // single value bound here would then land on the wrong mark.
    if (!m.hasMatch() || m.captured(1).contains('?') || m.captured(1).contains(':'))
        return;
    params = {m.captured(2).toLongLong()};
    sql = m.captured(1) + '?' + m.captured(3);
}

bool isBareName(const QString &s)
{
    // The name pattern allows spaces, so "SELECT a FROM T" would match it too; the test for a
    // leading SELECT keeps such a text from being taken for a table name.
    static const QRegularExpression name(R"(^\s*(\[[^\]]+\]|[A-Za-z_][\w$ ]*)\s*$)");
    return name.match(s).hasMatch() && !s.trimmed().startsWith("SELECT ", Qt::CaseInsensitive);
}

} // namespace

// ---------------------------------------------------------------- Field

QString Field::Name() const
{
    return d->shape->names.value(index);
}

QVariant Field::Value() const
{
    d->requireCurrent("Fields");
    // A value set since the edit began wins over the row's own, so a caller reads back what it has
    // just written, before any Update.
    if (d->editMode != adEditNone && d->changed[index])
        return d->pending[index];
    // pos still points at the row that was current before AddNew, so going on to the last line
    // would give that row's value for a column not set yet.
    if (d->editMode == adEditAdd)
        return QVariant();
    return d->cell(d->rows[d->pos], index);
}

QVariant Field::OriginalValue() const
{
    // Passes over pending changes: until Update replaces the row, this is the value as last read
    // from the database. A row being added has none yet.
    d->requireCurrent("Fields");
    if (d->editMode == adEditAdd)
        return QVariant();
    return d->cell(d->rows[d->pos], index);
}

namespace {
// Makes `v` the pending value of column `index` of the current row.
void setPending(RecordsetData *d, int index, const QVariant &v)
{
    d->requireCurrent("Fields");
    if (d->baseTable.isEmpty() || d->lockType == adLockReadOnly)
        throw DbError(DbError::NotUpdatable, "Recordset.Fields",
                      "The record set cannot be written (" + d->what() + ").");
    // The first write to an existing row starts the edit. After AddNew the mode is adEditAdd and
    // both vectors are sized already, so this is skipped and values set earlier stay.
    if (d->editMode == adEditNone) {
        d->editMode = adEditInProgress;
        d->pending = QVector<QVariant>(d->columnCount());
        d->changed = QVector<bool>(d->columnCount(), false);
    }
    d->pending[index] = v;
    d->changed[index] = true;
}
} // namespace

void Field::setValue(const QVariant &v)
{
    setPending(d.get(), index, v);
}

DataType Field::Type() const
{
    return d->shape->types.value(index, adEmpty);
}

int Field::DefinedSize() const
{
    return d->shape->sizes.value(index, 0);
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset() : d(std::make_shared<RecordsetData>()) {}

QString Recordset::Source() const { return d->source; }
void Recordset::setSource(const QString &source)
{
    // Drops a query the program built, or the next Open without a source would run that query and
    // not this text.
    d->source = source;
    d->sourceQuery.reset();
}

void Recordset::setSource(const RowQuery &query)
{
    // Both are set: the query is what Open runs, and its text is what Source reports.
    d->sourceQuery = query;
    d->source = query.text;
}

RowQuery RowQuery::of(const QString &table, const QString &condition, const QVariantList &params, const QString &orderBy)
{
    // A name of plain characters goes into the text unquoted and any other is quoted. Table Orders
    // with condition "Id = ?" and order "Id" gives "SELECT * FROM Orders WHERE Id = ? ORDER BY
    // Id". The statement that is run is put together from the parts by rowsTail, not from this
    // text.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    QString text = QStringLiteral("SELECT * FROM ") + (plainName.match(table).hasMatch() ? table : quoteIdent(table));
    if (!condition.trimmed().isEmpty())
        text += QStringLiteral(" WHERE ") + condition;
    if (!orderBy.isEmpty())
        text += QStringLiteral(" ORDER BY ") + orderBy;
    return {table, condition, params, orderBy, text};
}
Connection Recordset::ActiveConnection() const { return d->connection; }
void Recordset::setActiveConnection(const Connection &c) { d->connection = c; }
int Recordset::CursorType() const { return d->cursorType; }
void Recordset::setCursorType(int t) { d->cursorType = t; }
int Recordset::LockType() const { return d->lockType; }
void Recordset::setLockType(int t) { d->lockType = t; }
int Recordset::CursorLocation() const { return d->cursorLocation; }
void Recordset::setCursorLocation(int l) { d->cursorLocation = l; }
int Recordset::MaxRecords() const { return d->maxRecords; }
void Recordset::setMaxRecords(int n) { d->maxRecords = n; }
// Property names are lowercased here and when set, so their case does not matter.
QVariant Recordset::Property(const QString &name) const { return d->properties.value(name.toLower()); }
void Recordset::setProperty(const QString &name, const QVariant &value) { d->properties.insert(name.toLower(), value); }
int Recordset::State() const { return d->open ? adStateOpen : adStateClosed; }
QString Recordset::BaseTable() const { return d->baseTable; }
QString Recordset::Index() const { return d->index; }
bool Recordset::isStreaming() const { return d->open && d->blocks.has_value(); }

QPair<qint64, qint64> Recordset::blockKeys() const
{
    // {0, -1} is a range whose end lies before its start, so it contains no key.
    if (!isStreaming() || d->rows.empty())
        return {0, -1};
    const int k = d->blocks->keyIndex;
    // A block is read in key order, so its first and last rows hold its lowest and highest key.
    return {d->cell(d->rows.front(), k).toLongLong(), d->cell(d->rows.back(), k).toLongLong()};
}

// Rows of one table for the keys first to last, both included, shared read-only between the record
// sets opened on it. Either rows or packed is filled, depending on how the range was read. It is a
// snapshot: later writes to the table do not show in it.
struct KeyRangeRows {
    QString table;
    qint64 first = 0, last = -1;
    std::shared_ptr<const TableShape> shape;
    std::unordered_map<qint64, RecordsetData::Row> rows; // by key
    // Or, when read packed, each row's rowid and packed text by key, taken
    // apart only when a record set is opened on it.
    std::unordered_map<qint64, std::pair<qint64, QByteArray>> packed;
};

const QByteArray *packedRowIn(const KeyRangeRows &range, qint64 key)
{
    // The pointer leads into the range and lasts as long as the range does.
    const auto it = range.packed.find(key);
    return it == range.packed.end() ? nullptr : &it->second.second;
}

const std::shared_ptr<const TableShape> &shapeOf(const KeyRangeRows &range)
{
    return range.shape;
}

namespace {

// The bytes of a packed row as the driver gives them; false for anything else.
bool packedBytes(const QVariant &v, QByteArray &out)
{
    if (v.typeId() != QMetaType::QByteArray)
        return false;
    out = v.toByteArray();
    return true;
}

// Takes Open's settings (everything of an open but working out the query).
void takeSettings(RecordsetData *d, const QString &source, const Connection &connection, int cursorType, int lockType)
{
    // An empty source, a null connection and the unspecified cursor and lock types keep what was
    // set before, so a record set can be set up by its properties and opened without arguments.
    if (d->open)
        throw DbError(DbError::ObjectOpen, "Recordset.Open", "The record set is already open.");
    if (!source.isEmpty())
        d->source = source;
    if (!connection.isNull())
        d->connection = connection;
    if (cursorType != adOpenUnspecified)
        d->cursorType = cursorType;
    if (lockType != adLockUnspecified)
        d->lockType = lockType;
    if (d->connection.isNull() || !d->connection.isOpen())
        throw DbError(DbError::ObjectClosed, "Recordset.Open",
                      "The connection of the record set is closed (" + d->source + ").");
    // Requery chooses its route by these two. A query left from an earlier open would run in place
    // of the new text, and a walk left over would read just one block.
    d->rowQuery.reset();
    d->blocks.reset();
}

// A caller's SQL text: the one table of a plain query is found by reading it.
void prepareText(RecordsetData *d, const QString &source, const Connection &connection, int cursorType,
                 int lockType, int options)
{
    if (!source.isEmpty())
        d->sourceQuery.reset();
    takeSettings(d, source, connection, cursorType, lockType);
    // A source counts as a table when the options say so or when it looks like a bare name.
    const bool tableDirect = options == adCmdTableDirect || options == adCmdTable || isBareName(d->source);
    QString table;
    if (tableDirect) {
        QString name = d->source.trimmed();
        if (name.startsWith('['))
            name = name.mid(1, name.size() - 2);
        table = findTable(d->connection, name);
        if (table.isEmpty())
            throw DbError(DbError::ProviderError, "Recordset.Open", "The table \"" + name + "\" does not exist.");
        // A table opened by name becomes a query without condition or order, so Requery reads it
        // by the route that can use packed rows.
        d->rowQuery = RowQuery{table, QString(), {}, QString(), d->source};
    } else {
        d->sql = d->source;
        // A query over anything but one plain table gets no base table. Its rows can be read, but
        // setPending, AddNew and Delete refuse to change them.
        table = findTable(d->connection, singleTableOf(d->source));
    }
    d->baseTable = table;
}

// Everything of the query from its FROM on.
QString rowsTail(const RowQuery &q, const QString &table)
{
    // Starts with a space, ready to follow a select list. The condition needs no parentheses here
    // because nothing is joined to it; readNextBlock, which adds a second condition, does put
    // them.
    QString sql = " FROM " + quoteIdent(table);
    if (!q.condition.trimmed().isEmpty())
        sql += " WHERE " + q.condition;
    if (!q.orderBy.isEmpty())
        sql += " ORDER BY " + q.orderBy;
    return sql;
}

QString selectRows(const RowQuery &q, const QString &table)
{
    // The star gives the columns in table order behind the rowid, which is the order of the
    // table's layout, so column i of the layout is value i + 1.
    return "SELECT rowid AS " + kRowId + ", *" + rowsTail(q, table);
}

void prepareRows(RecordsetData *d, const RowQuery &query, const Connection &connection, int cursorType, int lockType)
{
    takeSettings(d, query.text, connection, cursorType, lockType);
    const QString table = findTable(d->connection, query.table);
    if (table.isEmpty())
        throw DbError(DbError::ProviderError, "Recordset.Open", "The table \"" + query.table + "\" does not exist.");
    d->rowQuery = query;
    // The name found in the catalog replaces the caller's, so every statement and message uses the
    // same one.
    d->rowQuery->table = table;
    d->baseTable = table;
    // takeSettings keeps an earlier Source when the text is empty, so a query without text gets
    // the statement it stands for as its Source.
    if (query.text.isEmpty())
        d->source = selectRows(query, table);
}

// The rows of a table query read the ordinary way: every column on its own.
// Keeps a row read when its key is among onlyKeys (all when none); false
// once the rows reach the limit.
bool keepRow(RecordsetData *d, RecordsetData::Row row, int limit, const std::unordered_set<qint64> *onlyKeys,
             int keyIndex)
{
    // A row outside the wanted keys is dropped before it gets a bookmark and does not count
    // towards the limit, and the reading goes on.
    if (onlyKeys && !onlyKeys->count(d->cell(row, keyIndex).toLongLong()))
        return true;
    row.bookmark = d->nextBookmark++;
    d->rows.push_back(std::move(row));
    // A limit of 0 or less means none. The test comes after the append: with a limit of 3 the
    // third row makes the size 3, 3 < 3 is false and the reading stops with three rows. All rows
    // held are counted, so callers clear rows first.
    return limit <= 0 || int(d->rows.size()) < limit;
}

void readPlainRows(RecordsetData *d, const QString &sql, const QVariantList &params, int limit,
                   const std::unordered_set<qint64> *onlyKeys, int keyIndex)
{
    std::shared_ptr<QSqlQuery> prepared;
    try {
        prepared = d->connection.prepared(sql, params);
    } catch (const DbError &e) {
        // A failed reading leaves the record set closed, so State does not report it as open over
        // rows that are missing or incomplete.
        d->open = false;
        throw DbError(DbError::ProviderError, "Recordset.Open", e.description());
    }
    QSqlQuery &q = *prepared;
    // Reset the statement however this ends, so it holds no read snapshot.
    const std::unique_ptr<QSqlQuery, void (*)(QSqlQuery *)> reset(&q, [](QSqlQuery *s) { s->finish(); });
    if (!q.exec()) {
        d->open = false;
        throw DbError(DbError::ProviderError, "Recordset.Open", q.lastError().text() + " in \"" + d->what() + "\"");
    }
    const int n = d->columnCount();
    while (q.next()) {
        RecordsetData::Row row;
        row.rowid = q.value(0).toLongLong();
        row.values.reserve(n);
        // Value 0 is the rowid, hence the shift by one.
        for (int i = 0; i < n; ++i)
            row.values << q.value(1 + i);
        if (!keepRow(d, std::move(row), limit, onlyKeys, keyIndex))
            break;
    }
    // A failure part way through is not the end of the rows.
    if (q.lastError().isValid()) {
        d->open = false;
        throw DbError(DbError::ProviderError, "Recordset.Open", q.lastError().text() + " in \"" + d->what() + "\"");
    }
}

// Runs a packed read (PackedRows.h) and hands each row, its rowid set, to
// `take` with the packed value: `take` answers Taken, Enough (stop, the rows
// so far stand) or Refused (the row cannot be read packed). False, with
// nothing appended, when the rows cannot be read so.
enum class PackedTake { Taken, Enough, Refused };
template <class Take>
bool readPackedWith(RecordsetData *d, const QString &sql, const QVariantList &params, Take take)
{
    // `take` appends straight to the record set, so the size and the next bookmark are noted here
    // to undo a reading that breaks off.
    const size_t before = d->rows.size();
    const qint64 nextBookmark = d->nextBookmark;
    std::shared_ptr<QSqlQuery> prepared;
    try {
        prepared = d->connection.prepared(sql, params);
    } catch (const DbError &) {
        // Not an error yet: the caller reads the same rows the ordinary way next, and a real fault
        // in the query is raised there.
        return false;
    }
    QSqlQuery &q = *prepared;
    const std::unique_ptr<QSqlQuery, void (*)(QSqlQuery *)> reset(&q, [](QSqlQuery *s) { s->finish(); });
    bool ok = q.exec();
    while (ok && q.next()) {
        RecordsetData::Row row;
        row.rowid = q.value(0).toLongLong();
        const PackedTake taken = take(std::move(row), q.value(1));
        ok = taken != PackedTake::Refused;
        // Enough leaves ok set and so counts as success; Refused has cleared it and leads to the
        // undoing below.
        if (taken != PackedTake::Taken)
            break;
    }
    if (ok && !q.lastError().isValid())
        return true;
    // With 10 rows held before and the fourth new one refused, the three already appended go
    // again, and the bookmarks run on as if nothing had been tried.
    d->rows.resize(before);
    d->nextBookmark = nextBookmark;
    return false;
}

// The same rows read packed and taken apart at once.
bool readPackedRows(RecordsetData *d, const QString &sql, const QVariantList &params, int limit,
                    const std::unordered_set<qint64> *onlyKeys, int keyIndex)
{
    const int n = d->columnCount();
    return readPackedWith(d, sql, params, [&](RecordsetData::Row row, const QVariant &value) {
        // Each row is decoded completely before it is kept, so the rows this reader appends are
        // not packed and their values can be indexed directly.
        QByteArray packed;
        if (!packedBytes(value, packed) || !unpackRow(packed, n, row.values))
            return PackedTake::Refused;
        return keepRow(d, std::move(row), limit, onlyKeys, keyIndex) ? PackedTake::Taken : PackedTake::Enough;
    });
}

// Runs a query over the record set's table, `tail` being everything from
// its FROM on, and appends its rows: packed where the table's layout
// allows, else (and whenever the packed reading fails) column by column.
void readRows(RecordsetData *d, const QString &tail, const QVariantList &params, int limit,
              const std::unordered_set<qint64> *onlyKeys = nullptr, int keyIndex = -1)
{
    // The first argument of packedStatement decides whether the rowid comes ahead of the packed
    // value: with true the row is read from values 0 and 1, while readRowById passes false and
    // finds the packed value at 0.
    if (!d->shape->packed.isEmpty()
        && readPackedRows(d, d->shape->packedStatement(true, tail), params, limit, onlyKeys, keyIndex))
        return;
    readPlainRows(d, "SELECT rowid AS " + kRowId + ", *" + tail, params, limit, onlyKeys, keyIndex);
}

// Reads the row of `rowid` of the record set's table again into `values`;
// false when it is gone.
bool readRowById(RecordsetData *d, qint64 rowid, QVector<QVariant> &values, const char *op)
{
    const TableShape &shape = *d->shape;
    const QString from = " FROM " + quoteIdent(d->baseTable) + " WHERE rowid = ?";
    // The packed try ends in one of three ways: the row was decoded, the row is gone, or neither
    // is certain. Only the last goes on to the ordinary reading below.
    if (!shape.packed.isEmpty()) {
        try {
            const auto q = d->connection.prepared(shape.packedStatement(false, from), {rowid});
            const std::unique_ptr<QSqlQuery, void (*)(QSqlQuery *)> reset(q.get(), [](QSqlQuery *s) { s->finish(); });
            if (q->exec()) {
                if (q->next()) {
                    QByteArray packed;
                    if (packedBytes(q->value(0), packed) && unpackRow(packed, shape.count(), values))
                        return true;
                } else if (!q->lastError().isValid()) {
                    // No row and no error means that the table no longer has it, so asking a
                    // second time would tell nothing new.
                    return false;
                }
            }
        } catch (const DbError &) {
            // read the ordinary way below
        }
    }
    const auto q = d->connection.prepared("SELECT " + shape.selectList() + from, {rowid});
    const std::unique_ptr<QSqlQuery, void (*)(QSqlQuery *)> reset(q.get(), [](QSqlQuery *s) { s->finish(); });
    if (!q->exec())
        throw DbError(DbError::ProviderError, QString("Recordset.") + op, q->lastError().text() + " (table " + d->baseTable + ")");
    if (!q->next()) {
        // A statement that failed also delivers no row; it is told apart here so that an error is
        // not reported as a deleted row.
        if (q->lastError().isValid())
            throw DbError(DbError::ProviderError, QString("Recordset.") + op, q->lastError().text() + " (table " + d->baseTable + ")");
        return false;
    }
    // A refused unpackRow may have left something in `values`; the size is set and every element
    // written, so none of it remains.
    values.resize(shape.count());
    for (int i = 0; i < shape.count(); ++i)
        values[i] = q->value(i);
    return true;
}

} // namespace

void RecordsetData::takeApart(Row &row, int i)
{
    Row::Packed &p = *row.packed;
    // The values get their full size at the first one taken apart. Entries not taken yet are empty
    // placeholders, which is why a packed row must be read through cell or cells and not by
    // indexing values.
    if (row.values.size() != int(p.spans.size()))
        row.values.resize(int(p.spans.size()));
    if (unpackValue(p.text, p.spans[size_t(i)], row.values[i])) {
        p.taken[size_t(i)] = true;
        return;
    }
    // A value the decoder refuses: the row is read again the ordinary way.
    row.packed.reset();
    // Reading again replaces every value of the row, including those taken apart earlier, with
    // what the table holds now. packed is dropped first, so cell returns the values directly from
    // here on.
    if (!readRowById(this, row.rowid, row.values, "Fields"))
        throw DbError(DbError::NoCurrentRecord, "Recordset.Fields", "The row is no longer in table " + baseTable + ".");
}

QVector<QVariant> &RecordsetData::cells(Row &row)
{
    // row.packed is tested at each turn because cell drops it when the decoder refuses a value;
    // the row was then read whole and nothing is left to take apart.
    for (int i = 0; row.packed && i < int(row.packed->spans.size()); ++i)
        cell(row, i);
    row.packed.reset();
    return row.values;
}

namespace {

// The rows of a block read packed and kept so, each only scanned for where
// its values stand (the walk takes apart what it reads); false, with
// nothing appended, when they cannot be read so.
bool readKeptPackedRows(RecordsetData *d, const QString &tail, const QVariantList &params,
                        const std::unordered_set<qint64> *onlyKeys, int keyIndex)
{
    // Without a packed select list the caller goes on to readRows, which also has the
    // column-by-column way.
    if (d->shape->packed.isEmpty())
        return false;
    const int n = d->columnCount();
    return readPackedWith(d, d->shape->packedStatement(true, tail), params, [&](RecordsetData::Row row, const QVariant &value) {
        // The text is stored in the row before it is scanned, because the spans must describe the
        // very bytes the row keeps.
        RecordsetData::Row::Packed &p = row.packed.emplace();
        if (!packedBytes(value, p.text) || !scanRow(p.text, n, p.spans))
            return PackedTake::Refused;
        // Must come before keepRow, which reads the key through cell and looks into taken. For
        // each row kept the key is thus the one value already taken apart.
        p.taken.assign(size_t(n), false);
        keepRow(d, std::move(row), 0, onlyKeys, keyIndex);
        return PackedTake::Taken;
    });
}

// The next block of a key-ordered walk: its keys first, then its rows.
void readNextBlock(RecordsetData *d)
{
    const SchemaPin pin(d->connection);
    RecordsetData::KeyBlocks &b = *d->blocks;
    // The old block goes first, so when no further key is found rows is empty with pos at 0, which
    // is what EOF_ reports as the end.
    d->rows.clear();
    d->pos = 0;
    if (b.exhausted)
        return;
    const RowQuery &q = *d->rowQuery;
    const QString key = quoteIdent(b.keyColumn), table = quoteIdent(q.table);
    QStringList where;
    QVariantList params;
    // The condition is put in parentheses because AND binds tighter than OR: "A = 1 OR B = 2 AND
    // Id > ?" would let rows with A = 1 through whatever their key.
    if (!q.condition.trimmed().isEmpty()) {
        where << "(" + q.condition + ")";
        params = q.params;
    }
    // Going on from the last key, not from a row count, keeps the walk in place when rows before
    // it are added or deleted. Keys are held as qint64, so the key column is expected to hold
    // whole numbers.
    if (b.started) {
        where << key + " > ?";
        params << b.lastKey;
    }
    // Only the keys are selected under the caller's condition. The rows then come by a plain key
    // range whose statement is the same for every block, and the key set leaves out those that the
    // condition did not choose.
    const QString ids = "SELECT " + key + " FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where.join(" AND "))
                        + " ORDER BY " + key + " LIMIT " + QString::number(b.size);
    std::unordered_set<qint64> keys;
    qint64 low = 0, high = 0;
    {
        // The inner scope resets this statement before the rows are read.
        const auto run = d->connection.prepared(ids, params);
        const std::unique_ptr<QSqlQuery, void (*)(QSqlQuery *)> reset(run.get(), [](QSqlQuery *s) { s->finish(); });
        if (!run->exec())
            throw DbError(DbError::ProviderError, "Recordset.MoveNext", run->lastError().text() + " in \"" + d->what() + "\"");
        while (run->next()) {
            const qint64 k = run->value(0).toLongLong();
            // The keys arrive in ascending order, so the first is the lowest and the last one seen
            // the highest. With a size of 3 and keys 4, 9 and 12 the rows are read between 4 and
            // 12, and the next block asks for keys above 12.
            if (keys.empty())
                low = k;
            high = k;
            keys.insert(k);
        }
    }
    // The walk ends at the first empty block, so rows added ahead of it are seen.
    b.exhausted = keys.empty();
    if (keys.empty())
        return;
    b.started = true;
    // Taken from the keys and not from the rows read below, so the walk moves on past a row that
    // was deleted in between.
    b.lastKey = high;
    // A row added inside the range since its keys were read is not part of the block.
    const QString tail = " FROM " + table + " WHERE " + key + " BETWEEN ? AND ? ORDER BY " + key;
    if (!readKeptPackedRows(d, tail, {low, high}, &keys, b.keyIndex))
        readRows(d, tail, {low, high}, 0, &keys, b.keyIndex);
}

// Leaves a key-ordered walk: the whole selection is read, ordered by the
// key, and the current row stays current.
void readWhole(RecordsetData *d)
{
    if (!d->blocks)
        return;
    // A copy, because the walk's own state is dropped a few lines down while its key column is
    // still needed.
    const RecordsetData::KeyBlocks b = *d->blocks;
    const bool atEnd = !d->hasCurrent();
    // The key is read before the rows are cleared; afterwards it is the one thing that finds the
    // current row again, since the rows get new bookmarks.
    const QVariant current = atEnd ? QVariant() : d->cell(d->rows[d->pos], b.keyIndex);
    d->blocks.reset();
    // Stored in the query, so a later Requery, which no longer walks in blocks, keeps the key
    // order.
    d->rowQuery->orderBy = quoteIdent(b.keyColumn);
    d->sql = selectRows(*d->rowQuery, d->rowQuery->table);
    d->rows.clear();
    readRows(d, rowsTail(*d->rowQuery, d->rowQuery->table), d->rowQuery->params, d->maxRecords);
    // Starts behind the last row and stays there when the walk was at its end or the current row
    // is no longer in the selection. readRows leaves no row packed, so the keys can be compared
    // directly.
    d->pos = int(d->rows.size());
    if (!atEnd)
        for (int i = 0; i < int(d->rows.size()); ++i)
            if (d->rows[i].values[b.keyIndex] == current)
                d->pos = i;
}

void finishOpen(Recordset &rs, RecordsetData *d)
{
    // Must be set before setIndex, which on a closed record set stores the name and sorts nothing.
    d->open = true;
    d->editMode = adEditNone;
    d->currentDeleted = false;
    if (!d->index.isEmpty())
        rs.setIndex(d->index);
    // Set after the sorting, which keeps the cursor on the same row; the record set is to start at
    // the first row in the index's order.
    d->pos = 0;
}

} // namespace

void Recordset::Open(const QString &source, const Connection &connection, int cursorType, int lockType, int options)
{
    // A query the program built runs only when the call names no source and does not ask for a
    // table; anything else is read as text or as a table name.
    if (source.isEmpty() && d->sourceQuery && (options == adCmdUnspecified || options == adCmdText)) {
        OpenRows(*d->sourceQuery, connection, cursorType, lockType);
        return;
    }
    const SchemaPin pin(connection.isNull() ? d->connection : connection);
    prepareText(d.get(), source, connection, cursorType, lockType, options);
    // Values left from an earlier OpenWith would otherwise be bound to this statement.
    d->params.clear();
    Requery();
}

void Recordset::OpenWith(const QString &sql, const QVariantList &params, const Connection &connection,
                         int cursorType, int lockType)
{
    const SchemaPin pin(connection.isNull() ? d->connection : connection);
    // The values are bound at the first run: a query with ? marks cannot run without them.
    prepareText(d.get(), sql, connection, cursorType, lockType, adCmdText);
    d->params = params;
    Requery();
}

void Recordset::OpenRows(const RowQuery &query, const Connection &connection, int cursorType, int lockType)
{
    const SchemaPin pin(connection.isNull() ? d->connection : connection);
    prepareRows(d.get(), query, connection, cursorType, lockType);
    Requery();
}

void Recordset::OpenKeyBlocks(const RowQuery &query, const QString &keyColumn, int blockSize,
                              const Connection &connection, int cursorType, int lockType)
{
    const SchemaPin pin(connection.isNull() ? d->connection : connection);
    prepareRows(d.get(), query, connection, cursorType, lockType);
    // The walk depends on key order, so an order given with the query is dropped.
    d->rowQuery->orderBy.clear();
    d->shape = tableShape(d->connection, d->baseTable);
    const int keyIndex = d->shape->indexOf(keyColumn);
    if (keyIndex < 0)
        throw DbError(DbError::ItemNotFound, "Recordset.Open",
                      "There is no column \"" + keyColumn + "\" in table \"" + d->baseTable + "\".");
    // A size of at least 1 is needed: LIMIT 0 would give an empty first block and end the walk at
    // once, and SQLite takes a negative LIMIT as no limit at all.
    d->blocks = RecordsetData::KeyBlocks{d->shape->names[keyIndex], keyIndex, std::max(1, blockSize)};
    d->sql = selectRows(*d->rowQuery, d->baseTable);
    readNextBlock(d.get());
    // An index set beforehand is applied here, and sorting needs all the rows, so the record set
    // then leaves the walk and reads the whole selection.
    finishOpen(*this, d.get());
}

std::shared_ptr<const KeyRangeRows> Recordset::readKeyRange(const Connection &connection, const QString &table,
                                                            const QString &keyColumn, qint64 first, qint64 last)
{
    // Read packed where the table's layout allows: one text for each row,
    // taken apart only for the rows opened.
    {
        const SchemaPin pin(connection);
        const QString name = findTable(connection, table);
        // An unknown table or column gets no error here; the route through a record set below
        // raises it.
        const auto shape = name.isEmpty() ? nullptr : tableShape(connection, name);
        const int k = shape ? shape->indexOf(keyColumn) : -1;
        if (k >= 0 && !shape->packed.isEmpty()) {
            auto range = std::make_shared<KeyRangeRows>();
            range->table = name;
            range->first = first;
            range->last = last;
            range->shape = shape;
            const QString key = quoteIdent(shape->names[k]);
            bool ok = false;
            try {
                // The key is selected on its own as value 1, so the rows can be filed by key
                // without taking a packed text apart.
                const auto q = connection.prepared("SELECT rowid, " + key + ", " + shape->packed + " FROM " + quoteIdent(name)
                                                       + " WHERE " + key + " BETWEEN ? AND ?",
                                                   {first, last});
                const std::unique_ptr<QSqlQuery, void (*)(QSqlQuery *)> reset(q.get(), [](QSqlQuery *s) { s->finish(); });
                ok = q->exec();
                QByteArray packed;
                // The assignment inside the condition ends the loop at the first row without
                // packed bytes, and ok then says that the range must be read the other way.
                // Whether a text can be decoded is found out in OpenFromRange. Of two rows with
                // the same key the first is kept.
                while (ok && q->next() && (ok = packedBytes(q->value(2), packed)))
                    range->packed.emplace(q->value(1).toLongLong(), std::make_pair(q->value(0).toLongLong(), packed));
                ok = ok && !q->lastError().isValid();
            } catch (const DbError &) {
                ok = false;
            }
            // A range that broke off is dropped whole, since a key missing from it would look like
            // a row that does not exist.
            if (ok)
                return range;
        }
    }
    // Else through a record set of the range, then kept by key.
    Recordset rs;
    rs.OpenRows({table, quoteIdent(keyColumn) + " BETWEEN ? AND ?", {first, last}, QString(), QString()}, connection,
                adOpenForwardOnly, adLockReadOnly);
    auto range = std::make_shared<KeyRangeRows>();
    range->table = rs.d->baseTable;
    range->first = first;
    range->last = last;
    range->shape = rs.d->shape;
    const int k = rs.d->shape->indexOf(keyColumn);
    if (k < 0)
        throw DbError(DbError::ItemNotFound, "Recordset.Open", "There is no column \"" + keyColumn + "\" in table \"" + table + "\".");
    for (RecordsetData::Row &row : rs.d->rows) {
        const qint64 key = rs.d->cell(row, k).toLongLong();
        // Later users see the range as const and could not take a packed row apart, so every value
        // has to be in place before the row is moved into it.
        rs.d->cells(row);
        range->rows.emplace(key, std::move(row));
    }
    return range;
}

bool Recordset::covers(const KeyRangeRows &range, qint64 key)
{
    // Tells whether the range was asked for this key, not whether a row exists: a covered key
    // without a row is known to be absent from the snapshot.
    return key >= range.first && key <= range.last;
}

void Recordset::OpenFromRange(const RowQuery &query, const KeyRangeRows &range, qint64 key, const Connection &connection)
{
    // Nothing is read of the database but an index's columns.
    std::optional<SchemaPin> pin;
    if (!d->index.isEmpty())
        pin.emplace(connection.isNull() ? d->connection : connection);
    // The cursor and lock types set on the record set stay in force. Neither the query's condition
    // nor its connection is compared with the range, so the caller must pass a key and a range
    // that fit the query.
    takeSettings(d.get(), query.text, connection, adOpenUnspecified, adLockUnspecified);
    // Kept so that a later Requery runs the real query against the database and not the snapshot.
    d->rowQuery = query;
    d->rowQuery->table = range.table;
    d->baseTable = range.table;
    d->shape = range.shape;
    d->sql = selectRows(query, range.table);
    d->rows.clear();
    // A key without a row opens an empty record set, as a query that finds nothing would.
    const auto it = range.rows.find(key);
    if (it != range.rows.end()) {
        d->rows.push_back(it->second);
        // The row is a copy, so edits do not reach the shared range, and it gets a bookmark of
        // this record set.
        d->rows.back().bookmark = d->nextBookmark++;
    } else if (const auto p = range.packed.find(key); p != range.packed.end()) {
        RecordsetData::Row row;
        row.rowid = p->second.first;
        // A text the decoder refuses: the row is read again the ordinary way.
        if (unpackRow(p->second.second, d->shape->count(), row.values)
            || readRowById(d.get(), row.rowid, row.values, "Open")) {
            row.bookmark = d->nextBookmark++;
            d->rows.push_back(std::move(row));
        }
    }
    finishOpen(*this, d.get());
}

void Recordset::Requery()
{
    const SchemaPin pin(d->connection);
    // Both routes end in finishOpen. This one knows its columns from the table's layout before it
    // reads, while the text route below has to work them out from the result.
    if (d->rowQuery) {
        // A query the program built over one table: every column, in table order.
        d->shape = tableShape(d->connection, d->baseTable);
        d->rows.clear();
        if (d->blocks) {
            // The walk starts over, so the first block is read again and the cursor goes back to
            // the lowest key.
            d->blocks->started = d->blocks->exhausted = false;
            readNextBlock(d.get());
        } else {
            d->sql = selectRows(*d->rowQuery, d->baseTable);
            readRows(d.get(), rowsTail(*d->rowQuery, d->baseTable), d->rowQuery->params, d->maxRecords);
        }
        finishOpen(*this, d.get());
        return;
    }
    if (d->sql.isEmpty())
        throw DbError(DbError::ObjectClosed, "Recordset.Requery", "The record set was never opened.");
    // With a base table the rowid is selected first, so that each row can be found again for
    // Update, Delete and Resync.
    QString run = d->baseTable.isEmpty() ? d->sql : withRowId(d->sql, d->baseTable);
    QVariantList params = d->params;
    // Tried only when the caller gave no values, because its value would replace theirs.
    if (params.isEmpty())
        bindTrailingKey(run, params);
    std::shared_ptr<QSqlQuery> prepared;
    try {
        prepared = d->connection.prepared(run, params);
    } catch (const DbError &e) {
        d->open = false;
        throw DbError(DbError::ProviderError, "Recordset.Open", e.description());
    }
    QSqlQuery &q = *prepared;
    // Reset the statement however this ends, so it holds no read snapshot.
    const std::unique_ptr<QSqlQuery, void (*)(QSqlQuery *)> reset(&q, [](QSqlQuery *s) { s->finish(); });
    if (!q.exec()) {
        d->open = false;
        throw DbError(DbError::ProviderError, "Recordset.Open", q.lastError().text() + " in \"" + d->sql + "\"");
    }
    const QSqlRecord rec = q.record();
    // Number of columns ahead of the query's own: 1 for the rowid, else 0.
    const int first = d->baseTable.isEmpty() ? 0 : 1;
    // Every column of the table in its order: the table's shared layout.
    std::shared_ptr<const TableShape> tableLayout =
        d->baseTable.isEmpty() ? nullptr : tableShape(d->connection, d->baseTable);
    // A query that gives exactly the table's columns in the table's order can share its layout; a
    // missing, extra or moved column makes a layout of its own necessary.
    bool wholeTable = tableLayout && tableLayout->count() == rec.count() - first;
    for (int i = first; wholeTable && i < rec.count(); ++i)
        wholeTable = rec.fieldName(i) == tableLayout->names[i - first];
    d->rows.clear();
    const int n = rec.count() - first;
    // The rows are read before the layout is settled, because a computed column gets its type from
    // the first row's value.
    while (q.next()) {
        RecordsetData::Row row;
        row.rowid = first ? q.value(0).toLongLong() : 0;
        row.bookmark = d->nextBookmark++;
        row.values.reserve(n);
        for (int i = first; i < rec.count(); ++i)
            row.values << q.value(i);
        d->rows.push_back(std::move(row));
        // Tested after the append, so a MaxRecords of 1 still gives one row.
        if (d->maxRecords > 0 && int(d->rows.size()) >= d->maxRecords)
            break;
    }
    if (wholeTable) {
        d->shape = tableLayout;
    } else {
        // Column kinds: declared types for a table's columns, else what the values hold.
        auto shape = std::make_shared<TableShape>();
        for (int i = first; i < rec.count(); ++i) {
            const QString name = rec.fieldName(i);
            // For "SELECT Id, Price * 2 AS Twice FROM T", Id takes its type from the table. Twice
            // is not a column of T, so it is typed by its value in the first row, adDouble for a
            // REAL, and the record set becomes read-only. Without rows it counts as text.
            const int at = tableLayout ? tableLayout->indexOf(name) : -1;
            if (at >= 0) {
                shape->append(name, tableLayout->types[at], tableLayout->sizes[at]);
            } else {
                // tableLayout is still held, so the columns after this one keep getting their
                // declared types. The next Requery finds no base table and selects no rowid.
                d->baseTable.clear(); // a computed column: the rows cannot be written back
                shape->append(name, d->rows.empty() ? adVarWChar : typeFromValue(d->rows.front().values[i - first]), 0);
            }
        }
        d->shape = shape;
    }
    finishOpen(*this, d.get());
}

void Recordset::Resync()
{
    d->requireCurrent("Resync");
    // Pending changes are given up, not saved.
    d->editMode = adEditNone;
    if (d->baseTable.isEmpty())
        return;
    RecordsetData::Row &row = d->rows[d->pos];
    // Dropped before the reading: with packed still set, cell would go on decoding the old text
    // over the fresh values.
    row.packed.reset();
    if (!readRowById(d.get(), row.rowid, row.values, "Resync")) {
        // The row is gone from its table.
        d->rows.erase(d->rows.begin() + d->pos);
        // As after Delete, the following row now stands at pos and is reached by MoveNext.
        d->currentDeleted = true;
    }
}

void Recordset::Close()
{
    d->requireOpen("Close");
    // Changes still pending are dropped here without a word. Source, connection and settings stay,
    // so the record set can be opened again.
    d->open = false;
    d->rows.clear();
    // Clearing a vector keeps its memory; this asks for it to be given back.
    d->rows.shrink_to_fit();
    d->blocks.reset();
    d->editMode = adEditNone;
    d->pos = -1;
}

bool Recordset::EOF_() const
{
    d->requireOpen("EOF");
    // An empty record set is at both ends at once. This also holds in a walk, because MoveNext
    // reads the next block as soon as it steps off the last row, so an empty block is the end.
    return d->rows.empty() || d->pos >= int(d->rows.size());
}

bool Recordset::BOF() const
{
    d->requireOpen("BOF");
    return d->rows.empty() || d->pos < 0;
}

int Recordset::RecordCount() const
{
    d->requireOpen("RecordCount");
    // A walk knows only its current block, so counting ends it and reads every row. The current
    // row stays current, but blocks are not used again until the next OpenKeyBlocks.
    readWhole(d.get());
    return int(d->rows.size());
}

int Recordset::AbsolutePosition() const
{
    d->requireOpen("AbsolutePosition");
    readWhole(d.get());
    // Counted from 1, and -1 when there is no current row.
    return d->hasCurrent() ? d->pos + 1 : -1;
}

namespace {
// Moving off a row with pending changes saves them first.
void settleBeforeMove(Recordset &rs, RecordsetData &d)
{
    // Callers run this before they touch pos, since Update writes to the row at pos. If Update
    // throws, the move does not happen and the changes stay pending.
    if (d.editMode != adEditNone)
        rs.Update();
}
} // namespace

void Recordset::MoveFirst()
{
    d->requireOpen("MoveFirst");
    settleBeforeMove(*this, *d);
    d->currentDeleted = false;
    // A walk holds no earlier blocks, so it starts over from the database, and rows added or
    // changed since show up.
    if (d->blocks) {
        d->blocks->started = d->blocks->exhausted = false;
        readNextBlock(d.get());
    }
    d->pos = 0;
}

void Recordset::MoveLast()
{
    d->requireOpen("MoveLast");
    settleBeforeMove(*this, *d);
    // Comes after the pending changes are saved: it replaces all the rows, and the row being
    // edited must be written while it is still at pos.
    readWhole(d.get());
    d->currentDeleted = false;
    d->pos = d->rows.empty() ? 0 : int(d->rows.size()) - 1;
}

void Recordset::MoveNext()
{
    d->requireOpen("MoveNext");
    // When the last row was deleted, pos already equals the row count and EOF_ is true; one
    // MoveNext is still allowed, to step off the deleted row.
    if (EOF_() && !d->currentDeleted)
        throw DbError(DbError::NoCurrentRecord, "Recordset.MoveNext", "EOF is True (" + d->what() + ").");
    settleBeforeMove(*this, *d);
    // With rows A, B and C and B deleted at pos 1, pos 1 is C by now. Clearing the flag makes C
    // current, and adding 1 would skip it.
    if (d->currentDeleted)
        d->currentDeleted = false; // the rows behind the deleted one moved up already
    else
        ++d->pos;
    if (d->blocks && d->pos >= int(d->rows.size()))
        readNextBlock(d.get());
}

void Recordset::MovePrevious()
{
    d->requireOpen("MovePrevious");
    // The rows before the current block are not in memory, so the walk has to end before BOF can
    // be judged.
    readWhole(d.get());
    if (BOF())
        throw DbError(DbError::NoCurrentRecord, "Recordset.MovePrevious", "BOF is True (" + d->what() + ").");
    settleBeforeMove(*this, *d);
    d->currentDeleted = false;
    // From the first row this gives -1, which BOF reports. After a deletion it is right too: the
    // row before the deleted one did not move.
    --d->pos;
}

void Recordset::Move(int rows)
{
    d->requireOpen("Move");
    settleBeforeMove(*this, *d);
    readWhole(d.get());
    d->currentDeleted = false;
    // A move too far stops just outside the rows and raises no error: with 5 rows, Move(4) from
    // pos 3 gives 7, held to 5, which is EOF. The lower stop, -1, is BOF.
    d->pos = std::clamp(d->pos + rows, -1, int(d->rows.size()));
}

int Recordset::FieldCount() const
{
    d->requireOpen("Fields");
    return d->columnCount();
}

Field Recordset::Fields(int index) const
{
    d->requireOpen("Fields");
    if (index < 0 || index >= d->columnCount())
        throw DbError(DbError::ItemNotFound, "Recordset.Fields",
                      QString("There is no column %1 in \"%2\".").arg(index).arg(d->what()));
    // The Field shares this state, so it stays usable as an object even when the Recordset itself
    // is gone.
    return Field(d, index);
}

Field Recordset::Fields(const QString &name) const
{
    d->requireOpen("Fields");
    const int i = d->columnIndex(name);
    if (i < 0)
        throw DbError(DbError::ItemNotFound, "Recordset.Fields",
                      "There is no column \"" + name + "\" in \"" + d->what() + "\".");
    return Field(d, i);
}

QVariant Recordset::valueAt(int index) const
{
    return valueRefAt(index);
}

const QVariant &Recordset::valueRefAt(int index) const
{
    // Something for the reference to point at when there is no stored value, as for an unset
    // column of a new row.
    static const QVariant null;
    if (!d->open || index < 0 || index >= d->columnCount()) {
        Fields(index).Value(); // raises the error the Field route raises
        return null;
    }
    // The same order of choices as Field::Value, but without a Field or a copy of the value. The
    // reference lasts until the row or its pending value changes or the rows are replaced.
    d->requireCurrent("Fields");
    if (d->editMode != adEditNone && d->changed[index])
        return d->pending[index];
    if (d->editMode == adEditAdd)
        return null;
    return d->cell(d->rows[d->pos], index);
}

void Recordset::setValueAt(int index, const QVariant &v)
{
    if (!d->open || index < 0 || index >= d->columnCount()) {
        Fields(index).setValue(v); // raises the error the Field route raises
        return;
    }
    setPending(d.get(), index, v);
}

bool Recordset::currentPacked(QByteArrayView &text, const std::vector<PackedSpan> *&spans) const
{
    // Refused while an edit is pending, because the packed text holds the values as read and not
    // the changed ones.
    if (!d->open || d->editMode != adEditNone || !d->hasCurrent())
        return false;
    const RecordsetData::Row &row = d->rows[d->pos];
    // Rows read whole, read back after an Update or already taken apart are not packed; the caller
    // then reads them by value.
    if (!row.packed)
        return false;
    // Both results point into the row itself, so they must be used before the record set moves to
    // another block, changes or closes.
    text = row.packed->text;
    spans = &row.packed->spans;
    return true;
}

const TableShape *Recordset::shapeKey() const
{
    // A bare pointer for comparing layouts, which keeps nothing alive; shape() gives a share in
    // the ownership.
    return d->open ? d->shape.get() : nullptr;
}

std::shared_ptr<const TableShape> Recordset::shape() const
{
    return d->open ? d->shape : nullptr;
}

QHash<int, QVariant> Recordset::pendingChanges() const
{
    return pendingRow().changes();
}

Recordset::PendingRow Recordset::pendingRow() const
{
    PendingRow p;
    if (!d->open || d->editMode == adEditNone)
        return p;
    d->requireCurrent("Fields");
    p.mode = d->editMode;
    // Copies, so the result can be kept and compared after the record set has moved on or closed.
    p.pending = d->pending;
    p.changed = d->changed;
    // Takes the whole row apart, since changes() looks up the original by column. A new row has no
    // original, and changes() does not read one then.
    if (d->editMode != adEditAdd)
        p.original = d->cells(d->rows[d->pos]);
    return p;
}

QHash<int, QVariant> Recordset::PendingRow::changes() const
{
    QHash<int, QVariant> out;
    if (mode == adEditNone)
        return out;
    const bool adding = mode == adEditAdd;
    for (int c = 0; c < changed.size(); ++c) {
        if (!changed[c])
            continue; // reads as the row holds it
        const QVariant &now = pending[c];
        // For a new row a Null says no more than leaving the column out, so only real values are
        // reported.
        if (adding) {
            if (!now.isNull())
                out.insert(c, now);
            continue;
        }
        const QVariant &was = original[c];
        // A null text and an empty text compare equal in Qt, so the null states are compared as
        // well; otherwise a change from Null to "" would be missed.
        if (now != was || now.isNull() != was.isNull())
            out.insert(c, now);
    }
    return out;
}

bool Recordset::HasField(const QString &name) const
{
    return d->open && d->columnIndex(name) >= 0;
}

int Recordset::FieldIndex(const QString &name) const
{
    return d->open ? d->columnIndex(name) : -1;
}

void Recordset::AddNew()
{
    d->requireOpen("AddNew");
    if (d->baseTable.isEmpty() || d->lockType == adLockReadOnly)
        throw DbError(DbError::NotUpdatable, "Recordset.AddNew", "The record set cannot be written (" + d->what() + ").");
    settleBeforeMove(*this, *d);
    // Update appends the new row behind the others, so the whole selection must be in memory, not
    // one block.
    readWhole(d.get());
    // Noted after readWhole, which renumbers the positions, so that CancelUpdate returns to the
    // right row. pos itself stays where it is during the add.
    d->posBeforeAdd = d->pos;
    d->editMode = adEditAdd;
    d->pending = QVector<QVariant>(d->columnCount());
    d->changed = QVector<bool>(d->columnCount(), false);
}

namespace {

// Whether a pending value would store what the row holds already.
bool sameAsStored(const QVariant &pending, const QVariant &stored)
{
    // Compared in the form in which it would be bound, which is what the table would receive.
    const QVariant p = bindable(pending);
    if (p.isNull() || stored.isNull())
        return p.isNull() && stored.isNull();
    // QVariant finds a whole number 1 and a double 1.0 equal. The type test keeps them apart, so
    // changing one into the other is written.
    return p.typeId() == stored.typeId() && p == stored;
}

// Runs a kept statement with its values and resets it.
int runKept(const Connection &c, const QString &sql, const QVariantList &values, const QString &table,
            qint64 *insertedRowId = nullptr)
{
    const auto q = c.prepared(sql, values);
    const std::unique_ptr<QSqlQuery, void (*)(QSqlQuery *)> reset(q.get(), [](QSqlQuery *s) { s->finish(); });
    if (!q->exec())
        throw DbError(DbError::ProviderError, "Recordset.Update", q->lastError().text() + " (table " + table + ")");
    if (insertedRowId)
        *insertedRowId = q->lastInsertId().toLongLong();
    return q->numRowsAffected();
}

} // namespace

namespace {

// Writes the pending row of `d` to its table: only the columns whose value
// changed, the statement of each table and column set prepared once and
// kept. False when nothing differs from the row as read (nothing is
// written and nothing is pending any more); else the rowid written.
std::optional<qint64> writePending(RecordsetData *d)
{
    const TableShape &shape = *d->shape;
    // Only the columns whose value changed are written, so a column that
    // another program wrote meanwhile keeps its value.
    QStringList cols;
    QVariantList values;
    // For a new row every column that was set is written, even a Null; columns not set are left
    // out and get the table's defaults. For an existing row, a value set to what it held before is
    // left out.
    for (int i = 0; i < shape.count(); ++i)
        if (d->changed[i]
            && (d->editMode == adEditAdd || !sameAsStored(d->pending[i], d->cell(d->rows[d->pos], i)))) {
            cols << quoteIdent(shape.names[i]);
            values << bindable(d->pending[i]);
        }
    qint64 rowid = 0;
    const QString table = quoteIdent(d->baseTable);
    if (d->editMode == adEditAdd) {
        QString sql;
        // SQLite accepts no empty column list, so a row without values needs this form.
        if (cols.isEmpty()) {
            sql = "INSERT INTO " + table + " DEFAULT VALUES";
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << "?";
            sql = "INSERT INTO " + table + " (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")";
        }
        runKept(d->connection, sql, values, d->baseTable, &rowid);
        return rowid;
    }
    rowid = d->rows[d->pos].rowid;
    if (cols.isEmpty()) {
        // Nothing differs from the row as read: nothing is written, and
        // the row stays as read.
        d->editMode = adEditNone;
        d->currentDeleted = false;
        return std::nullopt;
    }
    // The rowid goes last to match the marks: columns A and B give "SET A = ?, B = ? WHERE rowid =
    // ?", bound to the two values and then the rowid.
    values << rowid;
    // A rowid names at most one row, so any count but 1 means that the row is gone. The edit stays
    // pending when this throws.
    if (runKept(d->connection, "UPDATE " + table + " SET " + cols.join(" = ?, ") + " = ? WHERE rowid = ?", values,
                d->baseTable)
        != 1)
        throw DbError(DbError::ProviderError, "Recordset.Update",
                      "The row to update is no longer in table " + d->baseTable + ".");
    return rowid;
}

} // namespace

void Recordset::Update()
{
    d->requireOpen("Update");
    if (d->editMode == adEditNone)
        return;
    const SchemaPin pin(d->connection);
    const std::optional<qint64> rowid = writePending(d.get());
    // Nothing differed, and writePending has already ended the edit.
    if (!rowid)
        return;
    // Read the row back so defaults, counters, stored forms and what others
    // wrote meanwhile are seen.
    RecordsetData::Row row;
    row.rowid = *rowid;
    if (!readRowById(d.get(), *rowid, row.values, "Update"))
        throw DbError(DbError::ProviderError, "Recordset.Update", "The written row cannot be read back from " + d->baseTable + ".");
    if (d->editMode == adEditAdd) {
        // The new row goes to the end whatever the order of the others, and becomes the current
        // one.
        row.bookmark = d->nextBookmark++;
        d->rows.push_back(std::move(row));
        d->pos = int(d->rows.size()) - 1;
    } else {
        // The bookmark is carried over, so one taken before the edit still finds the row.
        row.bookmark = d->rows[d->pos].bookmark;
        d->rows[d->pos] = std::move(row);
    }
    // Cleared last: a throw further up leaves the pending changes and the mode as they were.
    d->editMode = adEditNone;
    d->currentDeleted = false;
}

void Recordset::UpdateThenClose()
{
    d->requireOpen("Update");
    // Saves the reading back that Update does, as the row is dropped at once anyway. If the
    // writing fails, the record set stays open with its changes pending.
    if (d->editMode != adEditNone) {
        const SchemaPin pin(d->connection);
        writePending(d.get());
    }
    Close();
}

void Recordset::CancelUpdate()
{
    d->requireOpen("CancelUpdate");
    // Only an add has a position to restore. The row itself needs no undoing, because changes are
    // kept beside it until they are written.
    if (d->editMode == adEditAdd)
        d->pos = d->posBeforeAdd;
    d->editMode = adEditNone;
}

void Recordset::Delete()
{
    d->requireCurrent("Delete");
    if (d->baseTable.isEmpty() || d->lockType == adLockReadOnly)
        throw DbError(DbError::NotUpdatable, "Recordset.Delete", "The record set cannot be written (" + d->what() + ").");
    // The new row is not in the table yet, so deleting it just cancels the add; going on would
    // delete the row that was current before AddNew.
    if (d->editMode == adEditAdd) {
        CancelUpdate();
        return;
    }
    QSqlQuery q(d->connection.database());
    q.prepare("DELETE FROM " + quoteIdent(d->baseTable) + " WHERE rowid = ?");
    q.bindValue(0, d->rows[d->pos].rowid);
    if (!q.exec())
        throw DbError(DbError::ProviderError, "Recordset.Delete", q.lastError().text() + " (table " + d->baseTable + ")");
    // The next row slides into pos, and with currentDeleted set there is no current row until the
    // cursor moves.
    d->rows.erase(d->rows.begin() + d->pos);
    d->editMode = adEditNone;
    d->currentDeleted = true;
}

int Recordset::EditMode() const
{
    return d->editMode;
}

QVariant Recordset::Bookmark() const
{
    d->requireOpen("Bookmark");
    // Must come before the bookmark is read: leaving a walk reads the rows again under new
    // bookmarks, and one taken from the block would no longer be found.
    readWhole(d.get());
    d->requireCurrent("Bookmark");
    return QVariant(d->rows[d->pos].bookmark);
}

void Recordset::setBookmark(const QVariant &bookmark)
{
    d->requireOpen("Bookmark");
    readWhole(d.get());
    bool ok = false;
    // A value that is not a number leaves ok false, so the loop does not run and the error below
    // is raised.
    const qint64 b = bookmark.toLongLong(&ok);
    for (int i = 0; ok && i < int(d->rows.size()); ++i)
        if (d->rows[i].bookmark == b) {
            // Saving here cannot shift row i, because Update replaces a row in place or appends
            // one at the end.
            settleBeforeMove(*this, *d);
            d->currentDeleted = false;
            d->pos = i;
            return;
        }
    throw DbError(DbError::ProviderError, "Recordset.Bookmark", "The bookmark is not valid for \"" + d->what() + "\".");
}

void Recordset::Find(const QString &criteria, int skip, int direction, const QVariant &start)
{
    d->requireOpen("Find");
    readWhole(d.get());
    // Criteria and column are checked before anything pending is saved or the cursor moves.
    const Criterion c = parseCriterion(criteria);
    const int col = d->columnIndex(c.column);
    if (col < 0)
        throw DbError(DbError::ItemNotFound, "Recordset.Find",
                      "There is no column \"" + c.column + "\" in \"" + d->what() + "\".");
    // setBookmark saves pending changes itself, so both branches settle the edit before the
    // search.
    if (start.isValid())
        setBookmark(start);
    else
        settleBeforeMove(*this, *d);
    const int step = direction == adSearchBackward ? -1 : 1;
    // The search begins at the current row itself, and skip 1 begins beside it: from pos 4,
    // backward with skip 1, it starts at 3. After a deletion at 4, the row that followed is at 4
    // already, so forward starts at 4 and backward at 3.
    int i = d->pos + (d->currentDeleted && step < 0 ? -1 : 0) + skip * step;
    d->currentDeleted = false;
    for (; i >= 0 && i < int(d->rows.size()); i += step)
        if (c.matches(d->cell(d->rows[i], col))) {
            d->pos = i;
            return;
        }
    // Without a match the cursor ends at EOF when searching forward and before the first row when
    // searching backward.
    d->pos = step > 0 ? int(d->rows.size()) : -1;
}

void Recordset::setIndex(const QString &name)
{
    // On a closed record set the name is kept for finishOpen to apply. An empty name just ends the
    // use of an index, and the rows stay in the order they have.
    if (!d->open || name.isEmpty()) {
        d->index = name;
        return;
    }
    // Sorting needs every row, and the rows read here are not packed, so the comparison below can
    // index values directly.
    readWhole(d.get());
    if (d->baseTable.isEmpty())
        throw DbError(DbError::ItemNotFound, "Recordset.Index", "\"" + d->what() + "\" is not a table and has no index.");
    const QStringList cols = indexColumns(d->connection, d->baseTable, name);
    QVector<int> at;
    for (const QString &c : cols) {
        const int i = d->columnIndex(c);
        if (i < 0)
            throw DbError(DbError::ItemNotFound, "Recordset.Index", "Index column \"" + c + "\" is not in the record set.");
        at << i;
    }
    // Set only after all the columns were found, so a failed call leaves the earlier index and
    // order in place.
    d->index = name;
    // Bookmarks start at 1, so -1 matches no row and the cursor then goes to the first one.
    const qint64 current = d->hasCurrent() ? d->rows[d->pos].bookmark : -1;
    // Compares the index's columns one after another until two differ. The sort is stable, so rows
    // with equal keys keep the order they had.
    std::stable_sort(d->rows.begin(), d->rows.end(), [&](const RecordsetData::Row &a, const RecordsetData::Row &b) {
        for (int i : at) {
            const int c = compareValues(a.values[i], b.values[i]);
            if (c)
                return c < 0;
        }
        return false;
    });
    d->pos = 0;
    for (int i = 0; i < int(d->rows.size()); ++i)
        if (d->rows[i].bookmark == current)
            d->pos = i;
}

void Recordset::Seek(const QVariantList &keyValues, int option)
{
    d->requireOpen("Seek");
    readWhole(d.get());
    if (d->index.isEmpty())
        throw DbError(DbError::ProviderError, "Recordset.Seek", "No index is set on \"" + d->what() + "\".");
    settleBeforeMove(*this, *d);
    const QStringList cols = indexColumns(d->connection, d->baseTable, d->index);
    // Fewer values than index columns compare just the leading columns: one value on an index over
    // A and B looks at A alone.
    const int n = std::min<int>(cols.size(), keyValues.size());
    // Negative when the row lies before the key in index order, 0 when it matches, positive when
    // it lies behind it.
    auto cmp = [&](const RecordsetData::Row &row) {
        for (int k = 0; k < n; ++k) {
            const int c = compareValues(row.values[d->columnIndex(cols[k])], keyValues[k]);
            if (c)
                return c;
        }
        return 0;
    };
    const int count = int(d->rows.size());
    int found = -1;
    // The After and Before options rely on rows being in index order. With 10, 20, 20, 30 and key
    // 20, FirstEQ gives position 1, LastEQ 2, AfterEQ 1, After 3, BeforeEQ 2 and Before 0.
    switch (option) {
    case adSeekFirstEQ:
        for (int i = 0; i < count && found < 0; ++i)
            if (cmp(d->rows[i]) == 0)
                found = i;
        break;
    case adSeekLastEQ:
        for (int i = count - 1; i >= 0 && found < 0; --i)
            if (cmp(d->rows[i]) == 0)
                found = i;
        break;
    case adSeekAfterEQ:
    case adSeekAfter:
        for (int i = 0; i < count && found < 0; ++i) {
            const int c = cmp(d->rows[i]);
            if (c > 0 || (c == 0 && option == adSeekAfterEQ))
                found = i;
        }
        break;
    case adSeekBeforeEQ:
    case adSeekBefore:
        for (int i = count - 1; i >= 0 && found < 0; --i) {
            const int c = cmp(d->rows[i]);
            if (c < 0 || (c == 0 && option == adSeekBeforeEQ))
                found = i;
        }
        break;
    default:
        throw DbError(DbError::ProviderError, "Recordset.Seek", QString("Unknown seek option %1.").arg(option));
    }
    d->currentDeleted = false;
    // Without a match the cursor stands at EOF, whichever option was used.
    d->pos = found >= 0 ? found : count;
}

} // namespace db
