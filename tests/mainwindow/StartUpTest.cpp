// The main window's load: a first start on a fresh data folder, the order of
// its steps, the title bar and folder settings, the checks of the outside
// libraries, the failure of a step of the second phase, and the preloading
// of pick-list windows.
#include "MainWindowFixture.h"

#include "ExitSequence.h"
#include "FileRoutines.h"
#include "LibraryVersions.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

class StartUpTest : public MainWindowFixture {};

TEST_F(StartUpTest, AFreshDataFolderReachesTheMainWindowReady)
{
    // The streamed text is worked out only when the assertion fails, so ended is read only after a
    // load that did not succeed.
    ASSERT_TRUE(load()) << ended->reason.toStdString() << "\n" << shownMessages().join("\n").toStdString();

    EXPECT_EQ(window->pnlStatus->text(), " Ready");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->pnlLogo->isVisible());
    EXPECT_EQ(window->windowTitle(), "Tavrin");
    for (const char *file : {"TAVRIN.MDB", "CATVALS.MDB", "CONTROL.MDB", "tempmaster.mdb"})
        EXPECT_TRUE(FileExists(QDir(mdbs).filePath(file))) << file;

    // An ASSERT, because the next lines call through CurrentLayout and cannot run without it.
    ASSERT_TRUE(CurrentLayout);
    EXPECT_GT(CurrentLayout->FieldsCount(), 0);
    EXPECT_GT(IdxDxDate, 0);
    // IdxDxDate and IdxAbstractedBy hold positions in the layout, not item numbers, so each is
    // compared with the position that the layout itself gives for its item.
    EXPECT_EQ(IdxDxDate, CurrentLayout->IndexByNAACCRItemNo(390));
    EXPECT_EQ(IdxAbstractedBy, CurrentLayout->IndexByNAACCRItemNo(570));
    EXPECT_EQ(AbstractTableCount, 3);

    // The fakes: the factory-default user, the default configuration, no engine.
    EXPECT_EQ(CurrentUserID, "TV1");
    EXPECT_EQ(window->pnlUserID->text(), "TV1");
    EXPECT_EQ(CurrentConfig.ConfigName, "Default");
    EXPECT_FALSE(EngineReady);
    EXPECT_FALSE(window->MenuItem("mnuPreferences")->isEnabled());
    EXPECT_TRUE(AbstractSaved);
    // Qt gives a null pointer only when no override cursor is left, so every wait cursor set
    // during the load has been taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(messages.shown().isEmpty()) << shownMessages().join("\n").toStdString();
}

TEST_F(StartUpTest, PhaseTwoRunsItsStepsInOrder)
{
    // The two cases differ in both settings: user TV1 gets the user window after the login, user
    // ABC goes straight to the recovery step. engineStarts decides only whether mnuPreferences is
    // enabled.
    struct Case {
        QString loginUser;
        bool userWindow;
        bool engineStarts;
    };
    for (const Case &c : {Case{"TV1", true, true}, Case{"ABC", false, false}}) {
        SCOPED_TRACE(c.loginUser.toStdString());
        // The recorder outlives a single load. Without clearing it, the second case would find the
        // first case's calls in front of its own.
        recorder().calls.clear();
        recorder().loginUser = c.loginUser;
        recorder().engineStarts = c.engineStarts;
        ASSERT_TRUE(load());

        QStringList steps;
        // The calls that preload pick lists depend on the layout table's contents and have a test
        // of their own below, so they are left out of the order compared here.
        for (const QString &call : recorder().calls)
            if (!call.contains("Lookup("))
                steps << call;
        QStringList expected = {"LoadCritFieldCheck", "LoadPromptTables",
                                "InitEdits(" + QDir(AppPath).filePath("Vetra/" + CurMetafile) + ")", "ShowLogin"};
        if (c.userWindow)
            expected << "ShowUserWindow";
        expected << "RecoveryFileRtn(2)";
        EXPECT_EQ(steps, expected);
        // The expected InitEdits path is itself built from CurMetafile. An empty name would match
        // on both sides of that comparison, so the name is checked by itself.
        EXPECT_FALSE(CurMetafile.isEmpty());
        // The recorder keeps the status text as it stood when the prompt tables were loaded; by
        // now it has been replaced by " Ready".
        EXPECT_EQ(recorder().statusAtPromptTables, TextByNumber(531));
        EXPECT_EQ(window->MenuItem("mnuPreferences")->isEnabled(), c.engineStarts);
        EXPECT_EQ(window->pnlStatus->text(), " Ready");

        endRun();
    }
}

TEST_F(StartUpTest, TheTitleBarAndFolderSettingsComeFromTheAbstractsDatabase)
{
    // TAVRIN.MDB has to exist before execOnFile can change it, and it is a start on the fresh
    // folder that makes it.
    firstStart();
    struct Case {
        const char *name;
        QString setup;
        QVariantList params;
        QString title;
        QString backupFolder; // empty: the data folder
    };
    // The order matters: all cases work on the same file, and the last one drops the DBOption
    // table that the UPDATE statements of the others need.
    const Case cases[] = {
        {"DBOption with a title", "UPDATE DBOption SET Titlebar = ?, defaultbk = ?", {"Clinic Registry", "/backups"},
         "Clinic Registry", "/backups"},
        {"a Null title keeps the name", "UPDATE DBOption SET Titlebar = NULL, defaultbk = NULL", {}, "Tavrin", ""},
        {"no DBOption: the default configuration", "DROP TABLE DBOption", {}, "Tavrin", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        execOnFile("TAVRIN.MDB", c.setup, c.params);
        ASSERT_TRUE(load()) << shownMessages().join("\n").toStdString();
        EXPECT_EQ(window->windowTitle(), c.title);
        // A Null folder and a missing table both fall back to the data folder, so an empty
        // expectation is compared with DatabasePath.
        EXPECT_EQ(DefaultBackupFolder, c.backupFolder.isEmpty() ? DatabasePath : c.backupFolder);
        EXPECT_FALSE(SelectFolderPref);
        endRun();
    }
}

TEST_F(StartUpTest, ALibraryOlderThanTheMasterRecordsEndsTheProgram)
{
    // An invalid QVariant is stored as Null, which means that no version is recorded and that
    // library is not held to one. The first two members go into the database, the next two are
    // what the libraries report.
    struct Case {
        QVariant stagingRecorded, conversionRecorded;
        QByteArray staging, conversion;
        QString message; // empty: the start goes on
    };
    const QString older = "Your dll version %1 of %2 is older than the version (%3) this application has been "
                          "configured to use. Please contact your System Administrator.";
    // The first row records "010401 " with a trailing space: the library's 010400 is older, and
    // the message must show the recorded version trimmed. The third row reports 010500, newer than
    // recorded, which is accepted just as an equal version is.
    const Case cases[] = {
        {"010401 ", QVariant(), "010400", "", older.arg("010400", "Collaborative Staging Algorithm", "010401")},
        {"010401", QVariant(), "010401", "", ""},
        {"010401", QVariant(), "010500", "", ""},
        {QVariant(), QVariant(), "", "", ""},
        {QVariant(), "2.0", "", "1.9", older.arg("1.9", "NAACCR Conversion", "2.0")},
        {QVariant(), "2.0", "", "2.0", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.staging + "/" + c.conversion).toStdString());
        // Both columns are written for every case, so a version recorded by an earlier case cannot
        // decide a later one.
        execOnFile("MASTER.MDB", "UPDATE Database_Version SET csversion = ?, naaccrconversionversion = ?",
                   {c.stagingRecorded, c.conversionRecorded});
        // The version arrives as a fixed-width buffer filled up with zero bytes: "010400" comes as
        // 10 bytes, 4 of them zero. The loader has to cut these off, or the message would not
        // match. An empty version is a buffer of zeros only.
        StagingVersionReader = [&c] { return c.staging.leftJustified(10, '\0'); };
        ConversionVersionReader = [&c] { return c.conversion.leftJustified(16, '\0'); };
        messages.clear();
        const bool started = load();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(started);
            EXPECT_TRUE(messages.shown().isEmpty()) << shownMessages().join("\n").toStdString();
        } else {
            EXPECT_FALSE(started);
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].text, c.message);
            EXPECT_EQ(messages.shown()[0].title, "Tavrin");
            EXPECT_FALSE(window->isVisible()) << "the window is shown only in the second phase";
        }
        endRun();
    }
}

TEST_F(StartUpTest, AFailureInPhaseTwoShowsItsMessageAndEndsTheProgram)
{
    // The step named here fails when the load reaches it; the steps before it run as usual.
    recorder().failing << "LoadPromptTables";
    EXPECT_FALSE(load());
    ASSERT_EQ(messages.shown().size(), 1) << shownMessages().join("\n").toStdString();
    const auto &shown = messages.shown()[0];
    // The text is a fixed heading line, a CRLF and then what the failing step reported.
    EXPECT_EQ(shown.text, "Error occurred in MDIFormLoad event.\r\nLoadPromptTables failed(75)");
    EXPECT_EQ(shown.title, "Tavrin");
    EXPECT_EQ(shown.icon(), MsgStyle::Critical);
    EXPECT_FALSE(recorder().calls.contains("ShowLogin")) << "no step after the failing one runs";
    EXPECT_NE(window->pnlStatus->text(), " Ready");

    // What the program's entry then does with the end: no question, the
    // databases closed, the master copy gone, no window left.
    EndProgramNow(ended->exitCode);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(RegistryConnection.isOpen());
    EXPECT_FALSE(FileExists(QDir(mdbs).filePath("tempmaster.mdb")));
    // Still the one message from the load: ending the program added none.
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST_F(StartUpTest, ALayoutThatCannotBeReadIsAPhaseTwoFailure)
{
    firstStart();
    // The load takes the name of its layout table from this row, so a table that does not exist
    // makes the reading of the layout fail.
    execOnFile("CONTROL.MDB", "UPDATE NAACCRParameters SET ControlTableName = 'NoSuchLayout'");
    EXPECT_FALSE(load());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Error occurred in MDIFormLoad event.\r\n"))
        << messages.shown()[0].text.toStdString();
    // No half-read layout may stay behind in the global pointer.
    EXPECT_FALSE(CurrentLayout);
}

TEST_F(StartUpTest, PickListWindowsArePreloadedOncePerTable)
{
    firstStart();
    const QString layoutTable = "NAACCRLayout11";
    // Sets the prompting text of one layout field, found by its item number, in the table the next
    // load reads.
    auto prompt = [&](int item, const QString &spec) {
        execOnFile("CONTROL.MDB", "UPDATE " + layoutTable + " SET PromptingValue = ? WHERE NAACCR_Item_No = ?",
                   {spec, item});
    };
    prompt(523, "HISTOLOGY3(PreLoad)");         // a second field preloading ICD-O-3
    prompt(160, "SpecialGeneric(Race,preload)");
    prompt(161, "SPECIALGENERIC(race,preload)"); // the same table in another case
    prompt(220, "SPECIALGENERIC(Sex)");          // not preloaded
    recorder();
    ASSERT_TRUE(load()) << shownMessages().join("\n").toStdString();

    QStringList lookups;
    for (const QString &call : recorder().calls)
        if (call.contains("Lookup("))
            lookups << call;
    EXPECT_EQ(lookups.count("OpenHistology3Lookup(1,0,Histology3)"), 1);
    EXPECT_EQ(lookups.count("OpenHistology2Lookup(1,0,Histology2)"), 1);
    EXPECT_EQ(lookups.count("OpenPSitesLookup(1,0,HLSites)"), 1);
    QStringList generic = lookups.filter("OpenGridLookup");
    ASSERT_EQ(generic.size(), 1) << lookups.join("\n").toStdString();
    // Items 160 and 161 name the same table in different case, and only the first one met opens
    // the window. Either may come first, but the spelling and the item number must belong
    // together.
    EXPECT_TRUE(generic[0] == "OpenGridLookup(Race,1,0,160)" || generic[0] == "OpenGridLookup(race,1,0,161)")
        << generic[0].toStdString();
    // Three windows come from the layout's histology and site fields and one from Race. The Sex
    // field has no preload mark and adds none.
    EXPECT_EQ(lookups.size(), 4);
}
