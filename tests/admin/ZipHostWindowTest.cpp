/*
 * Checks the window that reports on zip archives being written and unpacked, against a small real
 * database in a folder whose name holds a blank. Some tests run whole backups and read the archive
 * back; another calls the event handlers directly with made-up names, numbers and errors. The
 * outcome is read from the files on disk, the recorded messages and the state of the host window.
 * That window and the message record carry over from step to step within a test, so messages are
 * cleared and the window is shown again where a later check depends on it.
 */
#include "AdminFixture.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ZipHost.h"
#include "frmaddZIP.h"
#include "NewDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ZipHostWindowTest : public AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        DatabasePath = root.filePath(QStringLiteral("Data Folder")) + '/';
        QDir().mkpath(DatabasePath);
        database = DatabasePath + QStringLiteral("TAVRIN.MDB");
        db::Connection c = OpenNewDatabase(database);
        c.Execute(QStringLiteral("CREATE TABLE ABSTRACTS (ID INTEGER PRIMARY KEY, NAME TEXT)"));
        for (int i = 0; i < 200; ++i)
            c.Execute(QStringLiteral("INSERT INTO ABSTRACTS (NAME) VALUES (?)"), {QStringLiteral("case %1").arg(i)});
        c.Close();
        BackupFolder = root.filePath(QStringLiteral("Backups"));
        QDir().mkpath(BackupFolder);
    }
    // host() is static, so the window does not end with the fixture; it is discarded before the
    // base class tears down its own part.
    void TearDown() override
    {
        frmaddZIP::discard();
        AdminFixture::TearDown();
    }
    // Counts whole texts: a message with a name or number appended to the numbered text is not
    // counted.
    int count(int textNumber) const { return int(shownTexts().count(TextByNumber(textNumber))); }
    QString archive() const { return BackupFolder + QStringLiteral("/tavrin.zip"); }

    QString database;
};

TEST_F(ZipHostWindowTest, BackupHoldsTheDatabaseOnceAndSaysSoOnce)
{
    frmaddZIP &host = frmaddZIP::host();
    ASSERT_TRUE(host.WriteBackup());
    const QStringList entries = ZipHost::entryNames(archive());
    ASSERT_EQ(entries.size(), 1);
    // databaseStoredName() gives the name in capitals, while the entry keeps the spelling on disk,
    // hence the two comparisons.
    EXPECT_EQ(entries[0].toUpper(), frmaddZIP::databaseStoredName());
    EXPECT_EQ(entries[0], ZipHost::storedName(database)) << "stored under its path without the root";
    EXPECT_FALSE(entries[0].startsWith('/'));

    ZipHost::extractAll(archive(), root.filePath(QStringLiteral("out")));
    EXPECT_EQ(contentOf(root.filePath(QStringLiteral("out/")) + entries[0]), contentOf(database));
    EXPECT_EQ(count(752), 1);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(host.lblMsg->text(), TextByNumber(753) + ' ' + entries[0]);
    EXPECT_TRUE(host.isVisible());
    EXPECT_FALSE(host.addUNZIPTavrin->isVisible());
}

TEST_F(ZipHostWindowTest, AFailedBackupKeepsThePreviousArchiveAndIsNamed)
{
    frmaddZIP &host = frmaddZIP::host();
    ASSERT_TRUE(host.WriteBackup());
    const QByteArray previous = contentOf(archive());
    messages.clear();

    struct Case {
        const char *what;
        std::function<void()> spoil;
    };
    const QList<Case> cases = {
        {"the database is not a database", [&] {
             QFile f(database);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray("not a database at all ").repeated(500));
         }},
        {"the backup folder is gone", [&] { BackupFolder = root.filePath(QStringLiteral("gone")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString kept = BackupFolder;
        c.spoil();
        EXPECT_FALSE(host.WriteBackup());
        EXPECT_EQ(count(752), 0);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(2460)));
        // archive() is built from BackupFolder, so the folder has to be back in place before the
        // old archive is compared.
        BackupFolder = kept;
        EXPECT_EQ(contentOf(archive()), previous);
        EXPECT_EQ(QDir(BackupFolder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral("tavrin.zip")}))
            << "nothing is left beside it";
        messages.clear();
    }
}

TEST_F(ZipHostWindowTest, TheDeletionArchiveStaysQuiet)
{
    frmaddZIP &host = frmaddZIP::host();
    host.WriteDeletionArchive();
    // This archive goes beside the database, not into the backup folder, and is written without a
    // message or a visible window.
    const QString deletion = DatabasePath + QStringLiteral("Tavrin_Deletion.zip");
    EXPECT_EQ(ZipHost::entryNames(deletion), QStringList(ZipHost::storedName(database)));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(host.isVisible());
}

TEST_F(ZipHostWindowTest, ReactionsToTheRoutinesEvents)
{
    frmaddZIP &host = frmaddZIP::host();
    host.show();
    // The handlers are given the name in small letters, which shows that they compare it with the
    // database's name regardless of case; the line repeats it as it was passed.
    const QString stored = frmaddZIP::databaseStoredName().toLower();

    // Progress changes the line only for the database at 100.
    host.lblMsg->setText(QStringLiteral("before"));
    host.addZIPTavrin_Progress(stored, 99);
    host.addZIPTavrin_Progress(QStringLiteral("other/NOTES.TXT"), 100);
    EXPECT_EQ(host.lblMsg->text(), QStringLiteral("before"));
    host.addZIPTavrin_Progress(stored, 100);
    EXPECT_EQ(host.lblMsg->text(), TextByNumber(753) + ' ' + stored);
    host.addZIPTavrin_FileDone(QStringLiteral("other/NOTES.TXT"));
    EXPECT_TRUE(messages.shown().isEmpty()) << "another file draws no completion message";

    // Disk prompts: the zip prompt adds one, the unzip prompt does not.
    messages.answer(MsgAnswer::OK);
    // The two prompts count differently: the zip side gets 0 for the first disk and shows 1, while
    // the unzip side shows the 2 it gets. Only the zip prompt offers Cancel, and it then returns
    // false.
    EXPECT_TRUE(host.addZIPTavrin_NextDisk(0));
    host.addUNZIPTavrin_NextDisk(2);
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(745) + " 1" + TextByNumber(746));
    EXPECT_EQ(messages.shown()[0].buttons(), MsgStyle::OKCancel);
    EXPECT_EQ(messages.shown()[1].text, TextByNumber(745) + " 2" + TextByNumber(746));
    EXPECT_EQ(messages.shown()[1].buttons(), MsgStyle::OKOnly);
    EXPECT_TRUE(host.isVisible());
    messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(host.addZIPTavrin_NextDisk(4));
    EXPECT_EQ(messages.shown().last().text, TextByNumber(745) + " 5" + TextByNumber(746));
    EXPECT_FALSE(host.isVisible()) << "cancel closes the host";

    // Unzip: the file started line, then done or error closes the host.
    host.show();
    host.addUNZIPTavrin_FileStarted(QStringLiteral("TAVRIN.MDB"));
    EXPECT_EQ(host.lblMsg->text(), TextByNumber(750) + QStringLiteral(" TAVRIN.MDB"));
    host.addUNZIPTavrin_FileDone(QStringLiteral("TAVRIN.MDB"));
    EXPECT_EQ(messages.shown().last().text, TextByNumber(749) + QStringLiteral(" TAVRIN.MDB"));
    EXPECT_FALSE(host.isVisible());
    // The handler before has closed the window, which must be visible again for the last check to
    // prove anything.
    host.show();
    host.addUNZIPTavrin_Error(QStringLiteral("TAVRIN.MDB"), QStringLiteral("bad crc"));
    EXPECT_EQ(messages.shown().last().text,
              TextByNumber(747) + QStringLiteral(" TAVRIN.MDB\r\n") + TextByNumber(748) + QStringLiteral(" bad crc"));
    EXPECT_FALSE(host.isVisible());
    EXPECT_EQ(messages.unscriptedCount(), 3) << "the unzip prompt, the done and the error boxes";
}

TEST_F(ZipHostWindowTest, ExtractingThroughTheHostReportsTheFile)
{
    frmaddZIP &host = frmaddZIP::host();
    ASSERT_TRUE(host.WriteBackup());
    // The backup's own completion message has to go, so that the one counted below comes from the
    // extraction.
    messages.clear();
    host.show();
    // unzipEvents() connects the extraction to the host's handlers: the finished file raises
    // message 749 and closes the window, as in the direct call above.
    ZipHost::extractAll(archive(), root.filePath(QStringLiteral("restored")), host.unzipEvents());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(749) + ' ' + ZipHost::storedName(database));
    EXPECT_FALSE(host.isVisible());
}

} // namespace
