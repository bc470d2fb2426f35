/*
 * Prints the condition of an opened data folder as tab-separated lines on standard output, so the
 * output of two runs can be compared line by line. PrintFolderState walks the live connections,
 * the id counter, the archives and then the remaining files, using helpers that print their lines
 * and, where there is something to judge, return whether it passed. The live databases must
 * already be open, while archived and set-aside ones are opened here under connections of their
 * own. One failed check makes the final status 1 but does not stop the rest.
 */
#include "FolderState.h"

#include "AbsBaseId.h"
#include "ProgramState.h"
#include "ZipHost.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>

namespace {

// SQLite answers a single ok for a whole database and a row for each problem otherwise. Callers
// compare the joined text with ok exactly, so problems and a failed query's error text both count
// as damage.
QString integrity(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) return q.lastError().text();
    QStringList lines;
    while (q.next())
        lines << q.value(0).toString();
    return lines.join(QLatin1Char(' '));
}

// Every row of every table, in key order, hashed table by table.
bool printTables(QSqlDatabase db, const QString &label)
{
    QSqlQuery names(db);
    names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    QStringList tables;
    while (names.next())
        tables << names.value(0).toString();
    bool ok = true;
    for (const QString &table : tables) {
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        // Row order goes into the digest, so it is fixed by rowid; a table without one cannot be
        // read this way and is printed as unreadable.
        if (!rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table))) {
            std::printf("table\t%s\t%s\tunreadable\n", qPrintable(label), qPrintable(table));
            ok = false;
            continue;
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 count = 0;
        while (rows.next()) {
            ++count;
            for (int c = 0; c < rows.record().count(); ++c) {
                const QVariant v = rows.value(c);
                // Null gets its own mark so that it differs from an empty text. The zero byte
                // after each value keeps ab, c apart from a, bc, and needs the explicit length
                // because a C string would end before it.
                hash.addData(v.isNull() ? QByteArray("\x01N") : v.toString().toUtf8());
                hash.addData(QByteArray("\x00", 1));
            }
            hash.addData(QByteArray("\x02"));
        }
        std::printf("table\t%s\t%s\t%lld\t%s\n", qPrintable(label), qPrintable(table), static_cast<long long>(count),
                    hash.result().toHex().left(16).constData());
    }
    return ok;
}

// An archive in the data folder: absent, or its one database extracted,
// checked whole and summed by its rows.
bool printArchive(const QString &name)
{
    const QString path = DatabasePath + name;
    if (!QFileInfo::exists(path)) {
        std::printf("archive\t%s\tabsent\n", qPrintable(name));
        return true;
    }
    QTemporaryDir scratch;
    QStringList written;
    try {
        written = ZipHost::extractAll(path, scratch.path());
    } catch (const ZipError &e) {
        std::printf("archive\t%s\tdamaged\t%s\n", qPrintable(name), qPrintable(e.description()));
        return false;
    }
    if (written.size() != 1) {
        std::printf("archive\t%s\tdamaged\t%lld entries\n", qPrintable(name), static_cast<long long>(written.size()));
        return false;
    }
    const QString connection = QUuid::createUuid().toString();
    bool ok = true;
    {
        // The handle lives in this inner block so that it and the queries on it are gone before
        // removeDatabase, which needs a connection no longer in use. The random name keeps it
        // apart from the program's connections.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(written.first());
        if (!db.open()) {
            std::printf("archive\t%s\tdamaged\tdoes not open\n", qPrintable(name));
            ok = false;
        } else {
            const QString check = integrity(db);
            std::printf("archive\t%s\t%s\n", qPrintable(name), check == QLatin1String("ok") ? "whole" : "damaged");
            ok = check == QLatin1String("ok") && printTables(db, name);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// A database the restore set aside (Tavrin.001, ...): checked and summed
// by its rows like the abstract database.
bool printKept(const QString &name)
{
    const QString connection = QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(DatabasePath + name);
        // Read-only, so that the check cannot change any rows and a missing file is not created
        // empty.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        const QString check = db.open() ? integrity(db) : QStringLiteral("does not open");
        std::printf("kept\t%s\t%s\n", qPrintable(name), qPrintable(check));
        ok = check == QLatin1String("ok") && printTables(db, name);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// Any other file of the data folder (an export file, a scratch file): its
// size and a digest of its bytes.
void printFile(const QString &name)
{
    QFile file(DatabasePath + name);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    std::printf("file\t%s\t%lld\t%s\n", qPrintable(name), static_cast<long long>(file.size()),
                hash.result().toHex().left(16).constData());
}

} // namespace

int PrintFolderState()
{
    bool ok = true;
    for (const auto &[label, connection] : {std::pair<const char *, db::Connection *>{"TAVRIN.MDB", &RegistryConnection},
                                           {"CATVALS.MDB", &CatvalsConnection}, {"CONTROL.MDB", &ControlConnection}}) {
        const QString check = integrity(connection->database());
        std::printf("integrity\t%s\t%s\n", label, qPrintable(check));
        ok = ok && check == QLatin1String("ok");
    }
    // The call stands left of the and, so the tables are printed even after an earlier check
    // failed; the archive and kept checks below do the same.
    ok = printTables(RegistryConnection.database(), QStringLiteral("TAVRIN.MDB")) && ok;
    // saveNew takes the counter plus one as the next id. With the counter at 50 and a largest id
    // of 51 the next save would reuse 51, so behind counts as a failure; a counter above the
    // largest id, as after deletions, is fine.
    const qint32 counter = ReadBaseId(), largest = GetMaxAbsRefID();
    std::printf("counter\t%d\tlargest id\t%d\t%s\n", counter, largest, counter >= largest ? "consistent" : "behind");
    ok = ok && counter >= largest;
    ok = printArchive(QStringLiteral("tavrin.zip")) && ok;
    ok = printArchive(QStringLiteral("Tavrin_Deletion.zip")) && ok;
    QStringList files = QDir(DatabasePath).entryList(QDir::Files, QDir::Name);
    static const QRegularExpression kept(QStringLiteral("^Tavrin\\.\\d{3}$"), QRegularExpression::CaseInsensitiveOption);
    // The ending is anchored, so TAVRIN.MDB-wal is skipped but tavrin.zip.building, left by an
    // interrupted write, still gets a line.
    static const QRegularExpression database(QStringLiteral("\\.(MDB|zip)(-wal|-shm|-journal)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QString &name : files) {
        if (kept.match(name).hasMatch())
            ok = printKept(name) && ok;
        else if (!database.match(name).hasMatch())
            printFile(name);
    }
    // Every name, hidden files and folders too: what a killed run left is seen.
    const QStringList everything =
        QDir(DatabasePath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    std::printf("files\t%s\n", qPrintable(everything.join(QLatin1Char(' '))));
    return ok ? 0 : 1;
}
