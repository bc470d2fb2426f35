// The online upgrade: the client over a local upgrade source, the prompt,
// the start-up's offer, and the finishing of an earlier run's upgrade.
#include "MainWindowFixture.h"

#include "MainWindowLoad.h"
#include "ProgramState.h"
#include "UpgradeClient.h"
#include "frmUpgrade.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace {

// The folder is made first, because opening a file for writing does not create its folder. A
// failed ASSERT leaves only this helper; the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file reads as empty bytes, so a comparison with expected contents fails instead of
// stopping the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray SetupBytes = "the new setup program";

// toHex gives lower-case digits, which is why an upper-case digest is a case of its own below.
QString digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace

class UpgradeTest : public MainWindowFixture
{
protected:
    // An upgrade source offering `version`, its setup published with `digest`.
    QString makeSource(const QString &version, const QString &digest, const QString &setupName = "setup.bin")
    {
        // Every call writes to the same folder, so a new source replaces the one before it. The
        // setup is stored as setup.bin whatever setupName says; that name goes only into
        // upgrade.ini.
        const QString source = QDir(root.path()).filePath("source");
        writeFile(QDir(source).filePath("setup.bin"), SetupBytes);
        writeFile(QDir(source).filePath("upgrade.ini"),
                  QString("[Upgrade]\nVersion=%1\nSetup=%2\nSHA256=%3\n").arg(version, setupName, digest).toUtf8());
        return source;
    }
    QString upgradeFolder() const { return QDir(programFolder).filePath("upgrade"); }
    void TearDown() override
    {
        // This setting is kept in the user's own settings store, outside the temporary folder.
        // Left there, it would offer an upgrade to whichever test or program starts next.
        QSettings("Tavrin", "Tavrin").remove("Upgrade/SourceFolder");
        MainWindowFixture::TearDown();
    }
};

TEST_F(UpgradeTest, TheClientOffersOnlyANewerProgramOfItsSource)
{
    const QVersionNumber program(1, 2, 0);
    struct Case {
        const char *name;
        QString version, setup;
        bool source;
        int status;
    };
    // Version parts compare as numbers: 1.10.0 is newer than 1.2.0 because 10 is greater than 2,
    // though as text it would sort before it. A source that is there but lacks a version, or names
    // a setup outside its folder, is unreadable rather than up to date.
    const Case cases[] = {
        {"no source set", "9.0.0", "setup.bin", false, upgrade::NoSource},
        {"newer", "1.10.0", "setup.bin", true, upgrade::UpgradeAvailable},
        {"same", "1.2.0", "setup.bin", true, upgrade::UpToDate},
        {"older", "1.1.9", "setup.bin", true, upgrade::UpToDate},
        {"no version", "", "setup.bin", true, upgrade::SourceUnreadable},
        {"a setup outside the source", "9.0.0", "../setup.bin", true, upgrade::SourceUnreadable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = makeSource(c.version, digestOf(SetupBytes), c.setup);
        upgrade::UpgradeClient client(c.source ? source : QString(), program);
        EXPECT_EQ(client.CheckForUpgrade(), c.status);
    }
    // A folder that does not exist counts as no source, the same as an empty path, and not as an
    // unreadable one.
    upgrade::UpgradeClient empty(QDir(root.path()).filePath("nothing-here"), program);
    EXPECT_EQ(empty.CheckForUpgrade(), upgrade::NoSource);
}

TEST_F(UpgradeTest, TheFetchedSetupIsCheckedAgainstItsDigest)
{
    struct Case {
        const char *name;
        QString digest;
        bool verified;
    };
    const Case cases[] = {
        {"matching", digestOf(SetupBytes), true},
        {"matching, upper case", digestOf(SetupBytes).toUpper(), true},
        {"another file's", digestOf("something else"), false},
        {"none published", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        upgrade::UpgradeClient client(makeSource("9.0.0", c.digest), QVersionNumber(1, 0, 0));
        client.SetUpgradeFolder(upgradeFolder());
        // The check must come first, and it reports the upgrade as available even when the digest
        // is wrong or missing. Only VerifyDownload judges the digest.
        ASSERT_EQ(client.CheckForUpgrade(), upgrade::UpgradeAvailable);
        ASSERT_TRUE(client.DownloadUpgrade()) << client.LastError().toStdString();
        // The fetched file gets the fixed name hlsetup.exe, whatever the source calls its setup.
        EXPECT_EQ(readFile(QDir(upgradeFolder()).filePath("hlsetup.exe")), SetupBytes);
        EXPECT_EQ(client.VerifyDownload(), c.verified);
        // An error text must be there exactly when the verification fails; a missing digest is a
        // failure, not a reason to skip the check.
        EXPECT_EQ(client.LastError().isEmpty(), c.verified) << client.LastError().toStdString();
    }
}

TEST_F(UpgradeTest, YesStartsTheVerifiedSetupWithItsCommandLine)
{
    // No SetUpgradeFolder is called in this test: the folder for the download and the /p argument
    // both follow from AppPath, so it is set before the prompt is made.
    AppPath = programFolder;
    upgrade::UpgradeClient client(makeSource("9.0.0", digestOf(SetupBytes)), QVersionNumber(1, 0, 0));
    ASSERT_EQ(client.CheckForUpgrade(), upgrade::UpgradeAvailable);
    frmUpgrade prompt(client);
    // winId makes the native window if there is none yet, so the handle is known before the click
    // and can be compared with the /h argument.
    const WId handle = prompt.winId();
    QString started;
    QStringList arguments;
    // Takes the place of starting a process: it keeps what would have been run and reports
    // success.
    prompt.startSetup = [&](const QString &program, const QStringList &args) {
        started = program;
        arguments = args;
        return true;
    };
    // The handler is called directly, without showing the dialog, so no event loop is needed.
    prompt.cmdYes_Click();
    EXPECT_TRUE(UpgradeAccepted);
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_EQ(started, QDir(upgradeFolder()).filePath("hlsetup.exe"));
    ASSERT_EQ(arguments.size(), 4);
    EXPECT_EQ(arguments[0], "/h" + QString::number(handle));
    EXPECT_EQ(arguments[1], "/p" + QDir::toNativeSeparators(programFolder));
    EXPECT_TRUE(arguments[2].startsWith("/n"));
    EXPECT_EQ(arguments[3], "/r");
    EXPECT_EQ(prompt.Label1->text(), "The download may take a few minutes.");
    // isVisibleTo asks whether the button would show if the prompt did. isVisible would be false
    // in any case here, as the prompt is never shown.
    EXPECT_FALSE(prompt.cmdYes->isVisibleTo(&prompt));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(UpgradeTest, AFailedOrUnverifiedUpgradeIsReportedAndNotStarted)
{
    AppPath = programFolder;
    struct Case {
        const char *name;
        QString digest;
        bool removeSetup;
        bool starts;
        QString reason;
    };
    // Each case stops one step later than a plain refusal would show: at the digest, at the fetch,
    // and at the start of a setup that was fetched and verified.
    const Case cases[] = {
        {"unverified", digestOf("tampered"), false, true, "does not match the digest"},
        {"fetch fails", digestOf(SetupBytes), true, true, "cannot be fetched"},
        {"setup does not start", digestOf(SetupBytes), false, false, "cannot be started"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = makeSource("9.0.0", c.digest);
        upgrade::UpgradeClient client(source, QVersionNumber(1, 0, 0));
        ASSERT_EQ(client.CheckForUpgrade(), upgrade::UpgradeAvailable);
        // Removed only after the check, so the upgrade is still on offer and the fetch is the step
        // that fails.
        if (c.removeSetup)
            QFile::remove(QDir(source).filePath("setup.bin"));
        frmUpgrade prompt(client);
        bool started = false;
        prompt.startSetup = [&](const QString &, const QStringList &) {
            started = true;
            return c.starts;
        };
        messages.clear();
        prompt.cmdYes_Click();
        EXPECT_FALSE(UpgradeAccepted);
        EXPECT_EQ(prompt.result(), QDialog::Rejected);
        // started tells that startSetup was called, not that it succeeded. It is true only in the
        // third case, where the call returns false; the other two must never get that far.
        EXPECT_EQ(started, !c.removeSetup && c.digest == digestOf(SetupBytes));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.shown()[0].text.contains(c.reason)) << messages.shown()[0].text.toStdString();
    }
}

TEST_F(UpgradeTest, TheStartUpOffersTheUpgradeOnlyWhenTheSettingIsOn)
{
    execOnFile("MASTER.MDB", "UPDATE Preferences SET AutoUpgrade = ? WHERE TVDefault <> 0", {-1});
    struct Case {
        const char *name;
        bool autoUpgrade;
        QString digest;
        const char *button; // what the user presses in the prompt; nullptr: no prompt expected
        int messagesShown;
    };
    const Case cases[] = {
        {"setting off", false, digestOf(SetupBytes), nullptr, 0},
        {"declined", true, digestOf(SetupBytes), "cmdNo", 0},
        {"accepted, unverified", true, digestOf("tampered"), "cmdYes", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is stored in the Preferences row marked as the default, with -1 for on and 0
        // for off.
        execOnFile("MASTER.MDB", "UPDATE Preferences SET AutoUpgrade = ? WHERE TVDefault <> 0",
                   {c.autoUpgrade ? -1 : 0});
        // The start-up takes its source from this setting, so it is written before load(). Version
        // 99.0.0 is there to be newer than the running program.
        QSettings("Tavrin", "Tavrin").setValue("Upgrade/SourceFolder", makeSource("99.0.0", c.digest));
        QString prompted;
        // The handler is set up before load(), because the modal prompt holds load() until a
        // button is pressed.
        if (c.button)
            whenModalShown([&](QWidget *prompt) {
                prompted = prompt->objectName();
                if (auto *button = prompt->findChild<QPushButton *>(c.button))
                    button->click();
            });
        messages.clear();
        ASSERT_TRUE(load()) << "the start goes on: " << shownMessages().join("\n").toStdString();
        // With the setting off the name stays empty, which shows that no prompt was answered even
        // though the source has a newer version.
        EXPECT_EQ(prompted, c.button ? "frmUpgrade" : "");
        EXPECT_EQ(window->pnlStatus->text(), " Ready");
        // False in the accepted case too: the digest does not match, so the setup is not started
        // and the program must not end for it.
        EXPECT_FALSE(UpgradeAccepted);
        EXPECT_EQ(messages.shown().size(), c.messagesShown) << shownMessages().join("\n").toStdString();
        endRun();
    }
}

// The first call has no patch: it removes the log and leaves the setup alone. With a patch in
// place the setup takes the patch's contents, and because PATCH.ZZZ is copied and not moved, a
// further call does the same again with the same result.
TEST_F(UpgradeTest, APendingPatchReplacesTheSetupProgramAtEveryStart)
{
    const QDir folder(upgradeFolder());
    writeFile(folder.filePath("hlsetup.exe"), "old");
    writeFile(folder.filePath("hlupgrade.log"), "log");
    FinishPendingUpgrade(programFolder);
    EXPECT_EQ(readFile(folder.filePath("hlsetup.exe")), "old") << "no patch, no change";
    EXPECT_FALSE(QFile::exists(folder.filePath("hlupgrade.log")));

    writeFile(folder.filePath("PATCH.ZZZ"), "patched");
    FinishPendingUpgrade(programFolder);
    EXPECT_EQ(readFile(folder.filePath("hlsetup.exe")), "patched");
    EXPECT_TRUE(QFile::exists(folder.filePath("PATCH.ZZZ")));
    FinishPendingUpgrade(programFolder);
    EXPECT_EQ(readFile(folder.filePath("hlsetup.exe")), "patched");
}
