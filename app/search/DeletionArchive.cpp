/*
 * Copies the database into a temporary folder beside the archive, zips that copy, then reads the
 * zip back and tests the database extracted from it. A step that fails ends the run with a message
 * text; an empty string means that all of them passed. The temporary folder holds both the
 * snapshot and the extracted copy and is removed when WriteAndCheck returns.
 */
#include "DeletionArchive.h"

#include "AbstractDeletion.h"
#include "Catalog.h"
#include "DbError.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ZipHost.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <exception>

namespace DeletionArchive {

std::function<void(const QString &)> afterWrite;

QString ArchivePath()
{
    // Joined without a separator, so DatabasePath has to end with one.
    return DatabasePath + QStringLiteral("Tavrin_Deletion.zip");
}

namespace {

// Opens the extracted copy read-only and names what is wrong with it, or "".
QString checkDatabase(const QString &path)
{
    // The UUID keeps the connection name unique; addDatabase would replace a connection already
    // registered under the same name.
    const QString name = QStringLiteral("deletion-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString fault;
    {
        // The inner block ends the life of the connection object and its queries before
        // removeDatabase, which needs the connection to be out of use.
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        copy.setDatabaseName(path);
        // Opened for writing, SQLite would create a missing file, and the empty database would
        // pass quick_check.
        copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery check(copy);
        if (!copy.open() || !check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()) {
            fault = TextByNumber(2354);
        } else if (check.value(0).toString() != QLatin1String("ok")) {
            // quick_check returns the single row "ok" for a sound file and rows describing the
            // faults otherwise, so the first row decides.
            fault = TextByNumber(2356);
        } else {
            for (const QString &table : AbstractTableNames()) {
                QSqlQuery has(copy);
                // SQLite table names ignore case, and so does this comparison.
                has.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
                has.addBindValue(table);
                if (!has.exec() || !has.next()) {
                    fault = TextByNumber(2355) + QLatin1Char(' ') + table;
                    break;
                }
            }
        }
        check.finish();
        copy.close();
    }
    QSqlDatabase::removeDatabase(name);
    return fault;
}

} // namespace

QString WriteAndCheck(const QString &databaseFile, const QString &archivePath)
{
    const QString entry = QFileInfo(databaseFile).fileName();
    // Working copies beside the archive: the same disk, never a small /tmp.
    // A deletion killed while it worked left its folder, a copy of the
    // database in it: gone before this one starts.
    const QDir beside = QFileInfo(archivePath).absoluteDir();
    // The six ? marks match the six characters QTemporaryDir puts in place of XXXXXX. QDir::Hidden
    // is needed because the names begin with a dot.
    for (const QString &left : beside.entryList({QStringLiteral(".deletion-??????")}, QDir::Dirs | QDir::Hidden))
        QDir(beside.filePath(left)).removeRecursively();
    QTemporaryDir work(beside.filePath(QStringLiteral(".deletion-XXXXXX")));
    if (!work.isValid())
        return TextByNumber(2350) + QLatin1Char('\n') + work.errorString();

    try {
        // A copy read in one transaction of its own, while the program's
        // connection stays open.
        const QString snapshot = QDir(work.path()).filePath(entry);
        db::compactDatabaseInto(databaseFile, snapshot);
        ZipHost::createArchive(archivePath, {{snapshot, entry}});
    } catch (const ZipError &e) {
        return TextByNumber(2350) + QLatin1Char('\n') + e.description();
    } catch (const db::DbError &e) {
        return TextByNumber(2350) + QLatin1Char('\n') + e.description();
    } catch (const std::exception &e) {
        return TextByNumber(2350) + QLatin1Char('\n') + QString::fromLocal8Bit(e.what());
    }

    // Runs before the archive is read back, so the check sees whatever the hook did to the file.
    if (afterWrite)
        afterWrite(archivePath);

    try {
        const QStringList entries = ZipHost::entryNames(archivePath);
        // A different name, a second entry or an empty archive fails here, and the message lists
        // the entries found.
        if (entries != QStringList{entry})
            return TextByNumber(2351) + QLatin1Char('\n') + TextByNumber(2353) + QLatin1Char(' ')
                   + entries.join(QStringLiteral(", "));
        const QString extractFolder = QDir(work.path()).filePath(QStringLiteral("check"));
        ZipHost::extractAll(archivePath, extractFolder);
        const QString fault = checkDatabase(QDir(extractFolder).filePath(entry));
        if (!fault.isEmpty())
            return TextByNumber(2351) + QLatin1Char('\n') + fault;
    } catch (const ZipError &e) {
        return TextByNumber(2351) + QLatin1Char('\n') + e.description();
    }
    return QString();
}

} // namespace DeletionArchive
