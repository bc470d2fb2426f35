// F5 on a breast abstract through the built staging library: the derived
// fields are written, the grid shows them and the engine copy is made
// again; the dates and codes that stop the key; and screenshots of the
// result window and of a real schema table in both languages
// (<build>/screenshots/staging-*.png).
#include "StagingFixture.h"

#include "CollabStaging.h"
#include "CsSchemaTable.h"
#include "LookupsRoom.h"
#include "MlStringModule.h"
#include "frmCollabLookup.h"
#include "frmCollabResult.h"

#include "ProgramState.h"
#include "VisualRoutines.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

// Runs the staging tests against the real library instead of recorded answers. The library is a
// member, so it outlives TearDown and stays valid for each call made in a test body.
class StagingEndToEnd : public StagingFixture
{
protected:
    void SetUp() override
    {
        StagingFixture::SetUp();
        // Comes after the base SetUp so that this library is the one in force during the test.
        staging::InstallStagingCalls(&library);
    }
    void TearDown() override
    {
        // A failed check can leave the table window open. When none is loaded the cast gives null,
        // and deleting null does nothing.
        delete qobject_cast<frmCollabLookup *>(FindLoadedForm("frmCollabLookup"));
        StagingFixture::TearDown();
    }
    staging::BoundLibrary library{QStringLiteral(TAVRIN_APP_DIR)};
};

TEST_F(StagingEndToEnd, F5OnABreastAbstractWritesTheDerivedFieldsShowsThemAndReloadsTheEngine)
{
    breastCase();
    // F5 acts only while a derived item is selected, here 2940.
    selectField(2940);
    // Only these two fields get a grid row, so exactly two cells are expected although all the
    // derived fields are written.
    const int tRow = 3, stageRow = 9;
    CurrentLayout->setFieldRow(CurrentLayout->IndexByFieldName("DerivedT"), qint16(tRow));
    CurrentLayout->setFieldRow(CurrentLayout->IndexByFieldName("DerivedStageGroup"), qint16(stageRow));
    answerResult(true);
    RoomLookups().ComputeStagingFromEntry();
    ASSERT_TRUE(resultShown);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
    EXPECT_FALSE(CollabResult().m_blnError) << shownMessage.toStdString();
    // 15 mm, confined to the breast, no nodes, no metastases: T1c N0 M0, stage I.
    EXPECT_EQ(field("DerivedT"), "18");
    // The fields hold codes and the window shows their display texts: 18 for T appears as T1c, 00
    // for N as N0, and stage group 10 as Stage I.
    EXPECT_EQ(field("DerivedN"), "00");
    EXPECT_EQ(field("DerivedM"), "00");
    EXPECT_EQ(field("DerivedStageGroup"), "10");
    EXPECT_EQ(field("DerivedSS1977"), "1");
    EXPECT_EQ(field("DerivedSS2000"), "1");
    for (const char *flag : {"DerivedTNMFlag", "DerivedSS77Flag", "DerivedSS2000Flag"})
        EXPECT_EQ(field(flag), "1") << flag;
    EXPECT_EQ(field("CSVerLatest"), "020550");
    EXPECT_EQ(field("CSVer1st"), "020550");
    EXPECT_EQ(grid.cells, (QStringList{QString("%1,1:18").arg(tRow), QString("%1,1:10").arg(stageRow)}));
    // One load with -1 after the write, so that the engine's copy holds the new values.
    EXPECT_EQ(bridge.loads, QList<int>{-1});
    EXPECT_TRUE(AbstractChanged);
    EXPECT_EQ(shownAjcc, "pT1c    pN0    cM0    Stage I");
}

TEST_F(StagingEndToEnd, F5WithoutSiteOrWithAnEarlyDateComputesNothing)
{
    // This date is before 2004. F5 reports it and shows no window, yet the engine copy is still
    // loaded once. An empty site, tested next, stops earlier and causes no load.
    breastCase("05/01/2003");
    selectField(2950);
    RoomLookups().ComputeStagingFromEntry();
    EXPECT_FALSE(resultShown);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text, "Unable to compute with missing or invalid DxDate");
    EXPECT_EQ(messages.shown().first().title, "Compute Collaborative Staging");
    EXPECT_EQ(bridge.loads, QList<int>{-1});
    EXPECT_EQ(field("DerivedTNMFlag"), "");

    // Both recordings are emptied so that the counts below belong to the second key press.
    messages.clear();
    bridge.loads.clear();
    breastCase();
    setField("PSite", "");
    RoomLookups().ComputeStagingFromEntry();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text,
              "Cannot get the lookup since either Primary Site or Histology Type or both are missing.");
    EXPECT_TRUE(bridge.loads.isEmpty());

    // Not a derived item, or no staging chosen: F5 does nothing.
    messages.clear();
    setField("PSite", "C509");
    // 2800 is an input item, so the key is ignored there. Next a derived item is selected but the
    // preference is 0, which asks for no group. Neither case may show a message or load anything.
    selectField(2800);
    RoomLookups().ComputeStagingFromEntry();
    selectField(2940);
    CSCalculationPref = 0;
    RoomLookups().ComputeStagingFromEntry();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(bridge.loads.isEmpty());
}

TEST_F(StagingEndToEnd, ScreenshotsOfTheResultWindowAndASchemaTable)
{
    const QString folder = QDir(TAVRIN_BUILD_DIR).filePath("screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto &[language, name] : {std::pair<int, QString>{1033, "en"}, {1034, "es"}}) {
        // Set before the case is filled and the windows are opened, so that their texts and the
        // reading of the date follow the same language.
        TextLanguage = language;
        LanguageID = language;
        // Both strings mean 15 March 2005, written month first in English and day first in
        // Spanish.
        breastCase(language == 1033 ? "03/15/2005" : "15/03/2005");
        CSCalculationPref = 5; // AJCC and SEER 1977: the note on partial choices shows
        setField("CSExt", "85"); // an extension the schema does not know: a message
        QImage result;
        // This runs while ComputeCollaborativeStage is waiting for the window. It must close the
        // window itself, or the call would not return. The image is captured by reference and
        // outlives the call.
        whenResultShown([&result](frmCollabResult &window) {
            // Lets pending layout and paint events finish before the picture is taken.
            QApplication::processEvents();
            result = window.grab().toImage();
            window.reject();
        });
        ComputeCollaborativeStage();
        ASSERT_FALSE(result.isNull());
        EXPECT_TRUE(result.save(QDir(folder).filePath("staging-result-" + name + ".png")));

        selectField(2810);
        // Unlike the result window, the table window stays open after the call, so it is looked up
        // by name and can be resized and scrolled.
        ShowCsSchemaTable("C509", "8500", 2);
        auto *window = qobject_cast<frmCollabLookup *>(FindLoadedForm("frmCollabLookup"));
        ASSERT_NE(window, nullptr);
        window->resize(720, 900);
        QApplication::processEvents();
        EXPECT_GT(window->grid()->rowCount(), 10);
        EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath("staging-schema-table-" + name + ".png")));
        // Scrolls until the lower edge of the grid is 300 pixels below the top of the view, which
        // brings what follows the grid into the picture. With the grid at y 100 and 2000 high, the
        // value is 1800. A scroll bar holds a value that is too large at its maximum.
        window->verticalBar()->setValue(window->grid()->y() + window->grid()->height() - 300);
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().toImage().save(QDir(folder).filePath("staging-schema-footnotes-" + name + ".png")));
        // Removed so that the next language opens a window of its own and does not find this one.
        delete window;
    }
}

// Only valid codes have a schema: F4 on a staging field of a case whose
// histology or site is no valid code shows the message and no table, F5
// shows the library's message and its flags, marks the error and empties
// the derived fields.
TEST_F(StagingEndToEnd, AnInvalidSiteOrHistologyHasNoSchemaOnF4AndF5)
{
    struct Row { const char *site, *histology, *why; };
    // One row for each cause: the first is refused for its histology, the second for its site. The
    // last text is the part of the library's message that must appear on F5.
    const Row rows[] = {
        {"C000", "8724", "The histology is not a valid code."},
        {"C007", "9590", "The primary site is not a valid code."},
    };
    for (const Row &r : rows) {
        messages.clear();
        resultShown = false;
        breastCase();
        setField("PSite", r.site);
        setField("HistTypeICDO3", r.histology);
        // An old value, so that the emptying on F5 can be told from a field that was empty all
        // along.
        setField("DerivedT", "18");
        selectField(2810);
        ShowCsSchemaTable(r.site, r.histology, 2);
        // No table window may exist, not even an empty one.
        EXPECT_EQ(FindLoadedForm("frmCollabLookup"), nullptr) << r.site;
        ASSERT_EQ(messages.shown().size(), 1) << r.site;
        EXPECT_EQ(messages.shown().first().text,
                  QString("No CS schema is defined for this site and histology; PSite = %1 Histology = %2 Make sure "
                          "these codes are valid.")
                      .arg(r.site, r.histology));

        // F5 needs a derived item, so the selection moves on from the input item used for F4.
        selectField(2940);
        QImage shot;
        whenResultShown([&shot](frmCollabResult &window) {
            QApplication::processEvents();
            shot = window.grab().toImage();
            // The window is accepted, not closed, so the test also shows that OK after an error
            // does not write derived values back.
            window.cmdOk->click();
        });
        RoomLookups().ComputeStagingFromEntry();
        ASSERT_TRUE(resultShown) << r.site;
        const QString folder = QDir(TAVRIN_BUILD_DIR).filePath("screenshots");
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(shot.save(QDir(folder).filePath(QString("staging-no-schema-%1.png").arg(r.site))));
        EXPECT_TRUE(CollabResult().m_blnError) << r.site;
        EXPECT_TRUE(shownMessage.contains(r.why)) << shownMessage.toStdString();
        // This line and the next come from two different groups, AJCC and SEER 2000, so the
        // failure is interpreted for more than one group.
        EXPECT_TRUE(shownMessage.contains("T lookup failed.")) << shownMessage.toStdString();
        EXPECT_TRUE(shownMessage.contains("SEER Summary Stage 2000 lookup failed.")) << shownMessage.toStdString();
        // Samples from the twelve derived fields: values of two groups and one flag, each of which
        // must be empty and not blank.
        for (const char *name : {"DerivedT", "DerivedStageGroup", "DerivedSS2000", "DerivedTNMFlag"})
            EXPECT_EQ(field(name), "") << name << " of " << r.site;
    }
}
