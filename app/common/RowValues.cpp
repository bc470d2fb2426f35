/*
 * Reads a column so that a missing one and a read that throws a std::exception both come out as a
 * null QVariant, which RowText turns into empty text.
 */
#include "RowValues.h"

#include "Recordset.h"

#include <exception>

QVariant RowValue(const db::Recordset &row, const QString &column)
{
    try {
        return row.HasField(column) ? row.value(column) : QVariant();
    } catch (const std::exception &) {
        return QVariant();
    }
}

QString RowText(const db::Recordset &row, const QString &column)
{
    const QVariant value = RowValue(row, column);
    return value.isNull() ? QString() : value.toString();
}
