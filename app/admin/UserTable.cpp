/*
 * Loads USERS into a list and keeps list and table in step as users are added, removed or given a
 * new password. load must come first, since it supplies the connection the changes run on. The
 * free functions build and split entry texts, or read and store one password in the database
 * without touching a loaded UserTable.
 */
#include "UserTable.h"

#include <QSqlError>

void UserTable::load(const db::Connection &connection)
{
    m_connection = connection;
    // The old rows go before the query runs, so a failed load leaves the list empty.
    m_rows.clear();
    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT USERID, NAME, PASSWORD FROM USERS")))
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("USERS"), query.lastError().text());
    // Columns fill UserRow by position, so the SELECT must name them in the order of its fields.
    while (query.next())
        m_rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
}

int UserTable::find(const QString &userId) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].userId == userId)
            return i;
    return -1;
}

void UserTable::add(const UserRow &row)
{
    // The database changes first, so an exception from Execute leaves m_rows as it was; remove and
    // setPassword keep the same order.
    m_connection.Execute(QStringLiteral("INSERT INTO USERS (USERID, NAME, PASSWORD) VALUES (?, ?, ?)"),
                         {row.userId, row.name, row.password});
    m_rows.append(row);
}

void UserTable::remove(const QString &userId)
{
    const int at = find(userId);
    if (at < 0)
        return;
    m_connection.Execute(QStringLiteral("DELETE FROM USERS WHERE USERID = ?"), {userId});
    m_rows.removeAt(at);
}

void UserTable::setPassword(const QString &userId, const QString &storedForm)
{
    const int at = find(userId);
    if (at < 0)
        return;
    m_connection.Execute(QStringLiteral("UPDATE USERS SET PASSWORD = ? WHERE USERID = ?"), {storedForm, userId});
    m_rows[at].password = storedForm;
}

QString UserEntryText(const UserRow &row)
{
    return row.name + QLatin1Char('\t') + row.userId;
}

QString UserEntryId(const QString &entryText)
{
    // This relies on ids of three characters: ANN, a tab and ABC gives ABC, while a two-character
    // id would bring the tab along.
    return entryText.right(3);
}

std::optional<QString> ReadStoredPassword(const db::Connection &connection, const QString &userId)
{
    const auto query = connection.prepared(QStringLiteral("SELECT PASSWORD FROM USERS WHERE USERID = ?"), {userId});
    if (!query->exec())
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("USERS"), query->lastError().text());
    // A row with a NULL password gives an empty string, which callers can tell from the empty
    // optional of a missing user.
    std::optional<QString> stored;
    if (query->next())
        stored = query->value(0).toString();
    query->finish();
    return stored;
}

void StorePassword(const db::Connection &connection, const QString &userId, const QString &storedForm)
{
    db::Connection(connection).Execute(QStringLiteral("UPDATE USERS SET PASSWORD = ? WHERE USERID = ?"),
                                       {storedForm, userId});
}
