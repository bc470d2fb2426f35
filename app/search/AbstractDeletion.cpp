/*
 * Deletes chosen abstracts or all of them by running the same DELETE on every name from
 * AbstractTableNames. The commit stands after the loop, so an exception from any table skips it.
 */
#include "AbstractDeletion.h"

#include "ProgramState.h"

QStringList AbstractTableNames()
{
    // The first table has no number: a count of 3 gives Abstracts, Abstracts_2 and Abstracts_3.
    QStringList tables{QStringLiteral("Abstracts")};
    for (int j = 2; j <= AbstractTableCount; ++j)
        tables << QStringLiteral("Abstracts_%1").arg(j);
    return tables;
}

void DeleteAbstractRows(const db::Connection &connection, const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    QVariantList params;
    QStringList marks;
    // Three ids give "?,?,?", and the same params list serves every table.
    for (qint64 id : ids) {
        params << id;
        marks << QStringLiteral("?");
    }
    db::Transaction transaction(connection);
    for (const QString &table : AbstractTableNames())
        db::Connection(connection).Execute(
            QStringLiteral("DELETE FROM \"%1\" WHERE AbsRefID IN (%2)").arg(table, marks.join(QLatin1Char(','))), params);
    transaction.commit();
}

void DeleteAllAbstractRows(const db::Connection &connection)
{
    db::Transaction transaction(connection);
    for (const QString &table : AbstractTableNames())
        db::Connection(connection).Execute(QStringLiteral("DELETE FROM \"%1\"").arg(table));
    transaction.commit();
}
