/*
 * Reads and replaces the administrator password value in the ADMINPASS row with the lowest rowid,
 * throwing DbError when the read fails.
 */
#include "AdminPassTable.h"

#include <QSqlError>
#include <QSqlQuery>

std::optional<QString> ReadAdminPassword(const db::Connection &connection)
{
    const auto query = connection.prepared(QStringLiteral("SELECT ADMINPASS FROM ADMINPASS ORDER BY rowid LIMIT 1"));
    if (!query->exec())
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("ADMINPASS"), query->lastError().text());
    std::optional<QString> stored;
    if (query->next() && !query->value(0).isNull())
        stored = query->value(0).toString();
    query->finish();
    return stored;
}

void StoreAdminPassword(const db::Connection &connection, const QString &storedForm)
{
    db::Connection c(connection);
    db::Transaction transaction(c);
    // On an empty table MIN(rowid) is Null and matches no row, so the update changes 0 rows and
    // the insert adds the first one.
    if (c.Execute(QStringLiteral("UPDATE ADMINPASS SET ADMINPASS = ? "
                                 "WHERE rowid = (SELECT MIN(rowid) FROM ADMINPASS)"),
                  {storedForm}) == 0)
        c.Execute(QStringLiteral("INSERT INTO ADMINPASS (ADMINPASS) VALUES (?)"), {storedForm});
    transaction.commit();
}
