#include "KeyedRows.h"

#include "Catalog.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace db {

namespace {
// Resets a kept statement however its use ends, so it holds no read snapshot.
using Reset = std::unique_ptr<QSqlQuery, void (*)(QSqlQuery *)>;
Reset resetting(QSqlQuery *q)
{
    return Reset(q, [](QSqlQuery *s) { s->finish(); });
}
} // namespace

bool PackedRow::value(int column, QVariant &out) const
{
    if (column < 0 || size_t(column) >= spans.size())
        return false;
    return unpackValue(bytes, spans[size_t(column)], out);
}

std::optional<bool> PackedRow::holdsText(int column, QStringView wanted) const
{
    if (column < 0 || size_t(column) >= spans.size())
        return std::nullopt;
    const PackedSpan &span = spans[size_t(column)];
    switch (span.kind) {
    case PackedSpan::Null:
        return false;
    case PackedSpan::Text:
        return wanted == QLatin1String(bytes.constData() + span.from, span.length);
    default: {
        QVariant stored;
        if (!unpackValue(bytes, span, stored))
            return std::nullopt;
        return holdsText(stored, wanted);
    }
    }
}

bool PackedRow::holdsText(const QVariant &stored, QStringView wanted)
{
    return stored.typeId() == QMetaType::QString && !stored.isNull()
           && QStringView(*static_cast<const QString *>(stored.constData())) == wanted;
}

KeyedTable::KeyedTable(const Connection &connection, const QString &table, const QString &keyColumn)
    : m_table(findTable(connection, table)), m_shape(tableShape(connection, table))
{
    const int key = m_shape->indexOf(keyColumn);
    if (key < 0)
        throw DbError(DbError::ItemNotFound, "Recordset.Open",
                      "There is no column \"" + keyColumn + "\" in table \"" + m_table + "\".");
    // The packed row comes as its UTF-8 bytes (PackedRows.h).
    if (!m_shape->packed.isEmpty())
        m_read = "SELECT rowid, " + m_shape->packed + " AS packed_row FROM " + quoteIdent(m_table) + " WHERE "
                 + quoteIdent(m_shape->names[key]) + " = ?";
}

bool KeyedTable::isCurrent(const Connection &connection) const
{
    return tableShape(connection, m_table) == m_shape;
}

KeyedTable::Read KeyedTable::read(const Connection &connection, qint64 key, PackedRow &row) const
{
    if (m_read.isEmpty())
        return Unreadable;
    std::shared_ptr<QSqlQuery> q;
    try {
        q = connection.prepared(m_read, {key});
    } catch (const DbError &) {
        return Unreadable;
    }
    const Reset reset = resetting(q.get());
    if (!q->exec())
        return Unreadable; // SQLite refuses to pack a BLOB
    if (!q->next())
        return q->lastError().isValid() ? Unreadable : Missing;
    row.rowid = q->value(0).toLongLong();
    const QVariant packed = q->value(1);
    if (packed.typeId() != QMetaType::QByteArray)
        return Unreadable;
    // Bytes that are not UTF-8 (a database kept in UTF-16, text that is not
    // valid UTF-8) are left to the ordinary way, which reads them as SQLite
    // translates them.
    row.bytes = *static_cast<const QByteArray *>(packed.constData());
    if (!isSameUtf8(row.bytes))
        return Unreadable;
    return scanRow(row.bytes, m_shape->count(), row.spans) ? Found : Unreadable;
}

void KeyedTable::update(const Connection &connection, qint64 rowid, const std::vector<int> &columns,
                        const QVariantList &values) const
{
    auto kept = m_updates.find(columns);
    if (kept == m_updates.end()) {
        if (m_updates.size() >= 64) // the column sets of a run are few; keep the texts bounded
            m_updates.clear();
        QStringList names;
        for (int c : columns)
            names << quoteIdent(m_shape->names.at(c));
        // The text Recordset's Update writes, so both share one kept statement.
        kept = m_updates.emplace(columns, "UPDATE " + quoteIdent(m_table) + " SET " + names.join(" = ?, ") + " = ? WHERE rowid = ?")
                   .first;
    }
    QVariantList bound = values;
    bound << rowid;
    const auto q = connection.prepared(kept->second, bound);
    const Reset reset = resetting(q.get());
    if (!q->exec())
        throw DbError(DbError::ProviderError, "Recordset.Update", q->lastError().text() + " (table " + m_table + ")");
    if (q->numRowsAffected() != 1)
        throw DbError(DbError::ProviderError, "Recordset.Update", "The row to update is no longer in table " + m_table + ".");
}

} // namespace db
