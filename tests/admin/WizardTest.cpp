// The backup wizard: the probe, the steps, the drive prompt, the summary and
// Finish; the option pages and the older backup window frmZIP.
#include "AdminFixture.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "ZipHost.h"
#include "frmWizard.h"
#include "frmRestore.h"
#include "frmZIP.h"
#include "frmaddZIP.h"
#include "NewDatabase.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <zip.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WizardTest : public AdminFixture
{
protected:
    // The wizard makes its probe archive while it is being constructed, so the MDBS folder, the
    // database and the paths have to be in place before a test builds one. The connection is
    // closed first, so that the tests pack and compare a finished file.
    void SetUp() override
    {
        AdminFixture::SetUp();
        AppPath = root.filePath(QStringLiteral("program"));
        QDir().mkpath(AppPath + QStringLiteral("/MDBS"));
        DatabasePath = root.filePath(QStringLiteral("data")) + '/';
        QDir().mkpath(DatabasePath);
        database = DatabasePath + QStringLiteral("Tavrin.mdb");
        db::Connection c = OpenNewDatabase(database);
        c.Execute(QStringLiteral("CREATE TABLE ABSTRACTS (ID INTEGER PRIMARY KEY, NAME TEXT)"));
        for (int i = 0; i < 50; ++i)
            c.Execute(QStringLiteral("INSERT INTO ABSTRACTS (NAME) VALUES (?)"), {QStringLiteral("case %1").arg(i)});
        c.Close();
        BackupFolder = root.filePath(QStringLiteral("Backups"));
        QDir().mkpath(BackupFolder);
        // driveReadiness() returns a reference to a replaceable function. The stub's empty answer
        // means "ready", so drive letters like "a:" need no real drive; the true function is kept
        // for TearDown() and for the test that calls it.
        realReadiness = frmWizard::driveReadiness();
        frmWizard::driveReadiness() = [](const QString &) { return QString(); };
    }
    // The readiness function and the stamp folder are static and outlive a test, so they are put
    // back here, whatever the test changed.
    void TearDown() override
    {
        frmWizard::driveReadiness() = realReadiness;
        frmWizard::stampFolder() = QStringLiteral("a:");
        frmaddZIP::discard();
        AdminFixture::TearDown();
    }
    QString archive() const { return BackupFolder + QStringLiteral("/tavrin.zip"); }
    // The summary for the database alone with the default options: the
    // paths as this platform writes them, the database file by its own name,
    // and the fastest level the backup is written with (minimum).
    QString defaultSummary(const QString &diskLine = QString()) const
    {
        const QString nl = QStringLiteral("\r\n");
        // The one file is counted first, then come the archive path with a full stop after it and
        // the tabbed file name. An empty diskLine, as for a backup to a folder, still leaves its
        // line break, so the summary keeps a blank line there.
        return TextByNumber(1232) + QStringLiteral(" 1") + TextByNumber(1233) + TextByNumber(1235) + ' '
               + BackupFolder + QStringLiteral("/tavrin.zip.") + nl + nl + '\t' + DatabasePath
               + QStringLiteral("Tavrin.mdb") + nl + nl + diskLine + nl + TextByNumber(1242) + ' ' + nl + '\t'
               + TextByNumber(1243) + nl + '\t' + TextByNumber(1246) + nl + '\t' + TextByNumber(1248) + nl + '\t'
               + TextByNumber(1251) + nl + '\t' + TextByNumber(1253) + nl;
    }

    QString database;
    std::function<QString(const QString &)> realReadiness;
};

TEST_F(WizardTest, NextGoesToTheSummaryAndBackToTheIntroduction)
{
    frmWizard wizard;
    const QString probe = AppPath + QStringLiteral("/MDBS/temp.zip");
    ASSERT_TRUE(QFile::exists(probe)) << "the probe archive is written at load and kept";
    EXPECT_EQ(ZipHost::entryNames(probe), QStringList(ZipHost::storedName(database)));
    EXPECT_EQ(wizard.disketteCount(), 1);
    EXPECT_EQ(wizard.windowTitle(), TextByNumber(294));
    EXPECT_EQ(wizard.lblArchive->text(), QStringLiteral("\r\n\r\n") + TextByNumber(1275));
    EXPECT_EQ(wizard.step(), 0);
    for (QPushButton *b : {wizard.cmdBack, wizard.cmdNext, wizard.cmdFinish})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    wizard.Form_Activate();
    EXPECT_TRUE(wizard.cmdNext->isEnabled());

    // The option pages have not been opened, so Next goes from step 0 straight to 4, and Back
    // returns the same way.
    wizard.cmdNext_Click();
    EXPECT_EQ(wizard.step(), 4);
    EXPECT_FALSE(wizard.fraStep[0]->isVisibleTo(&wizard));
    EXPECT_TRUE(wizard.fraStep[4]->isVisibleTo(&wizard));
    EXPECT_EQ(wizard.lstSelected->count(), 1);
    EXPECT_TRUE(wizard.cmdFinish->isEnabled());
    EXPECT_TRUE(wizard.cmdBack->isEnabled());
    EXPECT_FALSE(wizard.cmdNext->isEnabled()) << "a fixed drive: Next stays off on the summary";
    EXPECT_EQ(wizard.summaryText(), defaultSummary());

    wizard.cmdBack_Click();
    EXPECT_EQ(wizard.step(), 0);
    EXPECT_FALSE(wizard.cmdBack->isEnabled());
    EXPECT_TRUE(wizard.cmdNext->isEnabled());
    wizard.cmdNext_Click();
    EXPECT_EQ(wizard.step(), 4);
    EXPECT_EQ(wizard.lstSelected->count(), 1) << "the database enters the list once";
    EXPECT_FALSE(QFile::exists(BackupFolder + QStringLiteral("/TESTFILE"))) << "the drive test writes nothing";
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(WizardTest, ADisketteBackupCountsAndLabelsItsDiskettes)
{
    // Both spellings of the drive count as a diskette. The folder is set before the wizard is
    // built because the label text is chosen during construction.
    for (const QString &folder : {QStringLiteral("a:"), QStringLiteral("A:")}) {
        SCOPED_TRACE(folder.toStdString());
        BackupFolder = folder;
        frmWizard wizard;
        const QString date = QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dddd, MMMM dd, yyyy"));
        EXPECT_EQ(wizard.lblArchive->text(),
                  TextByNumber(1266) + QStringLiteral(" 1") + TextByNumber(1267) + QStringLiteral("\n\n") + TextByNumber(1268)
                      + QStringLiteral("\n     ") + date + '\n' + TextByNumber(1271) + QStringLiteral(" 1.  \n\n")
                      + TextByNumber(1273) + ' ' + TextByNumber(1274));
        wizard.Form_Activate();
        wizard.cmdNext_Click();
        EXPECT_EQ(wizard.step(), 4);
        EXPECT_FALSE(wizard.cmdNext->isEnabled());
        EXPECT_TRUE(wizard.summaryText().contains('\t' + TextByNumber(1240) + QStringLiteral(" 1") + TextByNumber(1241)));

        // Finish from the introduction shows the summary first.
        wizard.cmdBack_Click();
        wizard.cmdFinish_Click();
        EXPECT_EQ(wizard.step(), 4);
        EXPECT_TRUE(wizard.finished());
    }
}

TEST_F(WizardTest, ADriveThatIsNotReadyIsAskedForAgainOrEndsTheProgram)
{
    // A file or folder that is not there is no "not ready".
    EXPECT_EQ(realReadiness(root.filePath(QStringLiteral("missing/TESTFILE"))), QString());
    EXPECT_EQ(realReadiness(BackupFolder + QStringLiteral("/TESTFILE")), QString());

    QStringList tested;
    int notReady = 2;
    // notReady counts down as the drive is asked: starting at 2, the calls see 2, 1 and 0, giving
    // two error texts and then "ready". That makes three tests of the drive and two prompts.
    // tested and notReady are captured by reference, so they must outlive the wizards that call
    // this.
    frmWizard::driveReadiness() = [&](const QString &file) {
        tested << file;
        return notReady-- > 0 ? QStringLiteral("No medium found") : QString();
    };
    const QString prompt = QStringLiteral("No medium found") + TextByNumber(1260) + TextByNumber(1261) + TextByNumber(1262);
    {
        frmWizard wizard;
        messages.answer(MsgAnswer::OK).answer(MsgAnswer::OK);
        wizard.cmdNext_Click();
        EXPECT_EQ(tested, QStringList(3, BackupFolder + QStringLiteral("/TESTFILE")));
        ASSERT_EQ(messages.shown().size(), 2);
        EXPECT_EQ(messages.shown()[0].text, prompt);
        EXPECT_EQ(messages.shown()[0].buttons(), MsgStyle::OKCancel);
        EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Information);
        EXPECT_EQ(wizard.step(), 4);
        EXPECT_TRUE(wizard.endReason().isEmpty());
    }
    notReady = 1;
    frmWizard wizard;
    messages.answer(MsgAnswer::Cancel);
    wizard.cmdNext_Click();
    EXPECT_EQ(wizard.step(), 0);
    EXPECT_FALSE(wizard.endReason().isEmpty());
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
}

// Drives the modal wizard: Next, then Finish or Cancel.
void pressLater(const char *button)
{
    // ShowModal() blocks, so the clicks are queued beforehand and run inside the dialog's own
    // event loop, where the wizard is the active modal widget. click() does nothing on a disabled
    // button, and both Next and Finish are off when the wizard is built.
    QTimer::singleShot(0, [button] {
        auto *wizard = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(wizard);
        wizard->findChild<QPushButton *>(QStringLiteral("cmdNext"))->click();
        wizard->findChild<QPushButton *>(QLatin1String(button))->click();
    });
}

TEST_F(WizardTest, FinishWritesTheBackupOnceAndEndsTheProgram)
{
    pressLater("cmdFinish");
    EXPECT_THROW(frmWizard::ShowModal(), ProgramEnd);
    const QStringList entries = ZipHost::entryNames(archive());
    ASSERT_EQ(entries, QStringList(ZipHost::storedName(database)));
    ZipHost::extractAll(archive(), root.filePath(QStringLiteral("out")));
    EXPECT_EQ(contentOf(root.filePath(QStringLiteral("out/")) + entries[0]), contentOf(database));
    EXPECT_EQ(shownTexts(), QStringList(TextByNumber(752)));

    // Cancel returns, with nothing written.
    QFile::remove(archive());
    messages.clear();
    pressLater("cmdCancel");
    EXPECT_NO_THROW(frmWizard::ShowModal());
    EXPECT_FALSE(QFile::exists(archive()));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(WizardTest, AProbeThatCannotBeMadeIsSaidAndCountsOneDiskette)
{
    // Without the database file the probe in the constructor fails. The wizard still opens, says
    // so in one message and falls back to one diskette.
    QFile::remove(database);
    frmWizard wizard;
    EXPECT_EQ(wizard.disketteCount(), 1);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(2702)));
}

TEST_F(WizardTest, TheOptionPagesAreWalkedOneByOneAndSummarised)
{
    frmWizard wizard;
    wizard.Form_Activate();
    // Opening the options goes to step 1 and already puts the database into the list; from here
    // Next takes one page at a time instead of jumping to the summary.
    wizard.cmdOptions_Click();
    EXPECT_EQ(wizard.step(), 1);
    EXPECT_EQ(wizard.lstSelected->count(), 1);
    EXPECT_EQ(wizard.Label2->text(), TextByNumber(317));
    wizard.cmdNext_Click();
    EXPECT_EQ(wizard.step(), 2);
    EXPECT_FALSE(wizard.txtPassword->isEnabled());
    wizard.optFull[1]->click();
    wizard.optEncrypt[0]->click();
    EXPECT_TRUE(wizard.txtPassword->isEnabled() && wizard.lblPassword->isEnabled());
    wizard.txtPassword->setText(QStringLiteral("pw"));
    wizard.optLevel[2]->click();
    wizard.cmdNext_Click();
    EXPECT_EQ(wizard.step(), 3);
    EXPECT_FALSE(wizard.fraSpan->isEnabled()) << "no removable drive";
    wizard.optLFN[1]->click();
    wizard.optComment[0]->click();
    EXPECT_TRUE(wizard.txtComment->isEnabled());
    wizard.cmdNext_Click();
    EXPECT_EQ(wizard.step(), 4);
    for (int text : {1244, 1245, 1249, 1251, 1254, 1255})
        EXPECT_TRUE(wizard.summaryText().contains('\t' + TextByNumber(text) + QStringLiteral("\r\n"))) << text;
    wizard.cmdBack_Click();
    EXPECT_EQ(wizard.step(), 3);
    // With the option pages open, Back walks them too: 4, 3, 2, 1, 0. On arrival at 0,
    // optionPagesShown() is false again.
    wizard.cmdBack_Click();
    wizard.cmdBack_Click();
    wizard.cmdBack_Click();
    EXPECT_EQ(wizard.step(), 0);
    EXPECT_FALSE(wizard.optionPagesShown());

    // Remove empties the list and turns Finish off.
    wizard.lstSelected->setCurrentRow(0);
    wizard.cmdRemove_Click();
    EXPECT_FALSE(wizard.cmdFinish->isEnabled());
    EXPECT_FALSE(wizard.cmdRemove->isEnabled());
}

// The summary's level line names the level the archive is written with:
// the chosen one after the option pages, else the backup's own (the fastest).
TEST_F(WizardTest, TheSummaryNamesTheCompressionLevelUsed)
{
    // The first number is the index of the option clicked, the second the text expected: choice 2
    // must show 1249. Here -1 means that the option pages are not opened, and the summary then
    // shows 1248, the same as choice 1.
    const QList<QPair<int, int>> chosen = {{-1, 1248}, {0, 1247}, {1, 1248}, {2, 1249}, {3, 1250}};
    for (const auto &[choice, text] : chosen) {
        SCOPED_TRACE(choice);
        frmWizard wizard;
        wizard.Form_Activate();
        if (choice >= 0) {
            wizard.cmdOptions_Click();
            wizard.cmdNext_Click();
            wizard.optLevel[size_t(choice)]->click();
            wizard.cmdNext_Click();
        }
        // With a choice, the clicks above have gone from 0 to 1, 2 and 3, and this Next reaches 4.
        // Without one, it goes from 0 to 4 directly.
        wizard.cmdNext_Click();
        ASSERT_EQ(wizard.step(), 4);
        EXPECT_TRUE(wizard.summaryText().contains('\t' + TextByNumber(text) + QStringLiteral("\r\n")));
    }
    // Here the first number is a deflate level and the second the option index, so -1 has another
    // meaning than above: it is zlib's default level and lands in choice 2 with 5 and 6. Level 0
    // is no compression and gives choice 0, 1 and 2 give choice 1, 8 and 9 choice 3.
    const QList<QPair<int, int>> levels = {{-1, 2}, {0, 0}, {1, 1}, {2, 1}, {5, 2}, {6, 2}, {8, 3}, {9, 3}};
    for (const auto &[level, choice] : levels)
        EXPECT_EQ(CompressionChoiceOf(level), choice) << "deflate level " << level;
}

TEST_F(WizardTest, TheOlderWindowWritesTheChosenOptions)
{
    BackupOptions options;
    // The name is given in capitals while the file on disk is "Tavrin.mdb"; the archive must carry
    // the spelling on disk. With fullPath off the entry has no folder part, and with longNames on
    // it is not cut to the short form.
    options.files << DatabasePath + QStringLiteral("TAVRIN.MDB");
    options.fullPath = false;
    options.password = QStringLiteral("s3cret");
    options.level = 0;
    options.longNames = true;
    options.comment = QStringLiteral("Monday");
    frmZIP window(options);
    ASSERT_TRUE(window.DoZIP());
    EXPECT_EQ(ZipHost::entryNames(archive()), QStringList(QStringLiteral("Tavrin.mdb")));
    EXPECT_TRUE(ZipHost::entryEncrypted(archive(), QStringLiteral("Tavrin.mdb")));
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(archive()).constData(), ZIP_RDONLY, &error);
    ASSERT_TRUE(z);
    EXPECT_STREQ(zip_get_archive_comment(z, nullptr, 0), "Monday");
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
    zip_discard(z);
    EXPECT_THROW(ZipHost::extractAll(archive(), root.filePath(QStringLiteral("nopw"))), ZipError);
    ZipHost::extractAll(archive(), root.filePath(QStringLiteral("out")), {}, QStringLiteral("s3cret"));
    EXPECT_EQ(contentOf(root.filePath(QStringLiteral("out/Tavrin.mdb"))), contentOf(database));
    EXPECT_TRUE(messages.shown().isEmpty());

    // Short names, and the progress messages read by their fields.
    EXPECT_EQ(ShortFileName(QStringLiteral("Tavrin.mdb")), QStringLiteral("TAVRIN.MDB"));
    EXPECT_EQ(ShortFileName(QStringLiteral("Tavrin_Deletion.zip")), QStringLiteral("TAVRIN_D.ZIP"));
    // The last dot starts the extension and the earlier ones are dropped: "backup.2024.01" becomes
    // "backup202401", of which the first eight characters remain, in capitals.
    EXPECT_EQ(ShortFileName(QStringLiteral("backup.2024.01.mdb")), QStringLiteral("BACKUP20.MDB"));
    const QString message = QStringLiteral("|compress|||TAVRIN.MDB|||42|");
    // Fields are numbered from 1, and an empty segment counts as one. The leading "|" closes the
    // empty field 1, "compress" is 2, 3 and 4 are empty, the file name is 5, 6 and 7 are empty,
    // and "42" is 8.
    EXPECT_EQ(frmZIP::Field(message, 2), QStringLiteral("compress"));
    EXPECT_EQ(frmZIP::Field(message, 5), QStringLiteral("TAVRIN.MDB"));
    EXPECT_EQ(frmZIP::Field(message, 8), QStringLiteral("42"));
    EXPECT_EQ(frmZIP::Field(QStringLiteral("a|b"), 2), QString()) << "a segment without a \"|\" after it is no field";
}

TEST_F(WizardTest, TheStampNamesTheDisketteAndTheCount)
{
    frmWizard::stampFolder() = root.path();
    // Each number is padded to three digits and the two are joined without a separator, so 2 of 5
    // gives "002005". The second call replaces the file instead of adding a line.
    frmWizard::StampIt(2, 5);
    EXPECT_EQ(contentOf(root.filePath(QStringLiteral("tvstamp.txt"))), QByteArray("002005\r\n"));
    frmWizard::StampIt(12, 12);
    EXPECT_EQ(contentOf(root.filePath(QStringLiteral("tvstamp.txt"))), QByteArray("012012\r\n"));
}

} // namespace

namespace {

// Pictures of the wizard's pages, the older backup window and the restore
// window in English and Spanish, for review (<build>/screenshots).
TEST_F(WizardTest, WindowsInBothLanguages)
{
    const QString shots = QDir(TAVRIN_BUILD_DIR).filePath(QStringLiteral("screenshots"));
    ASSERT_TRUE(QDir().mkpath(shots));
    const auto save = [&](QWidget &window, const QString &name) {
        window.show();
        QApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QDir(shots).filePath(name + QStringLiteral(".png"))));
    };
    for (const auto &[id, language] : {std::pair<int, QString>{1033, "en"}, {1034, "es"}}) {
        // Both ids are set before a window is built, and each window lives in a block of its own,
        // so none of them is carried over into the next language.
        TextLanguage = id;
        LanguageID = id;
        {
            frmWizard wizard;
            save(wizard, QStringLiteral("frmWizard-0-") + language);
            wizard.cmdOptions_Click();
            for (int page = 1; page <= 3; ++page) {
                save(wizard, QStringLiteral("frmWizard-%1-").arg(page) + language);
                wizard.cmdNext_Click();
            }
            save(wizard, QStringLiteral("frmWizard-4-") + language);
        }
        {
            BackupFolder = QStringLiteral("A:");
            frmWizard wizard;
            save(wizard, QStringLiteral("frmWizard-diskette-") + language);
            // frmZIP below writes to this folder and archive() is derived from it, so the drive
            // letter must not stay set.
            BackupFolder = root.filePath(QStringLiteral("Backups"));
        }
        {
            BackupOptions options;
            options.files << database;
            frmZIP window(options);
            window.show();
            // The window makes its archive while events are processed. The loop waits for made(),
            // but for 20 rounds at the most, so it ends even if made() stays false.
            for (int i = 0; i < 20 && !window.made(); ++i)
                QApplication::processEvents();
            save(window, QStringLiteral("frmZIP-") + language);
        }
        {
            frmRestore window;
            window.txtZipFileName->setText(archive());
            save(window, QStringLiteral("frmRestore-") + language);
        }
    }
    // The language ids are global and would otherwise stay Spanish for the tests that follow.
    TextLanguage = 1033;
    LanguageID = 1033;
}

} // namespace
