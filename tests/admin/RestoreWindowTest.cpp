// The restore window: the set-aside name, the archive checks, Browse, and a
// backup restored through the window and the zip host.
#include "AdminFixture.h"
#include "BackupFileDialog.h"
#include "DatabaseFolder.h"
#include "DatabaseRestore.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ZipHost.h"
#include "frmRestore.h"
#include "frmaddZIP.h"

#include "../databases/ShellDbFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Answers the window's request for an archive at once, without showing a dialog, and records the
// folder each request would have started in.
class AnsweringFileDialog : public BackupFileDialog
{
public:
    QString chooseArchive(QWidget *, const QString &startFolder) override
    {
        startedIn << startFolder;
        return answer;
    }
    // Has to be set before cmdSelect_Click(); an empty string acts as a cancelled dialog.
    QString answer;
    QStringList startedIn;
};

// Gives the window its own database folder, a DBOption table and the answering dialog, so that
// each test decides which Tavrin.nnn names are taken and which archive is chosen.
class RestoreWindowTest : public AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        RegistryConnection.Execute(QStringLiteral("CREATE TABLE DBOption (defaultdb TEXT, defaultbk TEXT, SelectFolder INTEGER)"));
        // The one row is needed: Browse saves the chosen folder in defaultbk, and an update of an
        // empty table would change nothing.
        RegistryConnection.Execute(QStringLiteral("INSERT INTO DBOption (defaultdb, defaultbk, SelectFolder) VALUES ('x', 'y', 0)"));
        // The path ends in a slash because file names are appended to it directly.
        DatabasePath = root.filePath(QStringLiteral("data")) + '/';
        QDir().mkpath(DatabasePath);
        installBackupFileDialog(&files);
    }
    void TearDown() override
    {
        // Withdraws the pointer while files still exists, since the dialog is a member of this
        // fixture and is destroyed with it.
        installBackupFileDialog(nullptr);
        AdminFixture::TearDown();
    }
    // Creates an empty file, or empties one already there; for these tests only its existence
    // matters. A failed ASSERT leaves this helper, not the calling test.
    void touch(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    AnsweringFileDialog files;
};

TEST_F(RestoreWindowTest, TheFirstFreeNumberIsOffered)
{
    // The files must exist before the window is built, as the tests read the offered name right
    // after construction. With 001 to 004 taken it is 005.
    for (int n = 1; n <= 4; ++n)
        touch(DatabasePath + QStringLiteral("Tavrin.00%1").arg(n));
    frmRestore window;
    EXPECT_EQ(window.windowTitle(), TextByNumber(328));
    EXPECT_EQ(window.keptName(), QStringLiteral("Tavrin.005"));
    EXPECT_EQ(window.lblBackupFileName->text(), TextByNumber(1158) + QStringLiteral(" Tavrin.005"));
}

TEST_F(RestoreWindowTest, TheArchiveMustBeAnExistingZip)
{
    const QString existing = root.filePath(QStringLiteral("backup.zip.bak"));
    touch(existing);
    struct Case {
        QString typed;
        QString message; // empty: no message
        bool accepted;
    };
    const QString missing = root.filePath(QStringLiteral("gone/tavrin.zip"));
    // An empty box is refused silently. "x.ZIP" does not exist either, but it gets 1154 and not
    // 1155, so the name is tested before the file, and upper case does not pass as ".zip".
    const QList<Case> cases = {
        {QString(), QString(), false},
        {root.filePath(QStringLiteral("x.ZIP")), TextByNumber(1154), false},
        {missing, missing + TextByNumber(1155), false},
        {existing, QString(), true}, // ".zip" anywhere in the name passes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages.clear();
        frmRestore window;
        window.txtZipFileName->setText(c.typed);
        window.cmdRestore_Click();
        EXPECT_EQ(window.restoreChosen(), c.accepted);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].text, c.message);
            EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Information);
            EXPECT_EQ(messages.shown()[0].title, TextByNumber(2));
        }
    }
    // Checked after the loop, when the last case, the only accepted one, has set it.
    EXPECT_EQ(RestoreZipFile, existing);
}

TEST_F(RestoreWindowTest, WithEveryNameTakenRestoreIsRefused)
{
    // The number is padded with zeros to three digits, so 7 gives Tavrin.007, and the loop takes
    // every name up to Tavrin.999.
    for (int n = 1; n <= 999; ++n)
        touch(DatabasePath + QStringLiteral("Tavrin.%1").arg(n, 3, 10, QChar('0')));
    // A valid archive, so the refusal can only come from the lack of a free name.
    const QString archive = root.filePath(QStringLiteral("backup.zip"));
    touch(archive);
    frmRestore window;
    EXPECT_TRUE(window.keptName().isEmpty());
    EXPECT_EQ(window.lblBackupFileName->text(), TextByNumber(329));
    window.txtZipFileName->setText(archive);
    window.cmdRestore_Click();
    EXPECT_FALSE(window.restoreChosen());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(2700) + QDir::toNativeSeparators(DatabasePath) + TextByNumber(2701));
}

TEST_F(RestoreWindowTest, BrowseTakesTheArchiveAndItsFolderAsTheDefault)
{
    DefaultBackupFolder = root.filePath(QStringLiteral("start"));
    frmRestore window;
    files.answer = QString();
    window.cmdSelect_Click();
    EXPECT_EQ(FolderSelectMode, QStringLiteral("Restore"));
    EXPECT_TRUE(window.txtZipFileName->text().isEmpty()) << "a cancelled dialog changes nothing";
    EXPECT_EQ(DefaultBackupFolder, root.filePath(QStringLiteral("start")));

    // No such file is created: Browse just takes over the path, and the check for existence waits
    // for Restore.
    files.answer = root.filePath(QStringLiteral("Backups/Monday/tavrin.zip"));
    window.cmdSelect_Click();
    // Entry 0 belongs to the cancelled call. value() gives an empty string instead of failing when
    // nothing was recorded.
    EXPECT_EQ(files.startedIn.value(0), root.filePath(QStringLiteral("start")));
    EXPECT_EQ(window.txtZipFileName->text(), QDir::toNativeSeparators(files.answer));
    // The default folder keeps forward slashes and a closing slash, while the box shows the path
    // with native separators.
    EXPECT_EQ(DefaultBackupFolder, root.filePath(QStringLiteral("Backups/Monday/")));
    EXPECT_EQ(RegistryConnection.scalar(QStringLiteral("SELECT defaultbk FROM DBOption")).toString(), DefaultBackupFolder);
}

// A whole program start: the backup written by the host at exit comes back
// through the window, and the database it replaced is kept as Tavrin.005.
class RestoreRoundTripTest : public ShellDbFixture
{
protected:
    void TearDown() override
    {
        // Drops the shared zip host before the base fixture is torn down.
        frmaddZIP::discard();
        ShellDbFixture::TearDown();
    }
    QString titlebar() { return RegistryConnection.scalar("SELECT Titlebar FROM DBOption").toString(); }
};

TEST_F(RestoreRoundTripTest, ABackupComesBackThroughTheWindow)
{
    startUp();
    // The title bar text serves as a marker: it tells the database in the backup from the one
    // changed later.
    RegistryConnection.Execute("UPDATE DBOption SET Titlebar = 'at the backup'");
    shutDown();
    BackupFolder = QDir(root.path()).filePath("Backups");
    QDir().mkpath(BackupFolder);
    ASSERT_TRUE(frmaddZIP::host().WriteBackup());
    // The next host() call starts with a fresh host, as a new program start would.
    frmaddZIP::discard();

    startUp();
    RegistryConnection.Execute("UPDATE DBOption SET Titlebar = 'after the backup'");
    for (int n = 1; n <= 4; ++n) {
        QFile f(QDir(mdbs).filePath(QString("Tavrin.00%1").arg(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    messages.clear();
    QString kept;
    {
        // The block destroys the window before the restore begins, so the name to keep is copied
        // out first.
        frmRestore window;
        window.txtZipFileName->setText(BackupFolder + "/tavrin.zip");
        window.cmdRestore_Click();
        ASSERT_TRUE(window.restoreChosen());
        kept = window.keptName();
    }
    EXPECT_EQ(kept, "Tavrin.005");
    // The archive's path is not passed here; the window has left it in RestoreZipFile.
    RestoreDatabase(kept, frmaddZIP::host().restoreHost());

    EXPECT_EQ(titlebar(), "at the backup");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(749) + ' '));
    EXPECT_TRUE(messages.shown()[0].text.endsWith("/Tavrin.mdb", Qt::CaseInsensitive));
    EXPECT_FALSE(frmaddZIP::host().isVisible()) << "the host closes once the file is done";
    db::Connection previous = openFile(QDir(mdbs).filePath("Tavrin.005"));
    EXPECT_EQ(previous.scalar("SELECT Titlebar FROM DBOption").toString(), "after the backup");
    // Closed here so that the set-aside file is no longer in use when the fixture is torn down.
    previous.Close();
}

} // namespace
