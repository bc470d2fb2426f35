#pragma once
// A column of a record set's current row read for showing: a row without
// the column, or a value that cannot be read, counts as Null.

#include <QString>
#include <QVariant>

namespace db {
class Recordset;
}

QVariant RowValue(const db::Recordset &row, const QString &column);
// The value as text, "" for Null.
QString RowText(const db::Recordset &row, const QString &column);
