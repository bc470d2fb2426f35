#pragma once
// Rows of one table read and written by a key column, for a caller that
// compares new values with the stored ones and writes only those that
// differ (a NAACCR record stored into an abstract's rows). A row is read
// as its packed text (PackedRows.h) and only the values the caller asks
// for are taken apart; the statements are made once for the table's
// layout and kept with it. Values reach SQL only as bound parameters.

#include "Connection.h"
#include "PackedRows.h"
#include "TableShape.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace db {

// One row as read: its rowid, its packed bytes and where each value stands.
struct PackedRow {
    qint64 rowid = 0;
    QByteArray bytes;
    std::vector<PackedSpan> spans; // by column

    // Column `column`'s value as a record set opened on the row reads it;
    // false when the row's bytes do not give it.
    bool value(int column, QVariant &out) const;
    // Whether column `column` holds `text` in the sense of Recordset's
    // Update, which writes a text it was given unless the column holds
    // that same text: a Null or a value that is not text never does.
    // Nullopt when the row's bytes do not say.
    std::optional<bool> holdsText(int column, QStringView text) const;
    // The same for a value taken apart already.
    static bool holdsText(const QVariant &stored, QStringView text);
};

class KeyedTable
{
public:
    // Table `table` (any case) of `connection` as its layout stands now,
    // its rows selected by `keyColumn`; DbError when there is no such table.
    KeyedTable(const Connection &connection, const QString &table, const QString &keyColumn);

    const std::shared_ptr<const TableShape> &shape() const { return m_shape; }
    // Whether the table's layout on `connection` is still the one this was
    // made for (a layout is read for one connection and schema version).
    bool isCurrent(const Connection &connection) const;

    enum Read { Found, Missing, Unreadable };
    // The first row whose key is `key`, the one a record set opened on
    // "key = ?" stands on. Unreadable: the row cannot be read packed (a
    // BLOB, a layout that cannot be packed), nothing is in `row`.
    Read read(const Connection &connection, qint64 key, PackedRow &row) const;

    // Writes `values` into the columns at positions `columns` of the row
    // `rowid`, as Recordset's Update writes them (its errors included).
    void update(const Connection &connection, qint64 rowid, const std::vector<int> &columns,
                const QVariantList &values) const;

private:
    QString m_table; // the stored spelling
    std::shared_ptr<const TableShape> m_shape;
    QString m_read;
    mutable std::map<std::vector<int>, QString> m_updates; // by column set
};

} // namespace db
