#include "DataFiles.h"

#include "Catalog.h"
#include "Connection.h"
#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <stdexcept>

namespace {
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
    const QString file = ResolveDataFile(path);
    for (const char *suffix : sideSuffixes)
        QFile::remove(file + suffix);
    QFile::remove(file);
    return !QFileInfo::exists(file);
}

void ReplaceDatabaseFile(const QString &newFile, const QString &target)
{
    db::replaceDatabaseFile(newFile, ResolveDataFile(target));
}

bool DatabaseFileOpens(const QString &path)
{
    const QString file = ResolveDataFile(path);
    if (QFileInfo(file).size() == 0)
        return false; // SQLite would take it for a new, empty database
    static int probes = 0;
    const QString name = QString("tv_probe_%1").arg(++probes);
    bool opens = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase("QSQLITE", name);
        probe.setDatabaseName(file);
        if (probe.open()) {
            QSqlQuery q(probe);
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

void CompactDatabaseFile(const QString &file, const QString &siblingName)
{
    const QString resolved = ResolveDataFile(file);
    const QString sibling = QFileInfo(resolved).dir().filePath(siblingName);
    RemoveDatabaseFile(sibling); // left over from an interrupted run
    CompactDatabaseInto(resolved, sibling);
    try {
        ReplaceDatabaseFile(sibling, resolved);
    } catch (...) {
        RemoveDatabaseFile(sibling);
        throw;
    }
}
