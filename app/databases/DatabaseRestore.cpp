#include "DatabaseRestore.h"

#include "DataFiles.h"
#include "DatabaseCatalog.h"
#include "DatabaseDisplay.h"
#include "DatabaseOpening.h"
#include "DatabaseSetup.h"
#include "DatabaseUpgrade.h"
#include "FileRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "ShellErrors.h"
#include "VersionTexts.h"
#include "ZipHost.h"

#include "Catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

QString stagingFolder()
{
    return DatabasePath + "restore.tmp";
}

void removeStaging()
{
    QDir(stagingFolder()).removeRecursively();
}

[[noreturn]] void failRestore(const QString &text, const QString &reason)
{
    removeStaging();
    MsgBox(text, MsgStyle::Critical, ProgramTitle());
    EndProgram(1, "The restore failed: " + reason);
}

QString detailText(int first, const ErrorInfo &error)
{
    return TextByNumber(first) + "\n" + TextByNumber(1567) + QString::number(error.number) + "\n" + TextByNumber(1568)
           + error.description + TextByNumber(1565);
}

void rename(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) || !QFile::rename(from, to))
        throw std::runtime_error(QString("%1 cannot be renamed to %2")
                                     .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to))
                                     .toStdString());
}

void showReady()
{
    if (databaseDisplay().isMainWindowVisible())
        databaseDisplay().setStatus(TextByNumber(360));
}

// The archive's one entry named TAVRIN.MDB, in any case and any folder.
QString databaseEntry()
{
    QStringList found;
    for (const QString &name : ZipHost::entryNames(RestoreZipFile))
        if (!name.endsWith('/') && QFileInfo(QString(name).replace('\\', '/')).fileName().compare("TAVRIN.MDB", Qt::CaseInsensitive) == 0)
            found << name;
    if (found.isEmpty())
        throw std::runtime_error(QString("The archive %1 holds no TAVRIN.MDB").arg(QDir::toNativeSeparators(RestoreZipFile)).toStdString());
    if (found.size() > 1)
        throw std::runtime_error(QString("The archive %1 holds more than one TAVRIN.MDB (%2); it is not known which to restore")
                                     .arg(QDir::toNativeSeparators(RestoreZipFile), found.join(", "))
                                     .toStdString());
    return found.first();
}

QString stagedFile()
{
    return QDir(stagingFolder()).filePath("TAVRIN.MDB");
}

// Brings the set-aside file back under its own name after a failure.
void putBack(const QString &kept, const QString &current)
{
    if (!RegistryConnection.isNull() && RegistryConnection.isOpen())
        RegistryConnection.Close();
    if (!QFileInfo::exists(kept))
        return;
    if (QFileInfo::exists(current) && !RemoveDatabaseFile(current))
        return; // the restored file cannot be removed: the current one stays under the kept name
    QFile::rename(kept, current);
}

// Steps after the extraction: check, swap, compare the versions.
void putInPlace(const QString &keptName)
{
    const QString restored = stagedFile();
    if (!DatabaseFileOpens(restored)) // a file that is not a whole database stops here, before anything is moved
        throw std::runtime_error(QString("The TAVRIN.MDB of %1 is not a readable database").arg(QDir::toNativeSeparators(RestoreZipFile)).toStdString());
    const QString current = FileExists(RegistryDbFile) ? ResolveDataFile(RegistryDbFile) : DatabasePath + "TAVRIN.MDB";
    const QString kept = DatabasePath + keptName;
    if (FileExists(current)) {
        // A journal beside it would be paired with the restored file.
        for (const char *journal : {"-wal", "-journal"})
            if (QFileInfo::exists(current + journal))
                throw std::runtime_error(
                    QString("%1 is in use by another program").arg(QDir::toNativeSeparators(current)).toStdString());
        QFile::remove(current + "-shm");
        rename(current, kept);
    }
    try {
        if (restoreHooks().afterSetAside)
            restoreHooks().afterSetAside();
        rename(restored, current);
        removeStaging();
        ResolveDatabaseFiles();
        OpenDatabaseFile(RegistryConnection, RegistryDbFile);
        showReady();

        const double restoredVersion = LeadingNumber(ReadDatabaseVersion(RegistryConnection));
        const double masterVersion = LeadingNumber(ReadDatabaseVersion(TempMasterConnection));
        const qint16 restoredNAACCR = VersionNumber(ReadCurrentNAACCRVersion(RegistryConnection));
        const qint16 masterNAACCR = VersionNumber(ReadCurrentNAACCRVersion(TempMasterConnection));
        if (restoredVersion >= masterVersion)
            return;
        if (restoredNAACCR == masterNAACCR) {
            databaseDisplay().setStatus(TextByNumber(1458));
            RegistryConnection.Close();
            SaveDailyCopy("TAVRIN");
            UpgradeDatabase("TAVRIN", false);
            OpenDatabaseFile(RegistryConnection, RegistryDbFile);
            databaseDisplay().setStatus(TextByNumber(360));
            return;
        }
        // Another NAACCR version: the previous database comes back.
        RegistryConnection.Close();
        if (!RemoveDatabaseFile(RegistryDbFile))
            throw std::runtime_error(QString("%1 cannot be deleted").arg(QDir::toNativeSeparators(RegistryDbFile)).toStdString());
        rename(kept, RegistryDbFile);
        OpenDatabaseFile(RegistryConnection, RegistryDbFile);
        MsgBox("Database not restored! \nNAACCR version does not match current NAACCR version " + QString::number(masterNAACCR)
                   + ".",
               MsgStyle::Critical, ProgramTitle());
    } catch (...) {
        putBack(kept, current);
        throw;
    }
}

} // namespace

RestoreHooks &restoreHooks()
{
    static RestoreHooks hooks;
    return hooks;
}

QString NextKeptRestoreName()
{
    for (int n = 1; n <= 999; ++n) {
        const QString name = QString("Tavrin.%1").arg(n, 3, 10, QChar('0'));
        if (!FileExists(DatabasePath + name))
            return name;
    }
    return QString();
}

void RestoreDatabase(const QString &keptName, const RestoreHost &host)
{
    if (keptName.isEmpty() || FileExists(DatabasePath + keptName)) {
        MsgBox(TextByNumber(2700) + QDir::toNativeSeparators(DatabasePath) + TextByNumber(2701), MsgStyle::Exclamation,
               ProgramTitle());
        return;
    }
    if (host.show)
        host.show();
    // The archive is read before anything is closed: a cancelled password
    // leaves the program as it was.
    QString entry, password;
    try {
        entry = databaseEntry();
        if (ZipHost::entryEncrypted(RestoreZipFile, entry)) {
            password = InputBox(TextByNumber(2704), ProgramTitle());
            if (password.isEmpty())
                return;
        }
    } catch (const ZipError &e) {
        if (host.events.error)
            host.events.error(QString(), e.description());
        failRestore(TextByNumber(1564) + "\n" + TextByNumber(1565), e.description());
    } catch (const std::exception &e) {
        failRestore(detailText(1566, DescribeError(e)), DescribeError(e).description);
    }
    try {
        if (!RegistryConnection.isNull() && RegistryConnection.isOpen())
            RegistryConnection.Close();
        removeStaging();
    } catch (const std::exception &e) {
        failRestore(detailText(1569, DescribeError(e)), DescribeError(e).description);
    }
    try {
        if (!QDir().mkpath(stagingFolder()))
            throw std::runtime_error(QString("The folder %1 cannot be created").arg(QDir::toNativeSeparators(stagingFolder())).toStdString());
        ZipHost::extractEntry(RestoreZipFile, entry, stagedFile(), host.events, password);
    } catch (const std::exception &e) {
        failRestore(TextByNumber(1564) + "\n" + TextByNumber(1565), DescribeError(e).description);
    }
    try {
        putInPlace(keptName);
    } catch (const std::exception &e) {
        failRestore(detailText(1566, DescribeError(e)), DescribeError(e).description);
    }
}
