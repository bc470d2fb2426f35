// The access rights of every file the platform layers write with patient
// data in it, whatever the umask: owner only in a private folder, owner and
// group in a group-writable (shared, set-gid) folder, never anyone else. The
// journals SQLite makes beside a database must follow the database.
#include "Catalog.h"
#include "Connection.h"
#include "PatientFiles.h"
#include "ZipHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

struct Folder {
    const char *name;
    mode_t mode;     // the data folder's own rights
    mode_t expected; // a patient-data file's rights inside it
};

const Folder folders[] = {
    {"private", 0700, 0600},
    {"readable by all", 0755, 0600},
    {"shared group, set-gid", 02770, 0660},
    {"group-writable, no set-gid", 0770, 0660},
};

const mode_t umasks[] = {022, 0, 077};

using Check = std::function<void(const QStringList &files)>;

// One writer: makes its file in `folder` from the source database `source`
// and hands `check` the files to look at while they are there (the file and
// what appears beside it).
struct Writer {
    const char *name;
    std::function<void(const QString &folder, const QString &source, const Check &check)> write;
};

// A new database holding one patient, open.
db::Connection withPatient(const QString &path)
{
    db::createDatabase(path);
    db::Connection c = db::Connection::create();
    c.Open(path);
    c.Execute("CREATE TABLE Patients (Name TEXT)");
    c.Execute("INSERT INTO Patients VALUES ('Smith')");
    return c;
}

QString filled(const QString &folder)
{
    const QString path = QDir(folder).filePath("SOURCE.MDB");
    withPatient(path).Close();
    return path;
}

const Writer writers[] = {
    {"a new database and its journals",
     [](const QString &folder, const QString &, const Check &check) {
         const QString path = QDir(folder).filePath("TAVRIN.MDB");
         db::Connection c = withPatient(path);
         const QStringList files = {path, path + "-wal", path + "-shm"};
         for (const QString &f : files)
             EXPECT_TRUE(QFile::exists(f)) << f.toStdString() << " while the connection is open";
         check(files);
     }},
    {"a compacted copy",
     [](const QString &folder, const QString &source, const Check &check) {
         const QString path = QDir(folder).filePath("COPY.MDB");
         db::compactDatabaseInto(source, path);
         check({path});
     }},
    {"an archive",
     [](const QString &folder, const QString &source, const Check &check) {
         const QString path = QDir(folder).filePath("tavrin.zip");
         ZipHost::createArchive(path, {{source, "TAVRIN.MDB"}});
         check({path});
     }},
    {"an extracted database",
     [](const QString &folder, const QString &source, const Check &check) {
         const QString archive = QDir(folder).filePath("in.zip");
         ZipHost::createArchive(archive, {{source, "TAVRIN.MDB"}});
         const QString path = QDir(folder).filePath("OUT.MDB");
         ZipHost::extractEntry(archive, "TAVRIN.MDB", path);
         check({path});
     }},
};

} // namespace

TEST(PatientFilesTest, EveryWriterGivesTheRightsOfItsFolderWhateverTheUmask)
{
    for (const Folder &folder : folders)
        for (const mode_t mask : umasks)
            for (const Writer &writer : writers) {
                SCOPED_TRACE(std::string(writer.name) + " in a " + folder.name + " folder, umask 0"
                             + QString::number(mask, 8).toStdString());
                QTemporaryDir root;
                ASSERT_TRUE(root.isValid());
                const QString data = root.filePath("data");
                ASSERT_TRUE(QDir().mkpath(data));
                ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), folder.mode), 0);
                const QString source = filled(root.path()); // outside: only the written file counts
                const mode_t previous = ::umask(mask);
                writer.write(data, source, [&](const QStringList &files) {
                    for (const QString &file : files)
                        EXPECT_EQ(modeOf(file), folder.expected)
                            << QFileInfo(file).fileName().toStdString() << " is 0"
                            << QString::number(modeOf(file), 8).toStdString();
                });
                ::umask(previous);
            }
}

TEST(PatientFilesTest, CreateEmptyRefusesAnExistingFileAndKeepsIt)
{
    QTemporaryDir root;
    const QString path = root.filePath("TAVRIN.MDB");
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("stored data");
    existing.close();
    QString error;
    EXPECT_FALSE(PatientFiles::createEmpty(path, &error));
    EXPECT_TRUE(error.contains("TAVRIN.MDB")) << error.toStdString();
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "stored data");
}
