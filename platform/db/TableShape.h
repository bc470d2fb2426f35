#pragma once
// The column layout of a table or query: names in their order, kinds and
// declared sizes, and a lookup by name in any case. A table's layout is
// read once per schema version and shared by every record set on the
// connection (tableShape in Catalog.h).

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {

// Column kinds, with the classic numeric codes.
enum DataType {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6, adDate = 7,
    adBoolean = 11, adTinyInt = 16, adBigInt = 20, adLongVarBinary = 205, adVarWChar = 202, adLongVarWChar = 203
};

struct ColumnInfo;

struct TableShape {
    QStringList names;
    QVector<DataType> types;
    QVector<int> sizes; // declared text length, 0 when none
    // Of a table's layout: the select-list expression that reads a row's
    // columns as one packed value (PackedRows.h); empty for a query's.
    QString packed;

    // The position of a column, in any case; -1 when there is none.
    int indexOf(const QString &name) const
    {
        const auto exact = m_byName.constFind(name);
        if (exact != m_byName.cend())
            return *exact;
        return m_byName.value(name.toLower(), -1);
    }
    int count() const { return names.size(); }
    // Every column, quoted and separated by commas, for a SELECT.
    const QString &selectList() const { return m_selectList; }
    // Adds a column at the end.
    void append(const QString &name, DataType type, int size);
    // The text of a packed read of this table: "SELECT [rowid, ]<packed>"
    // and `tail` (everything from FROM on). Kept by tail, so the same text
    // comes back as the same shared string: the statement cache then finds
    // it without hashing or comparing several kilobytes at every read.
    QString packedStatement(bool withRowId, const QString &tail) const;

private:
    mutable QMutex m_statementsLock; // a layout is shared by the connection's record sets
    mutable QHash<QString, QString> m_statements[2];
    QHash<QString, int> m_byName; // the stored spelling and the lower-case one
    QString m_selectList;
};

// The kind and declared text length of a declared column type.
DataType typeFromDeclaration(const QString &declared, int *size);

} // namespace db
