// restore_seeds OUT_FOLDER
// Writes the seed archives of fuzz_restore_archive as the program writes
// them: the backup of a data folder made from the shipped master (tavrin.zip,
// written and checked by the backup itself), and the same database stored
// without compression and encrypted with the password the target answers.
#include "DataFiles.h"
#include "FakeRooms.h"
#include "FuzzDataFolder.h"
#include "ProgramState.h"
#include "ZipHost.h"
#include "frmaddZIP.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    InstallFakesForMissingRooms(); // the rooms this driver does not exercise
    if (argc != 2) {
        std::fprintf(stderr, "usage: restore_seeds OUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    OpenFuzzDataFolder();
    BackupFolder = DatabasePath.chopped(1);
    if (!frmaddZIP::host().WriteBackup()) {
        std::fprintf(stderr, "restore_seeds: the backup failed\n");
        return 1;
    }
    const QString backup = BackupFolder + QStringLiteral("/tavrin.zip");
    const QString database = ResolveDataFile(RegistryDbFile);
    QDir().mkpath(out);
    QFile::remove(QDir(out).filePath(QStringLiteral("backup.zip")));
    if (!QFile::copy(backup, QDir(out).filePath(QStringLiteral("backup.zip")))) {
        std::fprintf(stderr, "restore_seeds: cannot copy %s\n", qPrintable(backup));
        return 1;
    }
    try {
        ZipHost::ArchiveOptions stored = BackupArchiveOptions();
        stored.level = 0;
        ZipHost::createArchive(QDir(out).filePath(QStringLiteral("backup-stored.zip")),
                               {{database, ZipHost::storedName(database)}}, {}, stored);
        ZipHost::ArchiveOptions encrypted = BackupArchiveOptions();
        encrypted.password = QStringLiteral("x");
        ZipHost::createArchive(QDir(out).filePath(QStringLiteral("backup-encrypted.zip")),
                               {{database, ZipHost::storedName(database)}}, {}, encrypted);
    } catch (const ZipError &e) {
        std::fprintf(stderr, "restore_seeds: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
