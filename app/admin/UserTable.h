#pragma once
// The rows of USERS held in memory, in the order the database returns them,
// and every change written at once through a bound statement.

#include "Connection.h"

#include <QList>
#include <QString>
#include <optional>

struct UserRow {
    QString userId;
    QString name;
    QString password; // the stored password form
};

class UserTable
{
public:
    // Reads every row of USERS on the connection.
    void load(const db::Connection &connection);
    const QList<UserRow> &rows() const { return m_rows; }
    // The first row whose id equals this one (case counts), or -1.
    int find(const QString &userId) const;

    void add(const UserRow &row);
    // Deletes the first row of that id.
    void remove(const QString &userId);
    void setPassword(const QString &userId, const QString &storedForm);

private:
    db::Connection m_connection;
    QList<UserRow> m_rows;
};

// "NAME<TAB>USERID", the text of a user's entry in the user lists, and the
// id of an entry (its last three characters).
QString UserEntryText(const UserRow &row);
QString UserEntryId(const QString &entryText);

// The stored password form of one user, read afresh; none when there is no
// row of that id.
std::optional<QString> ReadStoredPassword(const db::Connection &connection, const QString &userId);
void StorePassword(const db::Connection &connection, const QString &userId, const QString &storedForm);
