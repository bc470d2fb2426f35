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
#include "RestoredDatabaseCheck.h"
#include "ShellErrors.h"
#include "VersionTexts.h"
#include "ZipHost.h"

#include "Catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QString RestoredFileName = QStringLiteral("TAVRIN.MDB");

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

void showReady()
{
    if (databaseDisplay().isMainWindowVisible())
        databaseDisplay().setStatus(TextByNumber(360));
}

QString stagedFile()
{
    return QDir(stagingFolder()).filePath(RestoredFileName);
}

// Keeps the current file under the set-aside name while it stays in place:
// a second name for the same file where the file system has them, else a
// copy written beside and renamed, so that a set-aside file is always whole.
void keepBeside(const QString &current, const QString &kept)
{
#ifdef Q_OS_UNIX
    if (::link(QFile::encodeName(current).constData(), QFile::encodeName(kept).constData()) == 0)
        return;
#endif
    const QString building = kept + ".building";
    QFile::remove(building);
    if (!QFile::copy(current, building) || !QFile::rename(building, kept)) {
        QFile::remove(building);
        throw std::runtime_error(QString("%1 cannot be kept as %2")
                                     .arg(QDir::toNativeSeparators(current), QDir::toNativeSeparators(kept))
                                     .toStdString());
    }
}

void removeSideFiles(const QString &database)
{
    for (const char *side : {"-wal", "-shm", "-journal"})
        QFile::remove(database + side);
}

// Brings the set-aside file back under its own name after a failure; before
// the swap the current file never left its place and only the second name
// goes.
void putBack(const QString &kept, const QString &current, bool swapped)
{
    if (!RegistryConnection.isNull() && RegistryConnection.isOpen())
        RegistryConnection.Close();
    if (!QFileInfo::exists(kept))
        return;
    if (!swapped) {
        QFile::remove(kept);
        return;
    }
    removeSideFiles(current);
    std::rename(QFile::encodeName(kept).constData(), QFile::encodeName(current).constData());
}

// Why the extracted copy cannot take the place of the abstracts database,
// when it is a whole database of another kind; empty when it can. A file
// that is not a whole database fails (throws): the restore then ends.
QString refusalOfStagedCopy()
{
    const QString restored = stagedFile();
    if (!DatabaseFileOpens(restored))
        throw std::runtime_error(QString("The TAVRIN.MDB of %1 is not a readable database").arg(QDir::toNativeSeparators(RestoreZipFile)).toStdString());
    return WhyNotAnAbstractsDatabase(restored);
}

void refuse(const QString &text)
{
    MsgBox(text, MsgStyle::Exclamation, ProgramTitle());
}

// Steps after the extraction and its check: swap, compare the versions.
void putInPlace(const QString &keptName)
{
    const QString restored = stagedFile();
    const QString current = FileExists(RegistryDbFile) ? ResolveDataFile(RegistryDbFile) : DatabasePath + "TAVRIN.MDB";
    const QString kept = DatabasePath + keptName;
    if (FileExists(current)) {
        // A journal beside it would be paired with the restored file.
        for (const char *journal : {"-wal", "-journal"})
            if (QFileInfo::exists(current + journal))
                throw std::runtime_error(
                    QString("%1 is in use by another program").arg(QDir::toNativeSeparators(current)).toStdString());
        QFile::remove(current + "-shm");
        keepBeside(current, kept);
    }
    bool swapped = false;
    try {
        if (restoreHooks().afterSetAside)
            restoreHooks().afterSetAside();
        ReplaceDatabaseFile(restored, current); // one rename: a whole database is always in place
        swapped = true;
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
        ReplaceDatabaseFile(kept, RegistryDbFile);
        swapped = false;
        OpenDatabaseFile(RegistryConnection, RegistryDbFile);
        MsgBox("Database not restored! \nNAACCR version does not match current NAACCR version " + QString::number(masterNAACCR)
                   + ".",
               MsgStyle::Critical, ProgramTitle());
    } catch (...) {
        putBack(kept, current, swapped);
        throw;
    }
}

} // namespace

QString ArchivedDatabaseEntry(const QString &archive)
{
    QStringList found;
    for (const QString &name : ZipHost::entryNames(archive))
        if (!name.endsWith('/') && QFileInfo(QString(name).replace('\\', '/')).fileName().compare(RestoredFileName, Qt::CaseInsensitive) == 0)
            found << name;
    if (found.isEmpty())
        throw std::runtime_error(QString("The archive %1 holds no TAVRIN.MDB").arg(QDir::toNativeSeparators(archive)).toStdString());
    if (found.size() > 1)
        throw std::runtime_error(QString("The archive %1 holds more than one TAVRIN.MDB (%2); it is not known which to restore")
                                     .arg(QDir::toNativeSeparators(archive), found.join(", "))
                                     .toStdString());
    return found.first();
}

QString ExtractArchivedDatabase(const QString &archive, const QString &entry, const QString &folder,
                                const ZipHost::Events &events, const QString &password)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QString("The folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)).toStdString());
    const QString file = QDir(folder).filePath(RestoredFileName);
    ZipHost::extractEntry(archive, entry, file, events, password);
    return file;
}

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
    // The archive is read, and the copy it holds extracted beside the data
    // folder and checked, before anything is closed or set aside: a
    // refusal up to there leaves the program as it was.
    QString entry, password;
    try {
        entry = ArchivedDatabaseEntry(RestoreZipFile);
        if (ZipHost::entryEncrypted(RestoreZipFile, entry)) {
            password = InputBox(TextByNumber(2704), ProgramTitle());
            if (password.isEmpty())
                return;
        }
    } catch (const ZipError &e) {
        refuse(TextByNumber(2792).arg(QDir::toNativeSeparators(RestoreZipFile)) + "\n\n" + e.description());
        return;
    } catch (const std::exception &e) {
        failRestore(detailText(1566, DescribeError(e)), DescribeError(e).description);
    }
    if (host.show)
        host.show();
    try {
        removeStaging();
        ExtractArchivedDatabase(RestoreZipFile, entry, stagingFolder(), host.events, password);
    } catch (const std::exception &e) {
        failRestore(TextByNumber(1564) + "\n" + TextByNumber(1565), DescribeError(e).description);
    }
    try {
        const QString refusal = refusalOfStagedCopy();
        if (!refusal.isEmpty()) {
            removeStaging();
            refuse(TextByNumber(2793).arg(QDir::toNativeSeparators(RestoreZipFile), refusal));
            return;
        }
    } catch (const std::exception &e) {
        failRestore(detailText(1566, DescribeError(e)), DescribeError(e).description);
    }
    try {
        if (!RegistryConnection.isNull() && RegistryConnection.isOpen())
            RegistryConnection.Close();
    } catch (const std::exception &e) {
        failRestore(detailText(1569, DescribeError(e)), DescribeError(e).description);
    }
    try {
        putInPlace(keptName);
    } catch (const std::exception &e) {
        failRestore(detailText(1566, DescribeError(e)), DescribeError(e).description);
    }
}
