// A backup archive from outside through the restore's reading: its database
// entry found, extracted into a scratch folder and opened as the restore
// checks it; and the same archive through the extraction of every entry
// that reads the deletion archive. Neither may write anything outside its
// scratch folder, leave a link, or write at all for an archive with an entry
// name that would leave the folder (absolute, "..", a drive letter).
#include "DataFiles.h"
#include "DatabaseRestore.h"
#include "ZipHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>

#include <zip.h>

namespace {

// Everything the target writes lives under this folder; the extractions
// run with it as the working folder, so that a relative name that escaped
// its scratch folder would still be seen here.
QString rootFolder()
{
    static const QString root = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return QDir(base).filePath(QStringLiteral("tavrin-fuzz-restore-%1").arg(getpid()));
    }();
    return root;
}

QString archivePath() { return QDir(rootFolder()).filePath(QStringLiteral("archive.zip")); }
QString restoreFolder() { return QDir(rootFolder()).filePath(QStringLiteral("restore.tmp")); }
QString deletionFolder() { return QDir(rootFolder()).filePath(QStringLiteral("deletion.tmp")); }

[[noreturn]] void fault(const QString &what)
{
    std::fprintf(stderr, "restore archive: %s\n", qPrintable(what));
    std::abort();
}

// The entry names as libzip gives them, without Qt or our own checks.
QList<QByteArray> rawNames(const QByteArray &data)
{
    QList<QByteArray> names;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    zip_t *z = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!z) {
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        return names;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *name = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        names << QByteArray(name ? name : "");
    }
    zip_discard(z);
    zip_error_fini(&error);
    return names;
}

// A name that would leave the folder it is extracted into, judged on its
// bytes with both separators.
bool leavesFolder(const QByteArray &name)
{
    QByteArray n = name;
    n.replace('\\', '/');
    if (n.startsWith('/') || (n.size() >= 2 && n[1] == ':'))
        return true;
    for (const QByteArray &part : n.split('/'))
        if (part == "..")
            return true;
    return false;
}

// Every path under the root except the archive itself, relative to the
// root; a link anywhere is a fault.
QSet<QString> writtenPaths()
{
    QSet<QString> paths;
    QDirIterator it(rootFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir root(rootFolder());
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isSymLink())
            fault(QStringLiteral("a link was made: ") + path);
        if (path != archivePath())
            paths << root.relativeFilePath(path);
    }
    return paths;
}

void clearScratch()
{
    QDir(restoreFolder()).removeRecursively();
    QDir(deletionFolder()).removeRecursively();
    for (const QString &left : writtenPaths())
        fault(QStringLiteral("cannot clear the scratch space, or something was written outside it: ") + left);
}

// The restore's steps up to the check that the file opens whole.
void restoreReading(bool refusedByNames)
{
    QString entry;
    try {
        entry = ArchivedDatabaseEntry(archivePath());
    } catch (const std::exception &) {
        return;
    }
    bool extracted = false;
    try {
        const QString password = ZipHost::entryEncrypted(archivePath(), entry) ? QStringLiteral("x") : QString();
        const QString file = ExtractArchivedDatabase(archivePath(), entry, restoreFolder(), {}, password);
        extracted = true;
        DatabaseFileOpens(file);
    } catch (const std::exception &) {
    }
    if (extracted && refusedByNames)
        fault(QStringLiteral("an archive with a name that leaves the folder was extracted"));
    // SQLite's own files beside a database it opened may show up too.
    const QSet<QString> allowed = {QStringLiteral("restore.tmp"), QStringLiteral("restore.tmp/TAVRIN.MDB"),
                                   QStringLiteral("restore.tmp/TAVRIN.MDB-wal"), QStringLiteral("restore.tmp/TAVRIN.MDB-shm"),
                                   QStringLiteral("restore.tmp/TAVRIN.MDB-journal")};
    for (const QString &path : writtenPaths())
        if (!allowed.contains(path) || (refusedByNames && path != QLatin1String("restore.tmp")))
            fault(QStringLiteral("the restore's reading wrote ") + path);
}

// The extraction of every entry: only the files it reports, and the
// folders that hold them, inside its folder. A damaged entry stops it with
// the entries before it written (inside the folder, unreported).
void extractEvery(bool refusedByNames)
{
    QStringList written;
    bool failed = false;
    try {
        written = ZipHost::extractAll(archivePath(), deletionFolder());
    } catch (const std::exception &) {
        failed = true;
    }
    if (refusedByNames && (!failed || !writtenPaths().isEmpty()))
        fault(QStringLiteral("an archive with a name that leaves the folder was not refused whole"));
    const QDir root(rootFolder());
    QSet<QString> reported;
    for (const QString &file : written) {
        const QString relative = root.relativeFilePath(QDir::cleanPath(file));
        if (!relative.startsWith(QLatin1String("deletion.tmp/")))
            fault(QStringLiteral("extracted outside its folder: ") + file);
        reported << relative;
    }
    for (const QString &path : writtenPaths()) {
        if (path == QLatin1String("deletion.tmp") || reported.contains(path))
            continue;
        const bool inside = path.startsWith(QLatin1String("deletion.tmp/"));
        if (!inside || (!failed && !QFileInfo(root.filePath(path)).isDir()))
            fault(QStringLiteral("the extraction wrote a file it did not report: ") + path);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_restore_archive";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv); // never destroyed: Qt's statics go first at exit
    QDir(rootFolder()).removeRecursively();
    if (!QDir().mkpath(rootFolder()) || !QDir::setCurrent(rootFolder()))
        fault(QStringLiteral("cannot make the scratch folder"));
    std::atexit([] { QDir(rootFolder()).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QFile archive(archivePath());
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate) || archive.write(bytes) != bytes.size())
        fault(QStringLiteral("cannot write the archive"));
    archive.close();

    bool refusedByNames = false;
    for (const QByteArray &name : rawNames(bytes))
        refusedByNames = refusedByNames || leavesFolder(name);

    clearScratch();
    restoreReading(refusedByNames);
    clearScratch();
    extractEvery(refusedByNames);
    clearScratch();
    return 0;
}
