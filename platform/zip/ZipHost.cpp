/*
 * Writes, extracts, compares and inspects zip archives through libzip, turning its failures into
 * ZipError. Both extraction functions go through checkedNames first, so every entry name has
 * passed before writeEntry puts a file on disk. createArchive has writeArchive fill a ".building"
 * file beside the target, lets the caller's verify hook look at it, and only then renames it into
 * place. Open libzip handles sit in an Archive, which discards them when an exception passes
 * through, and PatientFiles sets the access rights of the files written.
 */
#include "ZipHost.h"

#include "PatientFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text is copied before zip_error_fini, since libzip's string belongs to the error object.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// zip_discard drops the handle without writing. An exception thrown while an archive is being
// filled therefore writes nothing; only an explicit zip_close does.
struct ArchiveCloser {
    void operator()(zip_t *z) const
    {
        if (z)
            zip_discard(z);
    }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive openForReading(const QString &archive)
{
    int code = 0;
    // ZIP_CHECKCONS adds stricter consistency checks on opening, so an archive that contradicts
    // itself fails here and not halfway through an extraction.
    zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z)
        throw ZipError(QString("The archive %1 cannot be read: %2").arg(QDir::toNativeSeparators(archive), zipErrorText(code)));
    return Archive(z);
}

QString entryName(zip_t *z, zip_uint64_t i)
{
    // libzip guesses the stored encoding and hands back UTF-8. A null name becomes an empty one,
    // which isSafeEntryName refuses.
    const char *name = zip_get_name(z, i, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

// Maps libzip's progress over the whole archive (entry i of n covers
// i/n to (i+1)/n) onto the entry being written and its percentage.
struct ProgressState {
    const ZipHost::Events *events = nullptr;
    QStringList names;
    int entry = 0;
    // -1 means nothing reported yet, so a first 0 differs from it and is passed on.
    int percent = -1;
};

// With 4 entries and done = 0.4, scaled is 1.6: entry 0 is reported at 100, then entry 1 at 60. At
// done = 1 the loop finishes all remaining entries. The 1e-9 keeps rounding in the product from
// holding back an entry that is complete.
void reportProgress(zip_t *, double done, void *ud)
{
    auto *state = static_cast<ProgressState *>(ud);
    const int n = int(state->names.size());
    if (n == 0)
        return;
    const double scaled = done * n;
    // Entries the archive has moved past are reported complete first.
    while (state->entry < n && scaled >= state->entry + 1 - 1e-9) {
        if (state->percent != 100)
            state->events->progress(state->names[state->entry], 100);
        ++state->entry;
        state->percent = -1;
    }
    if (state->entry >= n)
        return;
    // Capped at 99, so that 100 comes from the loop above alone and is reported once for an entry.
    const int percent = qBound(0, int((scaled - state->entry) * 100), 99);
    if (percent != state->percent) {
        state->percent = percent;
        state->events->progress(state->names[state->entry], percent);
    }
}

} // namespace

namespace ZipHost {

// "C:\data\A.MDB" on Windows becomes "/data/A.MDB" without its drive and then "data/A.MDB".
// Stripping every leading slash also covers network paths that begin with two. The result is
// relative, as isSafeEntryName demands.
QString storedName(const QString &filePath)
{
    QString path = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    if (path.size() >= 2 && path[1] == ':')
        path = path.mid(2); // a drive letter
    while (path.startsWith('/'))
        path = path.mid(1);
    return path;
}

// Backslashes count as separators on every platform, so "..\x" is refused like "../x". Only a
// whole part ".." is refused: "a/../b" fails although it would stay inside, while "..a/b" passes.
bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.contains(QChar(0)))
        return false;
    QString n = name;
    n.replace('\\', '/');
    if (n.startsWith('/') || (n.size() >= 2 && n[1] == ':'))
        return false; // absolute, or a drive letter
    for (const QString &part : n.split('/', Qt::SkipEmptyParts))
        if (part == "..")
            return false;
    return true;
}

// The names come back as stored, neither checked nor with their backslashes turned, unlike those
// of checkedNames.
QStringList entryNames(const QString &archive)
{
    Archive z = openForReading(archive);
    QStringList names;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        names << entryName(z.get(), zip_uint64_t(i));
    return names;
}

} // namespace ZipHost

namespace {

// Removes what a run killed while it wrote `building` left: the file itself
// and libzip's temporary files beside it ("<building>.XXXXXX").
void removeLeftovers(const QString &building)
{
    const QFileInfo info(building);
    QDir folder = info.absoluteDir();
    QFile::remove(building);
    // The pattern needs a further dot, so it does not match the file itself, which is removed
    // above. Hidden files are included because an archive name that starts with a dot gives hidden
    // temporary files.
    for (const QString &name : folder.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        folder.remove(name);
}

// Tells the caller's error reaction before the failure is thrown.
ZipError failWith(const ZipHost::Events &events, const QString &name, const QString &message)
{
    // The error is returned, not thrown, so callers write "throw failWith(...)" and the hook runs
    // before the stack unwinds.
    if (events.error)
        events.error(name, message);
    return ZipError(message);
}

// Opens the archive and checks every entry name; returns the names with
// forward slashes, in the archive's order.
QStringList checkedNames(const QString &archive, Archive &z, const QString &targetFolder, const ZipHost::Events &events,
                         const QString &password)
{
    // openForReading knows nothing of the events, so its error is caught and thrown again through
    // failWith, with an empty name for the archive as a whole.
    try {
        z = openForReading(archive);
    } catch (const ZipError &e) {
        throw failWith(events, QString(), e.description());
    }
    if (!password.isEmpty())
        zip_set_default_password(z.get(), password.toUtf8().constData());
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    QStringList names;
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = entryName(z.get(), zip_uint64_t(i));
        if (!ZipHost::isSafeEntryName(name))
            throw failWith(events, name, QString("The archive %1 is refused: its entry \"%2\" would be written outside %3")
                                             .arg(QDir::toNativeSeparators(archive), name, QDir::toNativeSeparators(targetFolder)));
        // One name is added per entry, so a position in this list is also libzip's entry index.
        // Both extraction functions rely on that.
        names << QString(name).replace('\\', '/');
    }
    return names;
}

// Writes entry i to `path`, which is replaced only by a whole entry.
void writeEntry(zip_t *z, zip_uint64_t i, const QString &name, const QString &archive, const QString &path,
                const ZipHost::Events &events)
{
    if (events.fileStarted)
        events.fileStarted(name);
    zip_file_t *entry = zip_fopen_index(z, i, 0);
    if (!entry)
        throw failWith(events, name, QString("The entry \"%1\" of %2 cannot be read: %3")
                                         .arg(name, QDir::toNativeSeparators(archive),
                                              QString::fromUtf8(zip_error_strerror(zip_get_error(z)))));
    // QSaveFile writes to a temporary file and replaces the target in commit(). Each throw before
    // that leaves an existing file at this path as it was.
    QSaveFile out(path);
    bool ok = out.open(QIODevice::WriteOnly) && PatientFiles::restrict(out);
    char buffer[65536];
    zip_int64_t got = 0;
    // The loop ends with got at 0 at the end of the entry, negative on a read or checksum error,
    // or with ok false when the disk write fails. If the file could not be opened, got stays 0 and
    // ok is false.
    while (ok && (got = zip_fread(entry, buffer, sizeof buffer)) > 0)
        ok = out.write(buffer, got) == got;
    // Taken before zip_fclose, which frees the entry and its error with it.
    const QString readError = got < 0 ? QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry))) : QString();
    zip_fclose(entry);
    if (got < 0)
        throw failWith(events, name, QString("The entry \"%1\" of %2 is damaged: %3").arg(name, QDir::toNativeSeparators(archive), readError));
    if (!ok || !out.commit())
        throw failWith(events, name, QString("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
    if (events.fileDone)
        events.fileDone(name);
}

// Writes the archive into the file `building` (made here), complete and
// with its access rights. Throws ZipError; the caller removes what is left.
void writeArchive(const QString &building, const QString &archive, const QList<QPair<QString, QString>> &files,
                  const ZipHost::Events &events, const ZipHost::ArchiveOptions &options)
{
    // Made empty with its access rights first; libzip keeps them when it
    // writes the archive.
    QString rightsError;
    if (!PatientFiles::createEmpty(building, &rightsError))
        throw ZipError(QString("The archive %1 cannot be created: %2").arg(QDir::toNativeSeparators(archive), rightsError));
    int code = 0;
    // ZIP_TRUNCATE makes libzip start afresh on the empty file just made, without reading it as an
    // archive.
    zip_t *z = zip_open(QFile::encodeName(building).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        throw ZipError(QString("The archive %1 cannot be created: %2").arg(QDir::toNativeSeparators(archive), zipErrorText(code)));
    Archive guard(z);
    for (const auto &[file, name] : files) {
        // The source is read only when zip_close writes the archive, so the file must stay in
        // place until then. Length -1 means up to its end.
        zip_source_t *source = zip_source_file(z, QFile::encodeName(file).constData(), 0, -1);
        const zip_int64_t index = source ? zip_file_add(z, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        // A successful zip_file_add takes over the source; after a failure it still belongs to
        // this code and has to be freed here.
        if (index < 0) {
            if (source)
                zip_source_free(source);
            throw ZipError(QString("%1 cannot be added to %2: %3")
                               .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(archive),
                                    QString::fromUtf8(zip_error_strerror(zip_get_error(z)))));
        }
        const bool level = options.level == 0 ? zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0) == 0
                           : options.level > 0
                               ? zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(options.level)) == 0
                               : true;
        const bool encrypted = options.password.isEmpty()
                               || zip_file_set_encryption(z, zip_uint64_t(index), ZIP_EM_AES_256,
                                                          options.password.toUtf8().constData()) == 0;
        if (!level || !encrypted)
            throw ZipError(QString("%1 cannot be set up in %2: %3")
                               .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(archive),
                                    QString::fromUtf8(zip_error_strerror(zip_get_error(z)))));
    }
    if (!options.comment.isEmpty()) {
        const QByteArray comment = options.comment.toUtf8();
        // The zip format holds the comment's length in 16 bits. Without the limit, 70000 bytes
        // would wrap to 4464 in the cast.
        if (zip_set_archive_comment(z, comment.constData(), zip_uint16_t(qMin<qsizetype>(comment.size(), 65535))) != 0)
            throw ZipError(QString("The comment of %1 cannot be set").arg(QDir::toNativeSeparators(archive)));
    }
    ProgressState progress;
    progress.events = &events;
    for (const auto &file : files)
        progress.names << file.second;
    // libzip calls back at steps of 0.001 of the whole archive; with 20 entries that is 2 percent
    // of one entry. It keeps a pointer to `progress`, which must live until zip_close returns.
    if (events.progress)
        zip_register_progress_callback_with_state(z, 0.001, reportProgress, nullptr, &progress);
    // Compressing, encrypting and writing happen here. A failed zip_close leaves the handle valid,
    // so its error can still be read and the guard discards it.
    if (zip_close(guard.get()) != 0)
        throw ZipError(QString("The archive %1 cannot be written: %2")
                           .arg(QDir::toNativeSeparators(archive),
                                QString::fromUtf8(zip_error_strerror(zip_get_error(guard.get())))));
    guard.release(); // zip_close freed it
    // Versions of libzip differ in the rights they leave on the archive.
    if (!PatientFiles::restrict(building, &rightsError))
        throw ZipError(QString("The archive %1 cannot be written: %2").arg(QDir::toNativeSeparators(archive), rightsError));
}

} // namespace

namespace ZipHost {

// All names are checked before the folder is even created. Entries ending in "/" only make folders
// and are missing from the returned paths. Of two entries with the same name the later one
// replaces the earlier.
QStringList extractAll(const QString &archive, const QString &targetFolder, const Events &events, const QString &password)
{
    Archive z;
    const QStringList names = checkedNames(archive, z, targetFolder, events, password);
    const QDir folder(targetFolder);
    if (!QDir().mkpath(targetFolder))
        throw failWith(events, QString(), QString("The folder %1 cannot be created").arg(QDir::toNativeSeparators(targetFolder)));
    QStringList written;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        const QString path = folder.filePath(name);
        if (name.endsWith('/')) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).path());
        writeEntry(z.get(), zip_uint64_t(i), name, archive, path, events);
        written << path;
    }
    return written;
}

// An unreadable file on disk is returned as a difference, while an archive or entry that cannot be
// read throws.
QString compareEntryWithFile(const QString &archive, const QString &name, const QString &file, const QString &password)
{
    QFile original(file);
    if (!original.open(QIODevice::ReadOnly))
        return QString("%1 cannot be read: %2").arg(QDir::toNativeSeparators(file), original.errorString());
    Archive z = openForReading(archive);
    if (!password.isEmpty())
        zip_set_default_password(z.get(), password.toUtf8().constData());
    zip_file_t *entry = zip_fopen(z.get(), name.toUtf8().constData(), 0);
    if (!entry)
        throw ZipError(QString("The entry \"%1\" of %2 cannot be read: %3")
                           .arg(name, QDir::toNativeSeparators(archive), QString::fromUtf8(zip_error_strerror(zip_get_error(z.get())))));
    std::vector<char> archived(1 << 20), onDisk(1 << 20);
    qint64 total = 0;
    QString difference;
    zip_int64_t got = 0;
    while (difference.isEmpty() && (got = zip_fread(entry, archived.data(), archived.size())) > 0) {
        // A file shorter than the entry shows up as a short read. The count in the message is the
        // start of the differing block, not the exact byte.
        if (original.read(onDisk.data(), got) != got || std::memcmp(archived.data(), onDisk.data(), size_t(got)) != 0)
            difference = QString("The entry \"%1\" of %2 differs from %3 after %4 bytes")
                             .arg(name, QDir::toNativeSeparators(archive), QDir::toNativeSeparators(file))
                             .arg(total);
        total += got;
    }
    const QString readError = got < 0 ? QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry))) : QString();
    zip_fclose(entry);
    if (got < 0)
        throw ZipError(QString("The entry \"%1\" of %2 is damaged: %3").arg(name, QDir::toNativeSeparators(archive), readError));
    // Every byte of the entry matched, so what is left to find is a file that goes on after it.
    if (difference.isEmpty() && !original.atEnd())
        difference = QString("The entry \"%1\" of %2 has %3 bytes, the file %4 has %5")
                         .arg(name, QDir::toNativeSeparators(archive))
                         .arg(total)
                         .arg(QDir::toNativeSeparators(file))
                         .arg(original.size());
    return difference;
}

bool entryEncrypted(const QString &archive, const QString &name)
{
    Archive z = openForReading(archive);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z.get(), name.toUtf8().constData(), 0, &st) != 0)
        throw ZipError(QString("The archive %1 holds no file \"%2\"").arg(QDir::toNativeSeparators(archive), name));
    // The method counts only when libzip marks that field as valid. No password is needed, as no
    // data is read.
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
}

void extractEntry(const QString &archive, const QString &name, const QString &targetFile, const Events &events,
                  const QString &password)
{
    Archive z;
    const QStringList names = checkedNames(archive, z, QFileInfo(targetFile).absolutePath(), events, password);
    // With duplicate names the first match is taken. The target's folder is not created here,
    // unlike in extractAll.
    const int at = int(names.indexOf(QString(name).replace('\\', '/')));
    if (at < 0 || name.endsWith('/'))
        throw failWith(events, name, QString("The archive %1 holds no file \"%2\"").arg(QDir::toNativeSeparators(archive), name));
    writeEntry(z.get(), zip_uint64_t(at), names[at], archive, targetFile, events);
}

void createArchive(const QString &archive, const QList<QPair<QString, QString>> &files, const Events &events,
                   const ArchiveOptions &options)
{
    // Beside the target, so that the rename stays within one folder.
    const QString building = archive + ".building";
    removeLeftovers(building);
    try {
        writeArchive(building, archive, files, events, options);
        if (events.verify)
            events.verify(building);
    } catch (...) {
        // Also reached when a progress or verify hook throws. writeArchive's handle is already
        // closed by then, and the old archive has not been touched.
        removeLeftovers(building);
        throw;
    }
    // rename() replaces an archive of that name in one step.
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(archive).constData()) != 0)
        throw ZipError(QString("The archive %1 cannot be put in place").arg(QDir::toNativeSeparators(archive)));
    if (events.fileDone)
        for (const auto &file : files)
            events.fileDone(file.second);
}

} // namespace ZipHost
