/*
 * Exercises ZipHost against real archives on disk: a round trip, entry names that point outside
 * the folder, damaged files and leftovers of interrupted writes. Good archives come from
 * createArchive; the others are made by rawArchive through libzip or by cutting or changing the
 * bytes of a good one. The refusal tests look at both the ZipError text and the output folder,
 * because a refused archive must leave no file extracted.
 */
#include "ZipHost.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

class ZipHostTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running; with an invalid folder its path would
    // be empty and files would land in the working directory.
    void SetUp() override { ASSERT_TRUE(root.isValid()); }
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = QDir(root.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // An archive with entries named as given, written past every check.
    QString rawArchive(const QString &name, const QList<QPair<QString, QByteArray>> &entries)
    {
        const QString path = QDir(root.path()).filePath(name);
        int code = 0;
        // Truncating matters because the same archive name is rewritten for each bad entry name;
        // otherwise the entries of the last pass would still be there.
        zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        for (const auto &[entry, content] : entries) {
            // libzip reads the buffer only in zip_close and, with the last argument 1, releases it
            // with free, so each entry needs its own malloc copy that is not freed here.
            auto *copy = static_cast<char *>(malloc(size_t(content.size())));
            memcpy(copy, content.constData(), size_t(content.size()));
            zip_file_add(z, entry.toUtf8().constData(), zip_source_buffer(z, copy, zip_uint64_t(content.size()), 1),
                         ZIP_FL_ENC_UTF_8);
        }
        zip_close(z);
        return path;
    }
    QTemporaryDir root;
};

TEST_F(ZipHostTest, WritesAndExtractsFilesWithTheirContent)
{
    const QByteArray big = QByteArray("tumour registry ").repeated(20000);
    const QString a = write("in/TAVRIN.MDB", big);
    const QString b = write("in/notes.txt", "short");
    const QString archive = QDir(root.path()).filePath("backup.zip");
    ZipHost::createArchive(archive, {{a, "TAVRIN.MDB"}, {b, "sub/notes.txt"}});
    EXPECT_EQ(ZipHost::entryNames(archive), QStringList({"TAVRIN.MDB", "sub/notes.txt"}));
    const QString out = QDir(root.path()).filePath("out");
    const QStringList written = ZipHost::extractAll(archive, out);
    EXPECT_EQ(written.size(), 2);
    EXPECT_EQ(read(out + "/TAVRIN.MDB"), big);
    EXPECT_EQ(read(out + "/sub/notes.txt"), "short");
    EXPECT_FALSE(QFile::exists(archive + ".building"));
}

TEST_F(ZipHostTest, EntriesThatLeaveTheFolderRefuseTheWholeArchive)
{
    const QStringList evil = {"../escape.txt", "sub/../../escape.txt", "/tmp/escape.txt", "..\\escape.txt",
                              "C:/escape.txt"};
    for (const QString &name : evil) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(ZipHost::isSafeEntryName(name));
        // The good entry comes first, so a reader that checked each name just before writing it
        // would already have left TAVRIN.MDB behind.
        const QString archive = rawArchive("evil.zip", {{"TAVRIN.MDB", "good"}, {name, "bad"}});
        const QString out = QDir(root.path()).filePath("out");
        try {
            ZipHost::extractAll(archive, out);
            FAIL() << "extracted an entry that leaves the folder";
        } catch (const ZipError &e) {
            EXPECT_TRUE(e.description().contains(name)) << e.description().toStdString();
        }
        EXPECT_FALSE(QFile::exists(out + "/TAVRIN.MDB")) << "nothing is written";
        // From out, both ../escape.txt and sub/../../escape.txt would land here, one level up.
        EXPECT_FALSE(QFile::exists(QDir(root.path()).filePath("escape.txt")));
    }
    // Two dots inside a name, as in a..b.txt, do not climb; only a whole component of two dots
    // does.
    for (const char *name : {"TAVRIN.MDB", "sub/dir/file.txt", "a..b.txt", "sub\\file.txt"})
        EXPECT_TRUE(ZipHost::isSafeEntryName(name)) << name;
}

TEST_F(ZipHostTest, DamagedArchivesAreReportedWithTheirName)
{
    const QString a = write("TAVRIN.MDB", QByteArray("x").repeated(100000));
    const QString archive = QDir(root.path()).filePath("backup.zip");
    ZipHost::createArchive(archive, {{a, "TAVRIN.MDB"}});
    QByteArray bytes = read(archive);

    // A zip keeps its directory at the end, so the first half has none.
    const QString truncated = write("truncated.zip", bytes.left(bytes.size() / 2));
    const QString junk = write("junk.zip", QByteArray("not a zip archive").repeated(10));
    QByteArray flipped = bytes;
    // The fixed header takes 30 bytes and the name 10, so data starts no earlier than byte 40. The
    // directory stays intact, so the archive still lists its entry and the damage shows only when
    // the data is read.
    for (int i = 60; i < 80; ++i)
        flipped[i] = char(flipped[i] ^ 0x5a); // inside the compressed data of the one entry
    const QString damaged = write("damaged.zip", flipped);
    for (const QString &bad : {truncated, junk, damaged}) {
        SCOPED_TRACE(bad.toStdString());
        const QString out = QDir(root.path()).filePath("out-" + QFileInfo(bad).baseName());
        try {
            ZipHost::extractAll(bad, out);
            FAIL() << "extracted a damaged archive";
        } catch (const ZipError &e) {
            EXPECT_TRUE(e.description().contains(QFileInfo(bad).fileName())) << e.description().toStdString();
        }
        EXPECT_FALSE(QFile::exists(out + "/TAVRIN.MDB")) << "no partial file is left";
    }
}

// A backup or deletion killed while it wrote its archive leaves the file it
// was building and libzip's temporary files beside it; the next archive of
// that name clears them, and nothing that belongs to another archive.
TEST_F(ZipHostTest, TheNextArchiveOfANameRemovesWhatAKilledRunLeft)
{
    struct Leftover {
        const char *name;
        bool removed;
    };
    // The cases mark the edges of the match: tavrin.zip.buildings shares the whole prefix but has
    // no dot after it, and the deletion archive's file has the same ending under another name.
    const Leftover leftovers[] = {
        {"tavrin.zip.building", true},
        {"tavrin.zip.building.Xq3kZ1", true},
        {"tavrin.zip.building.aB9cD0", true},
        {"Tavrin_Deletion.zip.building.Xq3kZ1", false},
        {"tavrin.zip.buildings", false},
    };
    for (const Leftover &l : leftovers)
        write(l.name, "left by a killed run");
    write("tavrin.zip", "the previous archive");
    const QString database = write("in/TAVRIN.MDB", "the database");
    const QString archive = QDir(root.path()).filePath("tavrin.zip");
    ZipHost::createArchive(archive, {{database, "TAVRIN.MDB"}});

    for (const Leftover &l : leftovers) {
        SCOPED_TRACE(l.name);
        const QString path = QDir(root.path()).filePath(l.name);
        EXPECT_EQ(QFile::exists(path), !l.removed);
        if (!l.removed)
            EXPECT_EQ(read(path), "left by a killed run");
    }
    EXPECT_EQ(ZipHost::entryNames(archive), QStringList{"TAVRIN.MDB"});
    EXPECT_EQ(QDir(root.path()).entryList({"tavrin.zip.building", "tavrin.zip.building.*"}, QDir::Files | QDir::Hidden),
              QStringList());
}
