#pragma once
// The rows a report shows: named columns and the rows in the order the
// report takes them (groups are runs of equal keys in that order).

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace report {

struct ReportRows {
    QStringList columns;
    QVector<QVariantList> rows;

    // The column's index (any case), -1 when there is none.
    int column(const QString &name) const;
    // The value of a row's column; Null for a column the rows lack.
    QVariant value(int row, const QString &name) const;
};

// The rows of a query, its ? marks bound to `params`. Throws db::DbError.
ReportRows ReadReportRows(const db::Connection &connection, const QString &sql, const QVariantList &params = {});

} // namespace report
