#pragma once
// The 18 columns of the find window's result list: headers, widths and how
// each stored value is shown.

#include <QStringList>
#include <QVector>

namespace db {
class Recordset;
}

// The headers (fetched by number at every query; column 4 is PIDLabel).
QStringList FindListHeaders();
// Each column's width as a fraction of the list's width.
QVector<double> FindListWidths();
// The columns FindListRow reads (the identifier column as PIDColumn says),
// so the list's query need not hold every column of every abstract found.
QStringList FindListColumns();
// The shown texts of the record set's current row. A value that cannot be
// read counts as empty for its column's rule.
QStringList FindListRow(const db::Recordset &row);
