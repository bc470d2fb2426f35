/*
 * Checks the callbacks that ZipHost makes while it writes and reads archives: which entries they
 * name, in what order, and what is on disk when they fire. The event tests make their files in a
 * temporary folder, hand ZipHost callbacks that append to lists in a Recorded, and compare those
 * lists afterwards. Failures are provoked by a verify callback that throws, by changed bytes
 * inside an entry and by a path with no archive behind it.
 */
#include "ZipHost.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The callbacks from events() hold a pointer to this object, so it must stay alive and in place
// until the ZipHost call that uses them has returned.
struct Recorded {
    QList<QPair<QString, int>> progress;
    QStringList started, done, errors;

    ZipHost::Events events()
    {
        ZipHost::Events e;
        e.progress = [this](const QString &name, int percent) { progress << qMakePair(name, percent); };
        e.fileStarted = [this](const QString &name) { started << name; };
        e.fileDone = [this](const QString &name) { done << name; };
        e.error = [this](const QString &name, const QString &message) { errors << name + "|" + message; };
        return e;
    }
    int completions(const QString &name) const
    {
        int n = 0;
        // The comparison adds 1 or 0, so a progress list of 40, 100, 100 for the name counts 2 and
        // a repeated completion shows.
        for (const auto &[entry, percent] : progress)
            n += entry == name && percent == 100;
        return n;
    }
};

class ZipEventsTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = QDir(root.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    static QByteArray noise(int size)
    {
        QByteArray bytes(size, '\0');
        // The fixed seed gives the same bytes on every run, and random bytes hardly compress, so
        // an entry made of them stays about as long in the archive as on disk.
        QRandomGenerator generator(42);
        for (char &c : bytes)
            c = char(generator.bounded(256));
        return bytes;
    }
    QString path(const QString &name) const { return QDir(root.path()).filePath(name); }
    QTemporaryDir root;
};

TEST_F(ZipEventsTest, StoredNameIsThePathWithoutItsRoot)
{
    EXPECT_EQ(ZipHost::storedName("/srv/data/TAVRIN.MDB"), "srv/data/TAVRIN.MDB");
    EXPECT_EQ(ZipHost::storedName("/srv//data/./x/../tavrin.mdb"), "srv/data/tavrin.mdb");
    EXPECT_EQ(ZipHost::storedName(path("a.mdb")), path("a.mdb").mid(1));
}

TEST_F(ZipEventsTest, WritingReportsEachEntryCompleteOnceAndDoneOnlyWhenInPlace)
{
    const QString db = write("data/tavrin.mdb", noise(3'000'000));
    const QString notes = write("data/notes.txt", "short");
    const QString archive = path("tavrin.zip");
    Recorded seen;
    ZipHost::Events events = seen.events();
    bool archiveInPlaceAtDone = true;
    // This replaces the recorder's own callback, so it has to fill seen.done itself. The flag is
    // and-ed at each call, so one early report leaves it false to the end.
    events.fileDone = [&](const QString &name) {
        seen.done << name;
        archiveInPlaceAtDone = archiveInPlaceAtDone && QFile::exists(archive) && !QFile::exists(archive + ".building");
    };
    ZipHost::createArchive(archive, {{db, "data/tavrin.mdb"}, {notes, "data/notes.txt"}}, events);

    EXPECT_EQ(seen.completions("data/tavrin.mdb"), 1);
    EXPECT_EQ(seen.completions("data/notes.txt"), 1);
    ASSERT_FALSE(seen.progress.isEmpty());
    EXPECT_EQ(seen.progress.first().first, "data/tavrin.mdb");
    EXPECT_EQ(seen.progress.last(), qMakePair(QString("data/notes.txt"), 100));
    int last = -1;
    for (const auto &[name, percent] : seen.progress) {
        if (name != "data/tavrin.mdb")
            break;
        EXPECT_GE(percent, last) << "percentages of one entry only grow";
        last = percent;
    }
    EXPECT_EQ(seen.done, QStringList({"data/tavrin.mdb", "data/notes.txt"}));
    EXPECT_TRUE(archiveInPlaceAtDone);
}

TEST_F(ZipEventsTest, ARefusedCheckKeepsThePreviousArchiveAndReportsNothingDone)
{
    const QString db = write("tavrin.mdb", "first");
    const QString archive = path("tavrin.zip");
    ZipHost::createArchive(archive, {{db, "tavrin.mdb"}});
    QFile old(archive);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();

    write("tavrin.mdb", "second, different");
    Recorded seen;
    ZipHost::Events events = seen.events();
    QString checked;
    events.verify = [&](const QString &built) {
        checked = built;
        EXPECT_EQ(ZipHost::entryNames(built), QStringList({"tavrin.mdb"}));
        throw ZipError("check failed");
    };
    EXPECT_THROW(ZipHost::createArchive(archive, {{db, "tavrin.mdb"}}, events), ZipError);
    // Without this, a verify callback that was never called would leave the path empty and the
    // next check would prove nothing.
    EXPECT_FALSE(checked.isEmpty());
    EXPECT_FALSE(QFile::exists(checked)) << "the refused archive is removed";
    EXPECT_TRUE(seen.done.isEmpty());
    // Opening by name again reads whatever file now stands at the path, so a replaced archive
    // would show different bytes.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
}

TEST_F(ZipEventsTest, ReadingReportsEachFileAndTheFailingEntry)
{
    const QString archive = path("two.zip");
    ZipHost::createArchive(archive, {{write("a.txt", "A"), "x/A.TXT"}, {write("b.txt", noise(200000)), "B.BIN"}});
    Recorded seen;
    ZipHost::extractAll(archive, path("out"), seen.events());
    EXPECT_EQ(seen.started, QStringList({"x/A.TXT", "B.BIN"}));
    EXPECT_EQ(seen.done, QStringList({"x/A.TXT", "B.BIN"}));
    EXPECT_TRUE(seen.errors.isEmpty());

    // Damage inside the second entry's data: the first is done, the second reported.
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The first match is the name in the entry's local header, since the central directory stands
    // at the end. Going 200 bytes on passes the rest of the header and lands in the long noise
    // data, while the directory stays readable.
    const int at = int(bytes.indexOf("B.BIN")) + 200;
    for (int i = at; i < at + 40; ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    const QString damaged = write("damaged.zip", bytes);
    Recorded bad;
    EXPECT_THROW(ZipHost::extractAll(damaged, path("out2"), bad.events()), ZipError);
    EXPECT_EQ(bad.done, QStringList({"x/A.TXT"}));
    ASSERT_EQ(bad.errors.size(), 1);
    EXPECT_TRUE(bad.errors[0].startsWith("B.BIN|")) << bad.errors[0].toStdString();

    Recorded unreadable;
    EXPECT_THROW(ZipHost::extractAll(path("missing.zip"), path("out3"), unreadable.events()), ZipError);
    ASSERT_EQ(unreadable.errors.size(), 1);
    EXPECT_TRUE(unreadable.errors[0].startsWith("|")) << "no entry is named for the archive as a whole";
}

} // namespace
