#pragma once
// The zip host: the small window that shows what the archive routines are
// doing and reacts to their events (the progress line, the disk prompts, the
// completion message, the error report). Three operations go through it: the
// backup at exit writes tavrin.zip into the backup folder, the deletion of
// found abstracts first writes Tavrin_Deletion.zip into the data folder, and
// the restore extracts a chosen archive into the data folder.

#include "DatabaseRestore.h"
#include "ZipHost.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class frmaddZIP : public QDialog
{
public:
    // The one host, created on first use.
    static frmaddZIP &host();
    // Removes the host (tests, the end of the program).
    static void discard();

    // The zip and unzip parts, one over the other, and the message line.
    QProgressBar *addZIPTavrin = nullptr, *addUNZIPTavrin = nullptr;
    QLabel *lblMsg = nullptr;

    // The archive being written (empty when none).
    const QString &zipArchive() const { return m_zipArchive; }
    // The name the database is stored under: the data folder without its
    // root, followed by TAVRIN.MDB.
    static QString databaseStoredName();

    // Writes tavrin.zip into BackupFolder holding the database, showing the
    // host. The archive counts as made only when it is reopened and its
    // database found whole and equal to the file; otherwise a message names
    // the fault and any earlier tavrin.zip stays. Returns whether it was made.
    bool WriteBackup();
    // Writes Tavrin_Deletion.zip into the data folder, the host kept hidden.
    // Throws ZipError when the archive cannot be written.
    void WriteDeletionArchive();

    // Reactions to the zip routine's events.
    void addZIPTavrin_Progress(const QString &storedName, int percent);
    void addZIPTavrin_FileDone(const QString &storedName);
    // Returns false when the user cancels, which closes the host.
    bool addZIPTavrin_NextDisk(int diskIndex);
    // Reactions to the unzip routine's events.
    void addUNZIPTavrin_NextDisk(int diskNumber);
    void addUNZIPTavrin_FileStarted(const QString &name);
    void addUNZIPTavrin_FileDone(const QString &name);
    void addUNZIPTavrin_Error(const QString &name, const QString &message);

    ZipHost::Events zipEvents();
    ZipHost::Events unzipEvents();
    // The host as the restore drives it: shown without waiting, the unzip
    // part over the zip part, its unzip reactions.
    RestoreHost restoreHost();

    // Writes an archive of the database under the host's eyes (property 1
    // is `archive`); `verify` checks the finished archive.
    void writeDatabaseArchive(const QString &archive, bool verify);

private:
    explicit frmaddZIP(QWidget *parent = nullptr);
    void showZipPart();

    QString m_zipArchive;
};

// How the backup and the wizard's probe compress: the fastest deflate level,
// so that a large database is written and checked in seconds.
ZipHost::ArchiveOptions BackupArchiveOptions();

// The backup archive: tavrin.zip in the backup folder.
QString BackupArchiveFile();

// The deflate levels of the wizard's compression choices: none, minimum,
// normal, maximum.
inline constexpr int DeflateLevelOfChoice[] = {0, 1, 6, 9};
// The choice that describes a deflate level (the library's default, -1, is
// normal), for telling the user the level an archive is written with.
int CompressionChoiceOf(int deflateLevel);

// Checks a finished backup archive: it holds the database entry, and that
// entry as read back (its checksum checked) equals `databaseFile` byte for
// byte, and those bytes open as a whole database (SQLite's quick check).
// Throws ZipError naming what is wrong.
// `password` opens an encrypted archive.
void VerifyBackupArchive(const QString &archive, const QString &storedName, const QString &databaseFile,
                         const QString &password = {});
