#include "Connection.h"

#include "JournalMode.h"
#include "PatientFiles.h"

#include <QAtomicInt>
#include <array>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace db {

struct ConnectionData {
    QString name;          // the Qt connection name
    // The Qt connection itself, for the thread that opened it: looking it up
    // by name takes a lock and a hash, and a save asks for it many times.
    QSqlDatabase handle;
    QThread *thread = nullptr;
    QString connectionString;
    QString path;
    int level = 0;         // transaction nesting
    // Prepared statements by text: preparing a statement over a wide table
    // costs more than running it, and the same texts come back all the time.
    // They are kept for one schema version only: the SQL driver reads a
    // statement's columns once, so a changed table needs a new statement.
    QHash<QString, std::shared_ptr<QSqlQuery>> statements;
    // The last statements asked for, found by their shared text before any
    // hashing: the record-set layer keeps its long texts and asks with them.
    struct Recent {
        QString sql;
        std::shared_ptr<QSqlQuery> q;
    };
    std::array<Recent, 8> recent;
    size_t nextRecent = 0;
    // The transaction statements (BEGIN, SAVEPOINT, RELEASE, ...) by text:
    // a save takes several, so each is prepared once, not at every use.
    QHash<QString, std::shared_ptr<QSqlQuery>> control;
    void forgetStatements()
    {
        statements.clear();
        recent = {};
        control.clear();
    }
    std::unique_ptr<QSqlQuery> schemaVersionQuery;
    qint64 schemaVersion = -1;
    int pins = 0;             // SchemaPin nesting
    qint64 pinnedVersion = -1; // read when the outer pin began; -1: none
    std::shared_ptr<void> catalogCache;
    ~ConnectionData()
    {
        forgetStatements();
        schemaVersionQuery.reset();
        handle = QSqlDatabase();
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

namespace {

// The Qt connection: the one kept, on the thread that opened it; on any
// other thread what Qt gives for the name there.
QSqlDatabase handle(const ConnectionData &d)
{
    if (d.thread == QThread::currentThread() && d.handle.isValid())
        return d.handle;
    return QSqlDatabase::database(d.name, false);
}

QString nextConnectionName()
{
    // The layer is linked into more than one binary of the program, each
    // with its own counter: the counter's address keeps their names apart.
    static QAtomicInt counter;
    return QStringLiteral("tv-db-%1-%2")
        .arg(reinterpret_cast<quintptr>(&counter), 0, 16)
        .arg(counter.fetchAndAddRelaxed(1) + 1);
}

// "Provider=...;Data Source=C:\x.mdb;..." or a plain path.
QString pathOf(const QString &connectionString)
{
    if (!connectionString.contains('='))
        return connectionString.trimmed();
    const QStringList parts = connectionString.split(';', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const int eq = part.indexOf('=');
        if (eq > 0 && part.left(eq).trimmed().compare("Data Source", Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return QString();
}

DbError failure(const QString &source, const QSqlError &e, const QString &what)
{
    return DbError(DbError::ProviderError, source, what + ": " + e.text());
}

// SQLITE_BUSY and SQLITE_LOCKED while opening: another program holds the file.
DbError openFailure(const QSqlError &e, const QString &what)
{
    const QString code = e.nativeErrorCode();
    if (code == "5" || code == "6")
        return DbError(DbError::InUse, "Connection.Open", what + ": it is in use by another program: " + e.text());
    return failure("Connection.Open", e, what);
}

} // namespace

QVariant bindable(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    default:
        return v;
    }
}

namespace {
// Runs a transaction statement, kept prepared; false with the error in
// `error` when it fails.
bool runControl(ConnectionData &d, const QSqlDatabase &db, const QString &sql, QSqlError &error)
{
    std::shared_ptr<QSqlQuery> &q = d.control[sql];
    if (!q) {
        auto made = std::make_shared<QSqlQuery>(db);
        made->setForwardOnly(true);
        if (!made->prepare(sql)) {
            error = made->lastError();
            d.control.remove(sql);
            return false;
        }
        q = made;
    }
    const bool ok = q->exec();
    if (!ok)
        error = q->lastError();
    q->finish();
    return ok;
}
} // namespace

Connection::Connection() = default;

Connection Connection::create()
{
    Connection c;
    c.d = std::make_shared<ConnectionData>();
    c.d->name = nextConnectionName();
    return c;
}

void Connection::Open(const QString &connectionString)
{
    if (!d)
        throw DbError(DbError::ObjectClosed, "Connection.Open", "The connection object does not exist.");
    if (isOpen())
        throw DbError(DbError::ObjectOpen, "Connection.Open", "The connection is already open.");
    const QString cs = connectionString.isEmpty() ? d->connectionString : connectionString;
    const QString path = pathOf(cs);
    if (path.isEmpty())
        // The connection string may carry a password: it is never quoted.
        throw DbError(DbError::ProviderError, "Connection.Open", "The connection string names no database file (Data Source).");
    if (!QFileInfo(path).isFile())
        throw DbError(DbError::ProviderError, "Connection.Open", "The database file \"" + path + "\" does not exist.");
    QSqlDatabase db = QSqlDatabase::contains(d->name) ? QSqlDatabase::database(d->name, false)
                                                      : QSqlDatabase::addDatabase("QSQLITE", d->name);
    db.setDatabaseName(path);
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    d->handle = db;
    d->thread = QThread::currentThread();
    if (!db.open())
        throw openFailure(db.lastError(), "The database \"" + path + "\" cannot be opened");
    // A file that is not a database opens without complaint; the first read tells.
    QSqlQuery q(db);
    const JournalMode mode = journalModeFor(path);
    const bool set = q.exec("PRAGMA journal_mode=" + journalModeName(mode)) && q.next();
    const QString kept = set ? q.value(0).toString() : QString();
    if (!set || !q.exec("SELECT count(*) FROM sqlite_master")) {
        const QSqlError e = q.lastError();
        db.close();
        throw openFailure(e, "The file \"" + path + "\" is not a readable database");
    }
    // Leaving WAL needs the file to itself: a program that still has it open
    // in WAL keeps it there, and sharing it so over the network would corrupt it.
    if (mode == JournalMode::Rollback && kept.compare(journalModeName(mode), Qt::CaseInsensitive) != 0) {
        q.finish();
        db.close();
        throw DbError(DbError::InUse, "Connection.Open",
                      "The database \"" + path + "\" lies on a network volume and is in use by another program "
                      "that keeps a write-ahead log (" + kept + "): it can be opened once that program has closed it.");
    }
    q.finish();
    d->connectionString = cs;
    d->path = path;
    d->level = 0;
    d->forgetStatements();
    d->schemaVersionQuery.reset();
    d->pinnedVersion = -1;
    d->catalogCache.reset();
}

void Connection::Close()
{
    if (!d)
        return;
    QSqlDatabase db = handle(*d);
    d->forgetStatements();
    d->schemaVersionQuery.reset();
    d->pinnedVersion = -1;
    d->catalogCache.reset();
    if (db.isValid() && db.isOpen()) {
        if (d->level > 0)
            QSqlQuery(db).exec("ROLLBACK");
        db.close();
    }
    d->level = 0;
}

std::shared_ptr<void> &Connection::catalogCache() const
{
    return d->catalogCache;
}

int Connection::State() const
{
    if (!d)
        return 0;
    if (d->thread == QThread::currentThread() && d->handle.isValid())
        return d->handle.isOpen() ? 1 : 0;
    if (!QSqlDatabase::contains(d->name))
        return 0;
    return QSqlDatabase::database(d->name, false).isOpen() ? 1 : 0;
}

QString Connection::ConnectionString() const
{
    return d ? d->connectionString : QString();
}

void Connection::setConnectionString(const QString &s)
{
    if (!d)
        throw DbError(DbError::ObjectClosed, "Connection.ConnectionString", "The connection object does not exist.");
    d->connectionString = s;
}

QString Connection::filePath() const
{
    return d ? (d->path.isEmpty() ? pathOf(d->connectionString) : d->path) : QString();
}

QSqlDatabase Connection::database() const
{
    if (!d)
        throw DbError(DbError::ObjectClosed, "Connection", "The connection is closed.");
    QSqlDatabase db = handle(*d);
    if (!db.isOpen())
        throw DbError(DbError::ObjectClosed, "Connection", "The connection is closed.");
    return db;
}

qint64 Connection::schemaVersion() const
{
    if (d && d->pins > 0 && d->pinnedVersion >= 0) // a pin ends when the connection closes
        return d->pinnedVersion;
    const QSqlDatabase db = database();
    if (!d->schemaVersionQuery) {
        d->schemaVersionQuery = std::make_unique<QSqlQuery>(db);
        d->schemaVersionQuery->setForwardOnly(true);
        d->schemaVersionQuery->prepare("PRAGMA schema_version");
    }
    QSqlQuery &v = *d->schemaVersionQuery;
    const qint64 version = v.exec() && v.next() ? v.value(0).toLongLong() : -2;
    v.finish();
    return version;
}

std::shared_ptr<QSqlQuery> Connection::prepared(const QString &sql, const QVariantList &params) const
{
    const QSqlDatabase db = database();
    const qint64 version = schemaVersion();
    if (version != d->schemaVersion || version < 0) {
        d->forgetStatements();
        d->schemaVersion = version;
    }
    for (const ConnectionData::Recent &r : d->recent)
        if (r.q && r.sql.isSharedWith(sql) && r.sql.constData() == sql.constData() && r.sql.size() == sql.size()) {
            for (int i = 0; i < params.size(); ++i)
                r.q->bindValue(i, bindable(params[i]));
            return r.q;
        }
    auto it = d->statements.constFind(sql);
    if (it == d->statements.cend()) {
        auto q = std::make_shared<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            throw failure("Connection.Execute", q->lastError(), sql);
        if (d->statements.size() >= 256) // keep the cache bounded
            d->forgetStatements();
        it = d->statements.insert(sql, q);
    }
    const std::shared_ptr<QSqlQuery> q = *it;
    d->recent[d->nextRecent++ % d->recent.size()] = {sql, q};
    for (int i = 0; i < params.size(); ++i)
        q->bindValue(i, bindable(params[i]));
    return q;
}

namespace {
// Runs a prepared statement and resets it when the caller is done, so it
// holds no read snapshot or lock between uses.
struct Run {
    std::shared_ptr<QSqlQuery> q;
    Run(std::shared_ptr<QSqlQuery> query, const QString &sql) : q(std::move(query))
    {
        if (!q->exec()) {
            const QSqlError e = q->lastError();
            q->finish();
            throw failure("Connection.Execute", e, sql);
        }
    }
    ~Run() { q->finish(); }
};
} // namespace

SchemaPin::SchemaPin(const Connection &c) : m_connection(c.isNull() || !c.isOpen() ? Connection() : c)
{
    if (m_connection.isNull())
        return;
    ConnectionData &d = *m_connection.d;
    if (d.pins == 0)
        d.pinnedVersion = m_connection.schemaVersion(); // may throw: nothing is pinned then
    ++d.pins;
}

SchemaPin::~SchemaPin()
{
    if (m_connection.isNull())
        return;
    ConnectionData &d = *m_connection.d;
    if (--d.pins == 0)
        d.pinnedVersion = -1;
}

int Connection::Execute(const QString &sql, const QVariantList &params)
{
    Run run(prepared(sql, params), sql);
    return run.q->numRowsAffected();
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    Run run(prepared(sql, params), sql);
    return run.q->next() ? run.q->value(0) : QVariant();
}

int Connection::BeginTrans()
{
    const QSqlDatabase db = database();
    // The outer level takes the write lock at once, so two writers wait for
    // each other instead of failing halfway.
    const QString sql = d->level == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                      : QStringLiteral("SAVEPOINT tv_level_%1").arg(d->level + 1);
    QSqlError error;
    if (!runControl(*d, db, sql, error))
        throw failure("Connection.BeginTrans", error, "The transaction cannot begin");
    return ++d->level;
}

void Connection::CommitTrans()
{
    if (!d || d->level == 0)
        throw DbError(DbError::ProviderError, "Connection.CommitTrans", "No transaction is active.");
    const QSqlDatabase db = database();
    const QString sql = d->level == 1 ? QStringLiteral("COMMIT")
                                      : QStringLiteral("RELEASE SAVEPOINT tv_level_%1").arg(d->level);
    QSqlError error;
    if (!runControl(*d, db, sql, error))
        throw failure("Connection.CommitTrans", error, "The transaction cannot be committed");
    --d->level;
}

void Connection::RollbackTrans()
{
    if (!d || d->level == 0)
        throw DbError(DbError::ProviderError, "Connection.RollbackTrans", "No transaction is active.");
    const QSqlDatabase db = database();
    QSqlError error;
    bool ok;
    if (d->level == 1) {
        ok = runControl(*d, db, QStringLiteral("ROLLBACK"), error);
    } else {
        const QString sp = QStringLiteral("tv_level_%1").arg(d->level);
        ok = runControl(*d, db, "ROLLBACK TO SAVEPOINT " + sp, error) && runControl(*d, db, "RELEASE SAVEPOINT " + sp, error);
    }
    --d->level;
    if (!ok)
        throw failure("Connection.RollbackTrans", error, "The transaction cannot be rolled back");
}

int Connection::transactionLevel() const
{
    return d ? d->level : 0;
}

Transaction::Transaction(Connection c) : m_connection(std::move(c))
{
    m_connection.BeginTrans();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_connection.RollbackTrans();
        } catch (...) {
            // Nothing more can be done while unwinding.
        }
    }
}

void Transaction::commit()
{
    m_connection.CommitTrans();
    m_done = true;
}

void createDatabase(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        throw DbError(DbError::ProviderError, "createDatabase", "The file \"" + path + "\" exists already.");
    QDir().mkpath(info.absolutePath());
    QString error;
    // Made empty with its access rights first: SQLite would make it readable by everyone.
    if (!PatientFiles::createEmpty(path, &error))
        throw DbError(DbError::ProviderError, "createDatabase", "The database \"" + path + "\" cannot be created: " + error);
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (!db.open())
            error = db.lastError().text();
        else {
            QSqlQuery q(db);
            // Writing the header makes the file a database even while empty.
            if (!q.exec("PRAGMA user_version=0")
                || !q.exec("PRAGMA journal_mode=" + journalModeName(journalModeFor(path))))
                error = q.lastError().text();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        throw DbError(DbError::ProviderError, "createDatabase", "The database \"" + path + "\" cannot be created: " + error);
}

} // namespace db
