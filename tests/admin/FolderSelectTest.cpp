/*
 * Runs the folder selection window in its three modes, set through FolderSelectMode before the
 * window is built: BK keeps a backup folder, Restore stores nothing, and DB copies the program's
 * master database to the chosen folder. Results are read from program state, the DBOption row and
 * the files on disk. The rest covers sorting volumes into drive types and saves pictures of the
 * windows in two languages.
 */
#include "AdminFixture.h"
#include "DatabaseFolder.h"
#include "DriveTypes.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "frmFolderSelect.h"
#include "frmaddZIP.h"
#include "NewDatabase.h"

#include <QApplication>
#include <QProgressBar>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Prepares a program folder with a recognisable master database and a DBOption table, both below
// the test's own root folder.
class FolderSelectTest : public AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        RegistryConnection.Execute(QStringLiteral("CREATE TABLE DBOption (defaultdb TEXT, defaultbk TEXT, SelectFolder INTEGER)"));
        // One row with marker values, so that a column a mode must not touch can be seen to still
        // hold x or y.
        RegistryConnection.Execute(QStringLiteral("INSERT INTO DBOption (defaultdb, defaultbk, SelectFolder) VALUES ('x', 'y', 0)"));
        program = root.filePath(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/MDBS"));
        const QString master = program + QStringLiteral("/MDBS/master.mdb");
        db::Connection c = OpenNewDatabase(master);
        c.Execute(QStringLiteral("CREATE TABLE MARK (V TEXT)"));
        // This value tells the program's master apart from whatever lay in the target folder
        // before the copy.
        c.Execute(QStringLiteral("INSERT INTO MARK (V) VALUES ('program master')"));
        c.Close();
        // The program folder is global, so TearDown empties it again for the tests that follow.
        SetProgramFolder(program);
    }
    void TearDown() override
    {
        SetProgramFolder(QString());
        AdminFixture::TearDown();
    }
    // The column name is put into the SQL text because a name cannot be bound as a value.
    QString stored(const char *column)
    {
        return RegistryConnection.scalar(QStringLiteral("SELECT %1 FROM DBOption").arg(QLatin1String(column))).toString();
    }
    // Creates the folder with any missing parents and returns its path without a closing slash,
    // the form the window is expected to store.
    QString folder(const QString &name)
    {
        const QString path = root.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    QString program;
};

TEST_F(FolderSelectTest, BackupModeKeepsTheChosenFolderWithoutASeparator)
{
    const QString backups = folder(QStringLiteral("Backups"));
    FolderSelectMode = QStringLiteral("BK");
    // The slash is added on purpose: the window has to drop it from the path it opens at and from
    // all that it stores.
    DefaultBackupFolder = backups + '/';
    frmFolderSelect window;
    EXPECT_EQ(window.windowTitle(), TextByNumber(1038));
    EXPECT_EQ(window.path(), backups) << "the list opens at the default";
    EXPECT_FALSE(window.Label1->isVisibleTo(&window));
    // Kept to show that choosing a backup folder leaves the database path alone.
    const QString dbCopy = DatabasePath;
    window.cmdOk_Click();
    EXPECT_EQ(BackupFolder, backups);
    EXPECT_EQ(DefaultBackupFolder, backups);
    EXPECT_EQ(stored("defaultbk"), backups);
    EXPECT_EQ(stored("defaultdb"), QStringLiteral("x"));
    EXPECT_EQ(DatabasePath, dbCopy);

    // The file list shows the folder's databases, any case.
    QFile(backups + QStringLiteral("/A.MDB")).open(QIODevice::WriteOnly);
    QFile(backups + QStringLiteral("/b.txt")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(window.Dir1_Change(backups));
    ASSERT_EQ(window.File1->count(), 1);
    EXPECT_EQ(window.File1->item(0)->text(), QStringLiteral("A.MDB"));
}

// OK in this mode only accepts the dialog: neither BackupFolder nor the stored default follows the
// folder that was opened.
TEST_F(FolderSelectTest, RestoreModeChangesNoFolderAndCancelEndsTheProgram)
{
    FolderSelectMode = QStringLiteral("Restore");
    DefaultBackupFolder = folder(QStringLiteral("Backups"));
    BackupFolder = QStringLiteral("kept");
    frmFolderSelect window;
    ASSERT_TRUE(window.Dir1_Change(folder(QStringLiteral("elsewhere"))));
    window.cmdOk_Click();
    EXPECT_EQ(BackupFolder, QStringLiteral("kept"));
    EXPECT_EQ(stored("defaultbk"), QStringLiteral("y"));

    frmFolderSelect other;
    other.cmdCancel_Click();
    EXPECT_EQ(other.result(), QDialog::Rejected);
    // Cancel rejects the dialog and EndIfCancelled turns that into a ProgramEnd exception; the
    // window confirmed with OK passes through.
    EXPECT_THROW(frmFolderSelect::EndIfCancelled(other), ProgramEnd);
    EXPECT_NO_THROW(frmFolderSelect::EndIfCancelled(window));
}

TEST_F(FolderSelectTest, ADefaultBackupFolderThatIsGoneIsShownAndNamed)
{
    FolderSelectMode = QStringLiteral("BK");
    DefaultBackupFolder = root.filePath(QStringLiteral("gone/away"));
    frmFolderSelect window;
    EXPECT_EQ(window.txtDefPath->text(), QDir::toNativeSeparators(DefaultBackupFolder));
    // The message comes up while the window is being built, before any handler is called.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, DriveDescription + TextByNumber(906));
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(907));
    EXPECT_TRUE(DriveDescription.contains(TextByNumber(899)));
}

TEST_F(FolderSelectTest, DatabaseModeCopiesTheMasterOverALeftoverAndATakenName)
{
    const QString data = folder(QStringLiteral("data"));
    // The copy is made under this interim name and then renamed to master.mdb, so the leftover of
    // an earlier attempt must not stand in its way.
    QFile leftover(data + QStringLiteral("/copymasterfromhome.mdb"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a copy");
    leftover.close();
    QFile old(data + QStringLiteral("/master.mdb"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an old master");
    old.close();

    FolderSelectMode = QStringLiteral("DB");
    frmFolderSelect window;
    EXPECT_EQ(window.windowTitle(), TextByNumber(1039));
    ASSERT_TRUE(window.Dir1_Change(data));
    // Drops whatever opening the window showed, so that only messages from OK count.
    messages.clear();
    window.cmdOk_Click();
    EXPECT_TRUE(messages.shown().isEmpty());
    db::Connection c = db::Connection::create();
    c.Open(data + QStringLiteral("/master.mdb"));
    // Reading the marker proves that the whole program master replaced the old file, and not just
    // that a file of that name exists.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT V FROM MARK")).toString(), QStringLiteral("program master"));
    c.Close();
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/copymasterfromhome.mdb")));
    // DatabasePath ends with a slash, while the folder settings are kept without one.
    EXPECT_EQ(DatabasePath, data + '/');
    EXPECT_EQ(DefaultDbFolder, data);
    EXPECT_EQ(HomePath, data);
    EXPECT_EQ(stored("defaultdb"), data);
}

TEST_F(FolderSelectTest, DatabaseModeKeepsTheOldMasterWhenTheRenameFails)
{
    const QString data = folder(QStringLiteral("data"));
    // A folder named master.mdb with something in it: the rename over it fails.
    QDir().mkpath(data + QStringLiteral("/master.mdb/inside"));
    FolderSelectMode = QStringLiteral("DB");
    frmFolderSelect window;
    ASSERT_TRUE(window.Dir1_Change(data));
    messages.clear();
    window.cmdOk_Click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(1963)));
    EXPECT_TRUE(QDir(data + QStringLiteral("/master.mdb/inside")).exists());
    // The interim copy is removed after the failed rename as well.
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/copymasterfromhome.mdb")));

    // The program's own MDBS folder: HomePath is the program folder.
    ASSERT_TRUE(window.Dir1_Change(program + QStringLiteral("/MDBS")));
    window.cmdOk_Click();
    EXPECT_EQ(HomePath, QDir::cleanPath(program));
    EXPECT_EQ(DatabasePath, program + QStringLiteral("/MDBS/"));
}

TEST(DriveTypes, VolumesByKind)
{
    struct Case {
        const char *type, *device;
        bool removable;
        DriveType expected;
    };
    // The file system type settles network, CD and RAM volumes. For vfat the removable flag
    // decides, except that the floppy device fd0 counts as removable even with the flag off, and
    // an empty type and device give unknown.
    const Case cases[] = {
        {"ext4", "/dev/sda1", false, DriveFixed},   {"vfat", "/dev/sdb1", true, DriveRemovable},
        {"nfs4", "srv:/x", false, DriveNetwork},    {"cifs", "//srv/share", false, DriveNetwork},
        {"iso9660", "/dev/sr0", false, DriveCdRom}, {"tmpfs", "tmpfs", false, DriveRamDisk},
        {"", "", false, DriveUnknown},              {"vfat", "/dev/fd0", false, DriveRemovable},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClassifyVolume(c.type, c.device, c.removable), c.expected) << c.type << " " << c.device;

    ResetProgramState();
    // The answer for a folder that does not exist is 1; the description then holds the path and
    // text 899 in brackets, with a closing blank.
    EXPECT_EQ(drvtype(QStringLiteral("/no/such/folder")), QStringLiteral("1"));
    EXPECT_EQ(DriveDescription, TextByNumber(897) + QStringLiteral(" /no/such/folder (") + TextByNumber(899) + QStringLiteral(") "));
    EXPECT_NE(drvtype(QDir::tempPath()), QStringLiteral("1"));
}

} // namespace

namespace {

// Pictures of the folder window and the zip host in English and Spanish for
// review (<build>/screenshots/<window>-<language>.png).
TEST_F(FolderSelectTest, WindowsInBothLanguages)
{
    // Pictures go to the build folder, so the source tree stays untouched.
    const QString folderShot = QDir(TAVRIN_BUILD_DIR).filePath(QStringLiteral("screenshots"));
    ASSERT_TRUE(QDir().mkpath(folderShot));
    DefaultBackupFolder = folder(QStringLiteral("Backups"));
    for (const auto &[id, language] : {std::pair<int, QString>{1033, "en"}, {1034, "es"}}) {
        // Set before the windows are built, since they take their texts at that point.
        TextLanguage = id;
        LanguageID = id;
        FolderSelectMode = QStringLiteral("BK");
        frmFolderSelect window;
        window.show();
        // Lets the pending layout and paint events run before the window is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QDir(folderShot).filePath("frmFolderSelect-" + language + ".png")));
        frmaddZIP &host = frmaddZIP::host();
        host.show();
        host.addUNZIPTavrin->hide();
        host.lblMsg->setText(TextByNumber(753) + ' ' + frmaddZIP::databaseStoredName());
        QApplication::processEvents();
        EXPECT_TRUE(host.grab().save(QDir(folderShot).filePath("frmaddZIP-" + language + ".png")));
        // The host is shared between calls; it is dropped so that nothing from the English pass
        // carries over into the Spanish one.
        frmaddZIP::discard();
    }
}

} // namespace
