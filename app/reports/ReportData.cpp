/*
 * Copies a whole query result into memory, so that a layout can go back and forth over the rows
 * after the query is gone. Values are then found by row number and column name.
 */
#include "ReportData.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace report {

int ReportRows::column(const QString &name) const
{
    // With two columns of the same name the first one wins.
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant ReportRows::value(int row, const QString &name) const
{
    const int c = column(name);
    // A row outside the range gives Null too, which lets a report footer ask for row -1 when there
    // are no rows.
    if (c < 0 || row < 0 || row >= rows.size())
        return QVariant();
    return rows[row].value(c);
}

ReportRows ReadReportRows(const db::Connection &connection, const QString &sql, const QVariantList &params)
{
    QSqlQuery query(connection.database());
    // The rows are read once from first to last, so the driver need not keep earlier ones.
    query.setForwardOnly(true);
    const auto fail = [&](const QSqlError &e) {
        return db::DbError(db::DbError::ProviderError, QStringLiteral("ReadReportRows"),
                           e.text() + QStringLiteral(" in: ") + sql);
    };
    if (!query.prepare(sql))
        throw fail(query.lastError());
    for (const QVariant &p : params)
        query.addBindValue(db::bindable(p));
    if (!query.exec())
        throw fail(query.lastError());

    ReportRows result;
    const QSqlRecord record = query.record();
    for (int c = 0; c < record.count(); ++c)
        result.columns << record.fieldName(c);
    while (query.next()) {
        QVariantList row;
        row.reserve(result.columns.size());
        for (int c = 0; c < result.columns.size(); ++c)
            row << query.value(c);
        result.rows << row;
    }
    return result;
}

} // namespace report
