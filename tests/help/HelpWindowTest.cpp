// The help window as the program opens it: by command, by context id and by
// F1 on a control; the full-text search; a missing help file.
#include "HelpContexts.h"
#include "HelpFixture.h"
#include "HelpKey.h"
#include "HelpRoom.h"
#include "ScriptedMessages.h"

#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextTable>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The desk is a member, so each test starts without a help window. Tests call the desk directly,
// or reach it through the installed service when F1 is pressed.
class HelpWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Language and help file are set before anything can ask for help, since the desk opens
        // the file these globals name.
        UseLanguage("en");
        subsystems::install(&desk);
    }
    void TearDown() override
    {
        // The desk is about to be destroyed, so the program must stop pointing at it. The cast
        // gives the null a type, which tells install() which service is meant.
        subsystems::install(static_cast<DesktopServices *>(nullptr));
        // These globals outlive the test. One that switched to Spanish or to a missing file would
        // otherwise leave that to whatever runs next.
        UseLanguage("en");
    }
    // Gives empty text while no window exists, so a comparison fails instead of reading through a
    // null pointer.
    QString title() const { return desk.window() ? desk.window()->topicTitle() : QString(); }

    HelpDesk desk;
};

struct ContextCase {
    const char *lang;
    int context;
    const char *title;
};

TEST_F(HelpWindowTest, ContextOpensItsTopicInTheProgramsLanguage)
{
    const ContextCase cases[] = {
        {"en", 2830, "CS Lymph Nodes (2830)"},
        {"es", 2830, "CS Ganglios linfáticos (2830)"},
        {"en", 400, "Primary Site (400)"},
        {"es", 400, "Sitio primario (400)"},
        {"en", 10217, "Edit results"},
        {"es", 10217, "Resultados de ediciones"},
        {"en", 10370, "System configuration: configurations"},
        // No topic for the id: the default topic.
        {"en", 987654, "Using Tavrin"},
        {"es", 987654, "Uso de Tavrin"},
    };
    // The same desk serves all the cases, so the switches between English and Spanish also check
    // that an existing window changes over to the other help file.
    for (const ContextCase &c : cases) {
        UseLanguage(c.lang);
        desk.ShowHelpContext(c.context);
        ASSERT_NE(desk.window(), nullptr) << c.lang << " " << c.context;
        EXPECT_EQ(title(), QString::fromUtf8(c.title)) << c.lang << " " << c.context;
        EXPECT_TRUE(desk.window()->isVisible());
    }
}

TEST_F(HelpWindowTest, ItemTopicShowsTheProgramsOwnLayout)
{
    desk.ShowHelpContext(2830);
    // This is the HTML of the document as the browser holds it, so it shows what was really
    // loaded, not what the file contains.
    const QString page = desk.window()->browser()->toHtml();
    // Version 11 columns of the program's layout, not version 12's 992-994.
    EXPECT_TRUE(page.contains("Identifies the regional lymph nodes")) << page.toStdString();
    EXPECT_FALSE(page.contains("992-994"));

    // The pages' style sheet applies: the summary is drawn as a ruled table
    // with shaded headings.
    QTextTable *summary = nullptr;
    // Takes the first table directly under the root frame. A frame of another kind sets the
    // pointer back to null, so it is null after the loop when there is no table.
    for (QTextFrame *frame : desk.window()->browser()->document()->rootFrame()->childFrames())
        if ((summary = qobject_cast<QTextTable *>(frame)))
            break;
    ASSERT_NE(summary, nullptr);
    // The headings are in row 0 and the values in row 1. Borders and shading are read from the
    // cell formats, since that is where the style sheet's rules end up.
    const QTextTableCellFormat heading = summary->cellAt(0, 0).format().toTableCellFormat();
    const QTextTableCellFormat value = summary->cellAt(1, 0).format().toTableCellFormat();
    EXPECT_GT(heading.topBorder(), 0);
    EXPECT_EQ(heading.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_GT(value.bottomBorder(), 0);
    EXPECT_EQ(heading.background().color(), QColor(0xe4, 0xe4, 0xe4));
}

TEST_F(HelpWindowTest, CommandsOpenTheDefaultTopicTheContentsAndTheSearch)
{
    desk.ShowHelp(0);
    EXPECT_EQ(title(), "Using Tavrin");
    // Kept to compare at the end. The tab widget found in it also serves the later commands, which
    // holds only if they reuse this window.
    HelpWindow *first = desk.window();
    auto *tabs = first->findChild<QTabWidget *>("tabHelp");
    ASSERT_NE(tabs, nullptr);

    desk.ShowHelp(3);
    // The search box lies somewhere inside its tab page, so it is looked for among the
    // descendants. The contents pane further down is itself the page, and there the name is
    // compared directly.
    EXPECT_EQ(tabs->currentWidget()->findChild<QWidget *>("helpSearchQuery") != nullptr, true);

    desk.ShowHelp(1);
    EXPECT_EQ(title(), "Tavrin Help");
    EXPECT_EQ(tabs->currentWidget()->objectName(), "helpContents");
    // One window per program.
    EXPECT_EQ(desk.window(), first);
}

TEST_F(HelpWindowTest, ContentsPaneListsTheWindowsAndTheLayoutsSectionsOpen)
{
    struct Case {
        const char *lang, *root, *windows;
    };
    const Case cases[] = {{"en", "Tavrin Help", "Windows of the program"},
                          {"es", "Ayuda de Tavrin", "Ventanas del programa"}};
    for (const Case &c : cases) {
        UseLanguage(c.lang);
        desk.ShowHelp(1);
        ASSERT_NE(desk.window(), nullptr);
        auto *pane = desk.window()->findChild<QHelpContentWidget *>("helpContents");
        ASSERT_NE(pane, nullptr);
        // The model belongs to the window's engine, so it is fetched again for each language,
        // after the help has been shown.
        QHelpContentModel *model = desk.window()->engine()->contentModel();
        // The engine fills the contents in a thread of its own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isCreatingContents() && model->rowCount() > 0; },
                                    30000))
            << c.lang;
        // The help file has one top entry, and the chapters are its children. The indexes below
        // are all built from that root.
        ASSERT_EQ(model->rowCount(), 1) << c.lang;
        const QModelIndex root = model->index(0, 0);
        EXPECT_EQ(model->data(root, Qt::DisplayRole).toString(), QString::fromUtf8(c.root));
        QStringList chapters;
        for (int i = 0; i < model->rowCount(root); ++i)
            chapters << model->data(model->index(i, 0, root), Qt::DisplayRole).toString();
        ASSERT_GT(chapters.size(), 5) << chapters.join(" | ").toStdString();
        // The chapter of windows must come first, because the part below takes row 0 under the
        // root to be it.
        EXPECT_EQ(chapters.first(), QString::fromUtf8(c.windows));
        EXPECT_TRUE(chapters.contains("Demographic")) << chapters.join(" | ").toStdString();
        EXPECT_TRUE(chapters.contains("Cancer Identification"));
        // Shown open at its chapters.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->isExpanded(root); }, 5000)) << c.lang;

        // Activating an entry opens its page.
        const QModelIndex windows = model->index(0, 0, root);
        // Ensures there are entries to activate before the first one is used.
        ASSERT_GT(model->rowCount(windows), 20);
        const QModelIndex first = model->index(0, 0, windows);
        // Sends the signal the pane gives when the user activates an entry, without needing the
        // row's position on the screen. The title is read straight afterwards, so the page has to
        // change during this call.
        emit pane->activated(first);
        EXPECT_EQ(title(), model->data(first, Qt::DisplayRole).toString()) << c.lang;
    }
}

TEST_F(HelpWindowTest, SearchFindsTheWordsOfTheItemPages)
{
    desk.ShowHelp(3);
    // The window indexes its help file as it opens.
    QHelpSearchEngine *search = desk.window()->engine()->searchEngine();
    // The index is built in the background, and a search before it is complete could miss pages.
    // wait() runs the event loop until the signal comes, or fails after 60 seconds.
    QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
    ASSERT_TRUE(indexed.wait(60000));
    // The spy is set up before the search starts, so the signal can't come unseen.
    QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
    search->search("lymph nodes");
    ASSERT_TRUE(searched.wait(30000));
    QStringList titles;
    // Asks for the whole range of hits, because the pages looked for may stand anywhere in the
    // ranking.
    for (const QHelpSearchResult &r : search->searchResults(0, search->searchResultCount()))
        titles << r.title();
    EXPECT_TRUE(titles.contains("CS Lymph Nodes (2830)"))
        << search->searchResultCount() << ": " << titles.join(" | ").toStdString();
    // This title doesn't contain the word lymph, so finding it shows that the text of the pages is
    // searched and not just their titles.
    EXPECT_TRUE(titles.contains("Regional Nodes Positive (820)"))
        << titles.join(" | ").toStdString();
}

// The first field has an id of its own and the second has none. F1 on the second must climb to the
// window and use the id set there.
TEST_F(HelpWindowTest, F1OnAControlOpensItsContextOrItsParents)
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(other);
    window.setProperty(HelpContextProperty, help_context::EditResults);
    field->setProperty(HelpContextProperty, 522);
    // The key handler has to be in place before F1 is pressed, or the key would reach the field as
    // an ordinary one.
    InstallHelpKey();
    window.show();
    QApplication::setActiveWindow(&window);

    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    ASSERT_NE(desk.window(), nullptr);
    EXPECT_EQ(title(), "Histologic Type ICD-O-3 (522)");

    // Showing the help may have made its window the active one. The test window is activated again
    // so that the second field can take the focus.
    QApplication::setActiveWindow(&window);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_F1);
    EXPECT_EQ(title(), "Edit results");
}

TEST_F(HelpWindowTest, MissingHelpFileIsNamedAndTheProgramGoesOn)
{
    // Collects the messages the program would show, so that they can be counted and don't hold up
    // the test.
    ScriptedMessages messages;
    HelpFile = QDir(TAVRIN_APP_DIR).filePath("HLHELP/no-such-help.qch");
    desk.ShowHelp(1);
    desk.ShowHelpContext(400);
    EXPECT_EQ(desk.window(), nullptr);
    // Each of the two requests reports the missing file once; the first failure doesn't silence
    // the second.
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(messages.shown()[0].text.contains(QDir::toNativeSeparators(HelpFile)));
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Exclamation);

    // A file that is not a help file is refused the same way.
    HelpFile = QDir(TAVRIN_APP_DIR).filePath("MDBS/MASTER.MDB");
    desk.ShowHelp(0);
    EXPECT_EQ(desk.window(), nullptr);
    // One more message than before, so this refusal was reported once as well.
    ASSERT_EQ(messages.shown().size(), 3);
    EXPECT_TRUE(messages.shown()[2].text.contains("MASTER.MDB"));

    // Sets the help file back to a good one. The same desk must then open it, which shows that the
    // earlier failures left nothing behind that blocks it.
    UseLanguage("en");
    desk.ShowHelpContext(400);
    EXPECT_EQ(title(), "Primary Site (400)");
}

} // namespace
