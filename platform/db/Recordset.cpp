#include "Recordset.h"

#include "Catalog.h"
#include "RecordsetCriteria.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace db {

namespace {
const QString kRowId = QStringLiteral("__tv_rowid__");
}

struct RecordsetData {
    struct Row {
        qint64 rowid = 0;
        qint64 bookmark = 0;
        QVector<QVariant> values;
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

    // Open state.
    bool open = false;
    QString sql;               // what was run
    QVariantList params;
    QString baseTable;         // "" when read-only
    QStringList names;
    QHash<QString, int> byName; // lower-case name -> index
    QVector<DataType> types;
    QVector<int> sizes;
    std::vector<Row> rows;
    int pos = -1;
    qint64 nextBookmark = 1;
    bool currentDeleted = false;

    // Pending changes.
    int editMode = adEditNone;
    QVector<QVariant> pending;
    QVector<bool> changed;
    int posBeforeAdd = -1;

    QString what() const { return sql.isEmpty() ? source : sql; }

    void requireOpen(const char *op) const
    {
        if (!open)
            throw DbError(DbError::ObjectClosed, QString("Recordset.") + op,
                          "Operation is not allowed when the record set is closed.");
    }
    bool hasCurrent() const { return pos >= 0 && pos < int(rows.size()) && !currentDeleted; }
    void requireCurrent(const char *op) const
    {
        requireOpen(op);
        if (editMode != adEditAdd && !hasCurrent())
            throw DbError(DbError::NoCurrentRecord, QString("Recordset.") + op,
                          "Either BOF or EOF is True, or the current record has been deleted (" + what() + ").");
    }
    int columnIndex(const QString &name) const { return byName.value(name.toLower(), -1); }
};

namespace {

DataType readDeclaration(const QString &declared, int *size)
{
    const QString t = declared.toUpper();
    static const QRegularExpression sized(R"(\(\s*(\d+)\s*\))");
    const auto m = sized.match(t);
    *size = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (t.contains("BIGINT"))
        return adBigInt;
    if (t.contains("SMALLINT") || t.contains("SHORT"))
        return adSmallInt;
    if (t.contains("TINYINT") || t.contains("BYTE"))
        return adTinyInt;
    if (t.contains("INT") || t.contains("COUNTER") || (t.contains("LONG") && !t.contains("LONGTEXT")))
        return adInteger;
    if (t.contains("BIT") || t.contains("BOOL") || t.contains("YESNO"))
        return adBoolean;
    if (t.contains("CURRENCY") || t.contains("MONEY"))
        return adCurrency;
    if (t.contains("DATE") || t.contains("TIME"))
        return adDate;
    if (t.contains("REAL") || t.contains("DOUB") || t.contains("FLOA") || t.contains("NUMERIC") || t.contains("DECIMAL"))
        return adDouble;
    if (t.contains("SINGLE"))
        return adSingle;
    if (t.contains("BLOB") || t.contains("BINARY"))
        return adLongVarBinary;
    if ((t.contains("CHAR") || t.contains("TEXT")) && *size > 0)
        return adVarWChar;
    return adLongVarWChar;
}

// The kind of a declared type; the same few declarations recur in every
// table, so each is read once.
DataType typeFromDeclaration(const QString &declared, int *size)
{
    static QMutex lock;
    static QHash<QString, QPair<DataType, int>> known;
    QMutexLocker locker(&lock);
    const auto it = known.constFind(declared);
    if (it != known.cend()) {
        *size = it->second;
        return it->first;
    }
    const DataType type = readDeclaration(declared, size);
    known.insert(declared, {type, *size});
    return type;
}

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
    static const QRegularExpression form(
        R"(^\s*SELECT\s+(?!DISTINCT\b)([^()]*?)\s+FROM\s+(\[[^\]]+\]|"[^"]+"|[A-Za-z_][\w$]*)\s*(?:(?:WHERE|ORDER\s+BY|LIMIT)\b(.*)|;)?\s*;?\s*$)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = form.match(sql);
    if (!m.hasMatch())
        return QString();
    static const QRegularExpression groupOrUnion(R"(\b(GROUP\s+BY|UNION|JOIN|HAVING)\b)",
                                                 QRegularExpression::CaseInsensitiveOption);
    if (groupOrUnion.match(m.captured(3)).hasMatch())
        return QString();
    QString t = m.captured(2);
    if (t.startsWith('[') || t.startsWith('"'))
        t = t.mid(1, t.size() - 2);
    return t;
}

QString withRowId(const QString &sql, const QString &table)
{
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
    static const QRegularExpression trailingKey(R"(^(.*\bWHERE\s+[A-Za-z_]\w*\s*=\s*)(-?\d{1,18})(\s*;?\s*)$)",
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::DotMatchesEverythingOption);
    const auto m = trailingKey.match(sql);
    if (!m.hasMatch() || m.captured(1).contains('?') || m.captured(1).contains(':'))
        return;
    params = {m.captured(2).toLongLong()};
    sql = m.captured(1) + '?' + m.captured(3);
}

bool isBareName(const QString &s)
{
    static const QRegularExpression name(R"(^\s*(\[[^\]]+\]|[A-Za-z_][\w$ ]*)\s*$)");
    return name.match(s).hasMatch() && !s.trimmed().startsWith("SELECT ", Qt::CaseInsensitive);
}

} // namespace

// ---------------------------------------------------------------- Field

QString Field::Name() const
{
    return d->names.value(index);
}

QVariant Field::Value() const
{
    d->requireCurrent("Fields");
    if (d->editMode != adEditNone && d->changed[index])
        return d->pending[index];
    if (d->editMode == adEditAdd)
        return QVariant();
    return d->rows[d->pos].values[index];
}

QVariant Field::OriginalValue() const
{
    d->requireCurrent("Fields");
    if (d->editMode == adEditAdd)
        return QVariant();
    return d->rows[d->pos].values[index];
}

void Field::setValue(const QVariant &v)
{
    d->requireCurrent("Fields");
    if (d->baseTable.isEmpty() || d->lockType == adLockReadOnly)
        throw DbError(DbError::NotUpdatable, "Recordset.Fields",
                      "The record set cannot be written (" + d->what() + ").");
    if (d->editMode == adEditNone) {
        d->editMode = adEditInProgress;
        d->pending = QVector<QVariant>(d->names.size());
        d->changed = QVector<bool>(d->names.size(), false);
    }
    d->pending[index] = v;
    d->changed[index] = true;
}

DataType Field::Type() const
{
    return d->types.value(index, adEmpty);
}

int Field::DefinedSize() const
{
    return d->sizes.value(index, 0);
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset() : d(std::make_shared<RecordsetData>()) {}

QString Recordset::Source() const { return d->source; }
void Recordset::setSource(const QString &source) { d->source = source; }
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
QVariant Recordset::Property(const QString &name) const { return d->properties.value(name.toLower()); }
void Recordset::setProperty(const QString &name, const QVariant &value) { d->properties.insert(name.toLower(), value); }
int Recordset::State() const { return d->open ? adStateOpen : adStateClosed; }
QString Recordset::BaseTable() const { return d->baseTable; }
QString Recordset::Index() const { return d->index; }

namespace {

// Takes Open's settings and works out the query to run (everything of an
// open but running it).
void prepareOpen(RecordsetData *d, const QString &source, const Connection &connection, int cursorType,
                 int lockType, int options)
{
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
    const bool tableDirect = options == adCmdTableDirect || options == adCmdTable || isBareName(d->source);
    QString table;
    if (tableDirect) {
        QString name = d->source.trimmed();
        if (name.startsWith('['))
            name = name.mid(1, name.size() - 2);
        table = findTable(d->connection, name);
        if (table.isEmpty())
            throw DbError(DbError::ProviderError, "Recordset.Open", "The table \"" + name + "\" does not exist.");
        d->sql = "SELECT * FROM " + quoteIdent(table);
    } else {
        d->sql = d->source;
        table = findTable(d->connection, singleTableOf(d->source));
    }
    d->baseTable = table;
}

} // namespace

void Recordset::Open(const QString &source, const Connection &connection, int cursorType, int lockType, int options)
{
    prepareOpen(d.get(), source, connection, cursorType, lockType, options);
    d->params.clear();
    Requery();
}

void Recordset::OpenWith(const QString &sql, const QVariantList &params, const Connection &connection,
                         int cursorType, int lockType)
{
    // The values are bound at the first run: a query with ? marks cannot run without them.
    prepareOpen(d.get(), sql, connection, cursorType, lockType, adCmdText);
    d->params = params;
    Requery();
}

void Recordset::Requery()
{
    if (d->sql.isEmpty())
        throw DbError(DbError::ObjectClosed, "Recordset.Requery", "The record set was never opened.");
    QString run = d->baseTable.isEmpty() ? d->sql : withRowId(d->sql, d->baseTable);
    QVariantList params = d->params;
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
    const int first = d->baseTable.isEmpty() ? 0 : 1;
    d->names.clear();
    d->byName.clear();
    for (int i = first; i < rec.count(); ++i) {
        d->byName.insert(rec.fieldName(i).toLower(), d->names.size());
        d->names << rec.fieldName(i);
    }
    d->rows.clear();
    while (q.next()) {
        RecordsetData::Row row;
        row.rowid = first ? q.value(0).toLongLong() : 0;
        row.bookmark = d->nextBookmark++;
        row.values.reserve(d->names.size());
        for (int i = first; i < rec.count(); ++i)
            row.values << q.value(i);
        d->rows.push_back(std::move(row));
        if (d->maxRecords > 0 && int(d->rows.size()) >= d->maxRecords)
            break;
    }
    // Column kinds: declared types for a table's columns, else what the values hold.
    d->types = QVector<DataType>(d->names.size(), adVarWChar);
    d->sizes = QVector<int>(d->names.size(), 0);
    QHash<QString, ColumnInfo> declared;
    if (!d->baseTable.isEmpty())
        for (const ColumnInfo &c : columns(d->connection, d->baseTable))
            declared.insert(c.name.toLower(), c);
    for (int i = 0; i < d->names.size(); ++i) {
        const auto it = declared.constFind(d->names[i].toLower());
        if (it != declared.cend()) {
            d->types[i] = typeFromDeclaration(it->declaredType, &d->sizes[i]);
        } else {
            if (!d->baseTable.isEmpty())
                d->baseTable.clear(); // a computed column: the rows cannot be written back
            if (!d->rows.empty())
                d->types[i] = typeFromValue(d->rows.front().values[i]);
        }
    }
    d->open = true;
    d->editMode = adEditNone;
    d->currentDeleted = false;
    if (!d->index.isEmpty())
        setIndex(d->index);
    d->pos = 0;
}

void Recordset::Resync()
{
    d->requireCurrent("Resync");
    d->editMode = adEditNone;
    if (d->baseTable.isEmpty())
        return;
    QStringList names;
    for (const QString &n : d->names)
        names << quoteIdent(n);
    RecordsetData::Row &row = d->rows[d->pos];
    const auto q = d->connection.prepared("SELECT " + names.join(", ") + " FROM " + quoteIdent(d->baseTable)
                                              + " WHERE rowid = ?",
                                          {row.rowid});
    const std::unique_ptr<QSqlQuery, void (*)(QSqlQuery *)> reset(q.get(), [](QSqlQuery *s) { s->finish(); });
    if (!q->exec())
        throw DbError(DbError::ProviderError, "Recordset.Resync", q->lastError().text() + " (table " + d->baseTable + ")");
    if (!q->next()) {
        // The row is gone from its table.
        d->rows.erase(d->rows.begin() + d->pos);
        d->currentDeleted = true;
        return;
    }
    for (int i = 0; i < d->names.size(); ++i)
        row.values[i] = q->value(i);
}

void Recordset::Close()
{
    d->requireOpen("Close");
    d->open = false;
    d->rows.clear();
    d->editMode = adEditNone;
    d->pos = -1;
}

bool Recordset::EOF_() const
{
    d->requireOpen("EOF");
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
    return int(d->rows.size());
}

int Recordset::AbsolutePosition() const
{
    d->requireOpen("AbsolutePosition");
    return d->hasCurrent() ? d->pos + 1 : -1;
}

namespace {
// Moving off a row with pending changes saves them first.
void settleBeforeMove(Recordset &rs, RecordsetData &d)
{
    if (d.editMode != adEditNone)
        rs.Update();
}
} // namespace

void Recordset::MoveFirst()
{
    d->requireOpen("MoveFirst");
    settleBeforeMove(*this, *d);
    d->currentDeleted = false;
    d->pos = 0;
}

void Recordset::MoveLast()
{
    d->requireOpen("MoveLast");
    settleBeforeMove(*this, *d);
    d->currentDeleted = false;
    d->pos = d->rows.empty() ? 0 : int(d->rows.size()) - 1;
}

void Recordset::MoveNext()
{
    d->requireOpen("MoveNext");
    if (EOF_() && !d->currentDeleted)
        throw DbError(DbError::NoCurrentRecord, "Recordset.MoveNext", "EOF is True (" + d->what() + ").");
    settleBeforeMove(*this, *d);
    if (d->currentDeleted)
        d->currentDeleted = false; // the rows behind the deleted one moved up already
    else
        ++d->pos;
}

void Recordset::MovePrevious()
{
    d->requireOpen("MovePrevious");
    if (BOF())
        throw DbError(DbError::NoCurrentRecord, "Recordset.MovePrevious", "BOF is True (" + d->what() + ").");
    settleBeforeMove(*this, *d);
    d->currentDeleted = false;
    --d->pos;
}

void Recordset::Move(int rows)
{
    d->requireOpen("Move");
    settleBeforeMove(*this, *d);
    d->currentDeleted = false;
    d->pos = std::clamp(d->pos + rows, -1, int(d->rows.size()));
}

int Recordset::FieldCount() const
{
    d->requireOpen("Fields");
    return d->names.size();
}

Field Recordset::Fields(int index) const
{
    d->requireOpen("Fields");
    if (index < 0 || index >= d->names.size())
        throw DbError(DbError::ItemNotFound, "Recordset.Fields",
                      QString("There is no column %1 in \"%2\".").arg(index).arg(d->what()));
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
    d->posBeforeAdd = d->pos;
    d->editMode = adEditAdd;
    d->pending = QVector<QVariant>(d->names.size());
    d->changed = QVector<bool>(d->names.size(), false);
}

void Recordset::Update()
{
    d->requireOpen("Update");
    if (d->editMode == adEditNone)
        return;
    QSqlDatabase db = d->connection.database();
    QStringList cols;
    QVariantList values;
    for (int i = 0; i < d->names.size(); ++i)
        if (d->changed[i]) {
            cols << quoteIdent(d->names[i]);
            values << bindable(d->pending[i]);
        }
    QSqlQuery q(db);
    qint64 rowid = 0;
    const QString table = quoteIdent(d->baseTable);
    if (d->editMode == adEditAdd) {
        QString sql;
        if (cols.isEmpty()) {
            sql = "INSERT INTO " + table + " DEFAULT VALUES";
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << "?";
            sql = "INSERT INTO " + table + " (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")";
        }
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            throw DbError(DbError::ProviderError, "Recordset.Update", q.lastError().text() + " (table " + d->baseTable + ")");
        rowid = q.lastInsertId().toLongLong();
    } else {
        rowid = d->rows[d->pos].rowid;
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString &c : cols)
                sets << c + " = ?";
            q.prepare("UPDATE " + table + " SET " + sets.join(", ") + " WHERE rowid = ?");
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            q.bindValue(values.size(), rowid);
            if (!q.exec())
                throw DbError(DbError::ProviderError, "Recordset.Update", q.lastError().text() + " (table " + d->baseTable + ")");
            if (q.numRowsAffected() != 1)
                throw DbError(DbError::ProviderError, "Recordset.Update",
                              "The row to update is no longer in table " + d->baseTable + ".");
        }
    }
    // Read the row back so defaults, counters and stored forms are seen.
    QStringList names;
    for (const QString &n : d->names)
        names << quoteIdent(n);
    QSqlQuery back(db);
    back.prepare("SELECT " + names.join(", ") + " FROM " + table + " WHERE rowid = ?");
    back.bindValue(0, rowid);
    if (!back.exec() || !back.next())
        throw DbError(DbError::ProviderError, "Recordset.Update", "The written row cannot be read back from " + d->baseTable + ".");
    RecordsetData::Row row;
    row.rowid = rowid;
    for (int i = 0; i < d->names.size(); ++i)
        row.values << back.value(i);
    if (d->editMode == adEditAdd) {
        row.bookmark = d->nextBookmark++;
        d->rows.push_back(std::move(row));
        d->pos = int(d->rows.size()) - 1;
    } else {
        row.bookmark = d->rows[d->pos].bookmark;
        d->rows[d->pos] = std::move(row);
    }
    d->editMode = adEditNone;
    d->currentDeleted = false;
}

void Recordset::CancelUpdate()
{
    d->requireOpen("CancelUpdate");
    if (d->editMode == adEditAdd)
        d->pos = d->posBeforeAdd;
    d->editMode = adEditNone;
}

void Recordset::Delete()
{
    d->requireCurrent("Delete");
    if (d->baseTable.isEmpty() || d->lockType == adLockReadOnly)
        throw DbError(DbError::NotUpdatable, "Recordset.Delete", "The record set cannot be written (" + d->what() + ").");
    if (d->editMode == adEditAdd) {
        CancelUpdate();
        return;
    }
    QSqlQuery q(d->connection.database());
    q.prepare("DELETE FROM " + quoteIdent(d->baseTable) + " WHERE rowid = ?");
    q.bindValue(0, d->rows[d->pos].rowid);
    if (!q.exec())
        throw DbError(DbError::ProviderError, "Recordset.Delete", q.lastError().text() + " (table " + d->baseTable + ")");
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
    d->requireCurrent("Bookmark");
    return QVariant(d->rows[d->pos].bookmark);
}

void Recordset::setBookmark(const QVariant &bookmark)
{
    d->requireOpen("Bookmark");
    bool ok = false;
    const qint64 b = bookmark.toLongLong(&ok);
    for (int i = 0; ok && i < int(d->rows.size()); ++i)
        if (d->rows[i].bookmark == b) {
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
    const Criterion c = parseCriterion(criteria);
    const int col = d->columnIndex(c.column);
    if (col < 0)
        throw DbError(DbError::ItemNotFound, "Recordset.Find",
                      "There is no column \"" + c.column + "\" in \"" + d->what() + "\".");
    if (start.isValid())
        setBookmark(start);
    else
        settleBeforeMove(*this, *d);
    const int step = direction == adSearchBackward ? -1 : 1;
    int i = d->pos + (d->currentDeleted && step < 0 ? -1 : 0) + skip * step;
    d->currentDeleted = false;
    for (; i >= 0 && i < int(d->rows.size()); i += step)
        if (c.matches(d->rows[i].values[col])) {
            d->pos = i;
            return;
        }
    d->pos = step > 0 ? int(d->rows.size()) : -1;
}

void Recordset::setIndex(const QString &name)
{
    if (!d->open || name.isEmpty()) {
        d->index = name;
        return;
    }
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
    d->index = name;
    const qint64 current = d->hasCurrent() ? d->rows[d->pos].bookmark : -1;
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
    if (d->index.isEmpty())
        throw DbError(DbError::ProviderError, "Recordset.Seek", "No index is set on \"" + d->what() + "\".");
    settleBeforeMove(*this, *d);
    const QStringList cols = indexColumns(d->connection, d->baseTable, d->index);
    const int n = std::min<int>(cols.size(), keyValues.size());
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
    d->pos = found >= 0 ? found : count;
}

} // namespace db
