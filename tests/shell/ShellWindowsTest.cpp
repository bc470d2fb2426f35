/*
 * Checks the small windows of the shell: the splash (frmBeta) with its ways of closing, the About
 * box (frmCompany) and the wait box. The windows take their texts from global state while they are
 * built, so a test sets the language, the versions or the version readers first and constructs the
 * window afterwards. The two readers are replaceable functions that hand back raw bytes, which
 * lets the About box be tested without the libraries themselves. Further tests cover how the
 * version text is formed, how the staging version is fetched through the staging layer, and
 * whether the About box has room for its texts.
 */
#include "QtPrinters.h"
#include "LibraryVersionReaders.h"
#include "LibraryVersions.h"
#include "MlStringModule.h"
#include "ProgramStart.h"
#include "ProgramState.h"
#include "StagingCalls.h"
#include "frmBeta.h"
#include "frmCompany.h"
#include "frmPause.h"
#include "VisualRoutines.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class ShellWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes first, so that it cannot undo the version set for the test.
        ResetProgramState();
        AppVersion = "2.3.0 (02/01/2008)";
    }
    void TearDown() override
    {
        ResetProgramState();
        // The readers are globals that hold a test's lambdas; emptied here, they do not reach the
        // next test of this fixture.
        StagingVersionReader = nullptr;
        ConversionVersionReader = nullptr;
    }
};

TEST_F(ShellWindows, SplashShowsTheNameAndTheVersion)
{
    for (const int language : {1033, 1034}) {
        TextLanguage = language;
        frmBeta splash;
        EXPECT_EQ(splash.Label1->text(), "Tavrin");
        EXPECT_EQ(splash.Label2->text(), TextByNumber(123) + " 2.3.0 (02/01/2008)");
    }
    TextLanguage = 1033;
    // Two blanks are right: text 123 is "Version " with a blank of its own at the end, and the
    // window adds another before the number.
    EXPECT_EQ(frmBeta().Label2->text(), "Version  2.3.0 (02/01/2008)");
}

TEST_F(ShellWindows, SplashClosesByItsTimer)
{
    frmBeta splash;
    // Building the splash must not start the clock; only showing it does.
    EXPECT_FALSE(splash.Timer1->isActive());
    splash.show();
    ASSERT_TRUE(splash.Timer1->isActive());
    EXPECT_EQ(splash.Timer1->interval(), 5000);
    // start(1) also replaces the interval, so the 5000 ms have to be checked before this line.
    splash.Timer1->start(1); // let the tick come now instead of in 5 s
    // qWaitFor runs the event loop while it waits; without that the timer could not tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 2000));
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}

TEST_F(ShellWindows, SplashClosesOnAClickOnEitherLabel)
{
    for (const char *name : {"Label1", "Label2"}) {
        frmBeta splash;
        splash.show();
        QTest::mouseClick(splash.findChild<QLabel *>(name), Qt::LeftButton);
        EXPECT_FALSE(splash.isVisible()) << name;
        // A closed splash must also stop its timer, or a late tick would reach a window already
        // closed.
        EXPECT_FALSE(splash.Timer1->isActive()) << name;
    }
}

TEST_F(ShellWindows, SplashClosesOnAKeyReleased)
{
    frmBeta splash;
    splash.show();
    QTest::keyPress(&splash, Qt::Key_A);
    EXPECT_TRUE(splash.isVisible()) << "the release closes it, not the press";
    QTest::keyRelease(&splash, Qt::Key_A);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1->isActive());
}

TEST_F(ShellWindows, SplashClosesFromItsModalLoop)
{
    frmBeta splash;
    // exec() blocks until the splash closes, so the click is queued beforehand and is delivered
    // once the modal loop runs.
    QTimer::singleShot(0, &splash, [&] { QTest::mouseClick(splash.Label1, Qt::LeftButton); });
    EXPECT_EQ(splash.exec(), QDialog::Accepted);
}

TEST_F(ShellWindows, AboutBoxShowsEveryVersion)
{
    // Ten bytes as from a fixed buffer: six digits and four NULs. The label must show the text
    // before the first NUL only.
    StagingVersionReader = [] { return QByteArray("020550\0\0\0\0", 10); };
    // The same cut with rubbish behind the NUL: of these 24 bytes only "1.4" may appear.
    ConversionVersionReader = [] { return QByteArray("1.4\0garbagegarbage-more", 24); };
    EngineVersion = "4.1";
    frmCompany about;
    EXPECT_EQ(about.windowTitle(), TextByNumber(121));
    EXPECT_EQ(about.Label9->text(), TextByNumber(126));
    EXPECT_EQ(about.cmdOk->text(), TextByNumber(268));
    EXPECT_EQ(about.Label6->text(), "Version  2.3.0 (02/01/2008)");
    EXPECT_EQ(about.lblVetraver->text(), "Version  4.1");
    EXPECT_EQ(about.lblCSVersion->text(), "Version 020550");
    EXPECT_EQ(about.lblNAACCRConversionVersion->text(), "Version 1.4");
    EXPECT_EQ(about.Label4->text(), "Collaborative Staging Algorithm");
    EXPECT_EQ(about.lblVetra->text(), "Vetra dll ");

    about.show();
    QTest::mouseClick(about.cmdOk, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(ShellWindows, AboutBoxWithEmptyLibraryVersions)
{
    // Ten NULs and an array of no bytes both count as an empty version: the label keeps its
    // "Version " and nothing follows.
    StagingVersionReader = [] { return QByteArray(10, '\0'); };
    ConversionVersionReader = [] { return QByteArray(); };
    TextLanguage = 1034;
    frmCompany about;
    EXPECT_EQ(about.lblCSVersion->text(), "Version ");
    EXPECT_EQ(about.lblNAACCRConversionVersion->text(), "Version ");
    EXPECT_EQ(about.Label4->text(), "Collaborative Staging Algorithm") << "design texts in both languages";
}

TEST_F(ShellWindows, AboutBoxReportsAMissingLibrary)
{
    // The staging reader is left null here, which must make the constructor throw. The second half
    // turns it round: staging answers, and the conversion reader's own exception has to come out
    // of the constructor.
    ConversionVersionReader = [] { return QByteArray("1.4"); };
    EXPECT_THROW(frmCompany(), std::runtime_error);
    StagingVersionReader = [] { return QByteArray("1"); };
    ConversionVersionReader = [] () -> QByteArray { throw std::runtime_error("nconv is missing"); };
    EXPECT_THROW(frmCompany(), std::runtime_error);
}

TEST_F(ShellWindows, WaitBoxShowsTheCallersText)
{
    EXPECT_EQ(frmPause().Label1->text(), TextByNumber(284));
    {
        // WaitBox works by scope: its constructor shows the window and sets the wait cursor, and
        // the end of this block takes both back.
        WaitBox wait(TextByNumber(1942));
        EXPECT_TRUE(wait.window()->isVisible());
        EXPECT_EQ(wait.window()->Label1->text(), TextByNumber(1942));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // overrideCursor() is null only when no override is left, so this also catches a cursor set
    // twice and restored once.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(IsFormLoaded("frmPause")) << "the wait box is unloaded";
}

TEST(AppVersion, KeepsTheMonthFirstBeforeTheLanguageIsKnown)
{
    ResetProgramState();
    // 1 February tells the two orders apart: a day-first date would read 01/02/2008.
    EXPECT_EQ(MakeAppVersion(2, 3, 0, QDate(2008, 2, 1)), "2.3.0 (02/01/2008)");
    EXPECT_EQ(MakeAppVersion(10, 0, 12, QDate(2011, 12, 25)), "10.0.12 (12/25/2011)");
    // The running program's own: its version numbers and its file's date.
    const QDate fileDate = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    const QString built = BuildAppVersion();
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+ \\(").match(built).hasMatch()) << built.toStdString();
    EXPECT_TRUE(built.endsWith(" (" + fileDate.toString("MM/dd/yyyy") + ")")) << built.toStdString();
}


// Without a reader of its own the program reads the staging library's
// version through the staging layer; a missing library stops the read.
TEST_F(ShellWindows, TheStagingVersionComesFromTheStagingLibrary)
{
    staging::RecordingCalls fake;
    fake.texts["CStage_VB_get_version"] = "020550";
    staging::InstallStagingCalls(&fake);
    StagingVersionReader = nullptr;
    InstallLibraryVersionReaders();
    const QByteArray version = ReadStagingVersion();
    // The fake is a local object, so its pointer is taken out before the test goes on; the second
    // half needs the layer without it as well.
    staging::InstallStagingCalls(nullptr);
    // QByteArray compares lengths too: the six characters must come back filled with NULs to ten
    // bytes.
    EXPECT_EQ(version, QByteArray("020550\0\0\0\0", 10));
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls[0].name, "CStage_VB_get_version");

    // The test program's folder holds no csdllvb.
    StagingVersionReader = nullptr;
    InstallLibraryVersionReaders();
    try {
        ReadStagingVersion();
        ADD_FAILURE() << "no library, no version";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("csdllvb"), std::string::npos) << e.what();
    }
}

} // namespace

// Every line of the About box shows whole in both languages.
TEST(AboutBox, FitsItsTextsInBothLanguages)
{
    // This test stands outside the fixture and so sets both readers itself; the About box cannot
    // be built without them.
    StagingVersionReader = [] { return QByteArray("020550"); };
    ConversionVersionReader = [] { return QByteArray("1.0"); };
    for (const int language : {1033, 1034}) {
        SCOPED_TRACE(language);
        TextLanguage = language;
        frmCompany about;
        about.show();
        // Lets pending layout and show events run, so that the sizes measured below are the final
        // ones.
        QApplication::processEvents();
        for (const QLabel *label : about.findChildren<QLabel *>()) {
            SCOPED_TRACE(label->objectName().toStdString());
            const QFontMetrics metrics = label->fontMetrics();
            // The text is measured as a single line, so a label that wrapped its text would fail
            // here.
            EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text())) << label->text().toStdString();
            EXPECT_GE(label->height(), metrics.height());
            EXPECT_TRUE(about.rect().contains(label->geometry())) << "inside the box";
        }
        EXPECT_TRUE(about.rect().contains(about.cmdOk->geometry()));
    }
    TextLanguage = 1033;
}
