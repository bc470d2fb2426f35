#include "DataFiles.h"

#include "Catalog.h"
#include "Connection.h"
#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const QString resolved = ResolveDataFile(target);
    // A journal beside the old file means another program has it open (or
    // would replay it into the new file): leave everything as it is.
    for (const char *suffix : {"-wal", "-journal"}) {
        if (QFileInfo::exists(resolved + suffix))
            throw std::runtime_error(QString("%1 is in use (its journal %2 is present)")
                                         .arg(QDir::toNativeSeparators(resolved), suffix)
                                         .toStdString());
    }
    QFile::remove(resolved + "-shm"); // the shared-memory index of a closed file is stale
    // rename() replaces the target in one step on POSIX file systems.
    if (std::rename(QFile::encodeName(newFile).constData(), QFile::encodeName(resolved).constData()) != 0)
        throw std::runtime_error(QString("%1 cannot be renamed to %2")
                                     .arg(QDir::toNativeSeparators(newFile), QDir::toNativeSeparators(resolved))
                                     .toStdString());
}

void CompactDatabaseInto(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target))
        throw db::DbError(db::DbError::ProviderError, "CompactDatabaseInto",
                          QDir::toNativeSeparators(target) + " already exists");
    db::Connection c = db::Connection::create();
    c.Open(ResolveDataFile(source));
    try {
        c.Execute("VACUUM INTO ?", {target});
    } catch (...) {
        c.Close();
        RemoveDatabaseFile(target);
        throw;
    }
    c.Close();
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
