#pragma once
// Zip archives: writing a set of files into a new archive and extracting an
// archive into a folder. An archive is outside input: every entry name is
// checked before anything is written, and an archive whose entries would
// leave the target folder (absolute names, "..", drive letters) is refused
// as a whole.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class ZipError : public std::runtime_error
{
public:
    explicit ZipError(const QString &description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString &description() const { return m_description; }

private:
    QString m_description;
};

namespace ZipHost {

// What a caller learns while an archive is written or read. Every member may
// be left empty. Names are entry names as stored in the archive.
struct Events {
    // Writing: the share of an entry written so far, 0 to 100; 100 is
    // reported once for every entry.
    std::function<void(const QString &name, int percent)> progress;
    // Writing: called for each entry once the archive is complete and in
    // place. Reading: called for each entry once its file is written.
    std::function<void(const QString &name)> fileDone;
    // Reading: an entry is about to be written.
    std::function<void(const QString &name)> fileStarted;
    // Reading: an entry (empty for the archive as a whole) cannot be
    // extracted; the ZipError still follows.
    std::function<void(const QString &name, const QString &message)> error;
    // Writing: given the finished archive under its temporary name before it
    // replaces the archive of that name; a ZipError thrown here keeps the
    // old archive and reports no file as done.
    std::function<void(const QString &builtArchive)> verify;
};

// How an archive is written. The defaults are libzip's: deflate at its
// default level, no comment, no encryption.
struct ArchiveOptions {
    int level = -1;   // 0 stores without compression, 1 to 9 deflate levels, -1 the default
    QString comment;  // the archive's comment; none when empty
    QString password; // every entry encrypted with AES-256 when not empty
};

// The name an archive stores a file under: its absolute path without the
// root ("/srv/data/TAVRIN.MDB" gives "srv/data/TAVRIN.MDB").
QString storedName(const QString &filePath);

// Writes a new archive holding each file under its name in the archive
// (first: the file on disk, second: the entry name). An existing archive of
// that name is replaced only when the new one is complete. Throws ZipError.
void createArchive(const QString &archive, const QList<QPair<QString, QString>> &files,
                   const Events &events = {}, const ArchiveOptions &options = {});

// The entry names of an archive. Throws ZipError for an archive that cannot be read.
QStringList entryNames(const QString &archive);

// Extracts every file entry into `targetFolder` (created when missing),
// replacing files of the same name; returns the paths written. Throws
// ZipError, naming the archive and the entry, for an unreadable or damaged
// archive (a checksum that does not match) and for an entry whose name
// leaves the folder; nothing is written for an archive refused by its names.
// `password` opens encrypted entries.
QStringList extractAll(const QString &archive, const QString &targetFolder, const Events &events = {},
                       const QString &password = {});

// Extracts the one file entry `name` into the file `targetFile` (replaced
// only once the entry is read whole and its checksum matches). The archive
// is refused as a whole, nothing written, when any of its entry names would
// leave the folder it is extracted into. The events are those of
// extractAll, for this entry. Throws ZipError as extractAll does.
void extractEntry(const QString &archive, const QString &name, const QString &targetFile,
                  const Events &events = {}, const QString &password = {});

// Reads the entry `name` back (its checksum checked on the way) and compares
// it byte for byte with the file `file`, writing nothing. Returns an empty
// text when they are equal, else what differs. Throws ZipError for a
// missing or damaged entry.
QString compareEntryWithFile(const QString &archive, const QString &name, const QString &file,
                             const QString &password = {});

// True when the entry `name` of the archive is encrypted. Throws ZipError.
bool entryEncrypted(const QString &archive, const QString &name);

// True when an entry name stays inside the folder it is extracted into.
bool isSafeEntryName(const QString &name);

} // namespace ZipHost
