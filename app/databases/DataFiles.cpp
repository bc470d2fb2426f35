/*
 * Wraps the file operations on SQLite databases so that callers may name a file in any case: paths
 * to existing databases go through ResolveDataFile first. Compacting writes a fresh copy beside
 * the original and then renames it into place, so the original stays intact until the copy is
 * complete. The probe and the read-only copy use short-lived Qt connections of their own, apart
 * from the program's open ones.
 */
#include "DataFiles.h"

#include "Catalog.h"
#include "Connection.h"
#include "DbError.h"
#include "PatientFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <stdexcept>

namespace {
// Appended to the full file name, extension included, as SQLite names them.
const char *const sideSuffixes[] = {"-wal", "-shm", "-journal"};
}

QString ResolveDataFile(const QString &path)
{
    const QFileInfo info(path);
    return db::findFileNoCase(info.path(), info.fileName());
}

void OpenDatabaseFile(db::Connection &connection, const QString &file)
{
    connection.Open(ResolveDataFile(file));
}

bool RemoveDatabaseFile(const QString &path)
{
    // Resolved first so that the side files are looked for under the real spelling, which matters
    // where file names are case-sensitive.
    const QString file = ResolveDataFile(path);
    // A journal left behind could be taken by SQLite as belonging to a later database of the same
    // name.
    for (const char *suffix : sideSuffixes)
        QFile::remove(file + suffix);
    QFile::remove(file);
    // Judged by the file itself, so one that was never there counts as removed.
    return !QFileInfo::exists(file);
}

void ReplaceDatabaseFile(const QString &newFile, const QString &target)
{
    db::replaceDatabaseFile(newFile, ResolveDataFile(target));
}

bool DatabaseFileOpens(const QString &path)
{
    const QString file = ResolveDataFile(path);
    // The size is also 0 for a missing file, which opening would otherwise create.
    if (QFileInfo(file).size() == 0)
        return false; // SQLite would take it for a new, empty database
    // Gives each probe a fresh connection name; addDatabase would replace an existing connection
    // of the same name.
    static int probes = 0;
    const QString name = QString("tv_probe_%1").arg(++probes);
    // The block below destroys the query and the database handle before removeDatabase, which Qt
    // requires of a connection being removed.
    bool opens = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase("QSQLITE", name);
        probe.setDatabaseName(file);
        if (probe.open()) {
            QSqlQuery q(probe);
            // quick_check answers with the single row "ok" when it finds nothing. A database
            // without tables passes that too, so sqlite_master must also have an entry.
            opens = q.exec("PRAGMA quick_check") && q.next() && q.value(0).toString() == "ok" && q.exec("SELECT count(*) FROM sqlite_master")
                    && q.next() && q.value(0).toInt() > 0;
            q.finish();
            probe.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return opens;
}

void CompactDatabaseInto(const QString &source, const QString &target)
{
    db::compactDatabaseInto(ResolveDataFile(source), target);
}

void CompactReadOnlyDatabaseInto(const QString &source, const QString &target)
{
    const QString from = ResolveDataFile(source);
    // Tested before anything is created, so the clean-up at the end removes only a file made by
    // this call.
    if (QFileInfo::exists(target))
        throw std::runtime_error(QString("%1 already exists").arg(QDir::toNativeSeparators(target)).toStdString());
    static int copies = 0;
    const QString name = QString("tv_readonly_%1").arg(++copies);
    // Carries the error text out of the block, as the connection is gone by the time the exception
    // is thrown; empty means success.
    QString failure;
    // VACUUM INTO fills an empty file and keeps its access rights.
    if (!PatientFiles::createEmpty(target, &failure))
        throw std::runtime_error(failure.toStdString());
    {
        QSqlDatabase sourceDb = QSqlDatabase::addDatabase("QSQLITE", name);
        sourceDb.setDatabaseName(from);
        // Waits up to ten seconds for a lock held by another connection before giving up.
        sourceDb.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000");
        if (!sourceDb.open()) {
            failure = sourceDb.lastError().text();
        } else {
            QSqlQuery q(sourceDb);
            q.prepare("VACUUM INTO ?");
            q.addBindValue(target);
            if (!q.exec())
                failure = q.lastError().text();
            q.finish();
            sourceDb.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (failure.isEmpty())
        return;
    for (const char *suffix : sideSuffixes)
        QFile::remove(target + suffix);
    QFile::remove(target);
    throw std::runtime_error(QString("%1 cannot be copied to %2: %3")
                                 .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(target), failure)
                                 .toStdString());
}

void CompactDatabaseFile(const QString &file, const QString &siblingName)
{
    const QString resolved = ResolveDataFile(file);
    // The same folder keeps both files on one file system, where a rename can replace the target
    // in one step.
    const QString sibling = QFileInfo(resolved).dir().filePath(siblingName);
    RemoveDatabaseFile(sibling); // left over from an interrupted run
    CompactDatabaseInto(resolved, sibling);
    try {
        ReplaceDatabaseFile(sibling, resolved);
    } catch (...) {
        // The sibling is dropped and the first error passed on.
        RemoveDatabaseFile(sibling);
        throw;
    }
}
