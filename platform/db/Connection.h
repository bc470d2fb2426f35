#pragma once
// A connection to one SQLite database file. Text comparison ignores case in
// the schema (COLLATE NOCASE); yes/no values are -1 and 0; QDate and
// QDateTime values are written as ISO text; bool true is written as -1.
// The file is opened in WAL mode with a busy timeout, so two processes can
// share it. A Connection is a shared handle: copies refer to one connection.

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

namespace db {

struct ConnectionData;

class Connection
{
public:
    Connection(); // null: no connection object
    static Connection create(); // a new, closed connection

    bool isNull() const { return !d; }
    // Opens "Data Source=<path>;..." or a plain path. An empty text reopens
    // with the connection string the connection already carries.
    // A file that does not exist is not created (DbError); use createDatabase.
    void Open(const QString &connectionString = QString());
    void Close();
    int State() const; // 0 closed, 1 open
    bool isOpen() const { return State() == 1; }
    QString ConnectionString() const;
    void setConnectionString(const QString &s);
    QString filePath() const;

    // Runs one statement with bound values; returns the rows affected.
    int Execute(const QString &sql, const QVariantList &params = {});
    // The first column of the first row of a query, or Null.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // Nested transactions: the outer one is a transaction, inner ones are
    // savepoints. Returns the new nesting level (1 for the outer one).
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int transactionLevel() const;

    QSqlDatabase database() const; // for the record-set layer and the catalogue
    // The database's schema version: it changes with every change of a
    // table, so what is read of the schema is kept for one version.
    qint64 schemaVersion() const;
    // Scratch space of the catalogue routines, emptied whenever the
    // connection is opened or closed.
    std::shared_ptr<void> &catalogCache() const;
    // The statement of this text, prepared once and kept, with these values
    // bound. The caller runs it and calls finish() when done with it.
    std::shared_ptr<QSqlQuery> prepared(const QString &sql, const QVariantList &params = {}) const;
    bool sameAs(const Connection &o) const { return d == o.d; }

private:
    friend class SchemaPin;
    std::shared_ptr<ConnectionData> d;
};

// While one lives, the connection's schema version is read once, when the
// outer one begins: the steps of one open of a record set (find the table,
// its columns, the statement) ask for it again and again, and each asking
// outside a transaction is a read of its own. Only for steps that change no
// table.
class SchemaPin
{
public:
    explicit SchemaPin(const Connection &c);
    ~SchemaPin();
    SchemaPin(const SchemaPin &) = delete;
    SchemaPin &operator=(const SchemaPin &) = delete;

private:
    Connection m_connection;
};

// Begins a transaction (or savepoint) and rolls it back when it goes out of
// scope without commit(): a failure leaves the database as it was.
class Transaction
{
public:
    explicit Transaction(Connection c);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection m_connection;
    bool m_done = false;
};

// Creates an empty database file (and its folders). Fails if it exists.
void createDatabase(const QString &path);
// Converts a value for binding: dates to ISO text, true to -1.
QVariant bindable(const QVariant &v);

} // namespace db
