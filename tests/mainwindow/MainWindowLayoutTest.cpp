// The main window's menus, toolbar and status panels in both languages, the
// layout of the status bar, and screenshots of the window for review
// (<build>/screenshots/mainwindow-<language>.png).
#include "MainWindowFixture.h"

#include "DateForms.h"
#include "MainMenu.h"
#include "MlStringModule.h"
#include "PrinterSetupDialog.h"
#include "ProgramPrinter.h"
#include "ProgramState.h"
#include "frmCompany.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

// Tests the window's appearance without running its load: build() only constructs it and sets the
// captions. Anything the load would fill in has to be set by the test itself.
class MainWindowLayoutTest : public MainWindowFixture
{
protected:
    // The pointer does not own the window, so a test that builds in a loop deletes the old window
    // before it calls this again.
    void build(int language)
    {
        // The language must be set before SetCaptions, which takes the texts in the language in
        // use.
        TextLanguage = LanguageID = language;
        window = new frmTavrin;
        window->SetCaptions();
    }
};

TEST_F(MainWindowLayoutTest, MenusTakeTheirCaptionsByNumberInBothLanguages)
{
    for (const int language : {1033, 1034}) {
        SCOPED_TRACE(language);
        build(language);
        // Lists each top menu followed by its own items, which is the order of MainMenuEntries(),
        // so one index serves both lists.
        QList<QAction *> inOrder;
        for (QAction *top : window->menuBar()->actions())
            inOrder << top << top->menu()->actions();
        // Stops the test on a different length, because the loop below indexes both lists
        // together.
        ASSERT_EQ(inOrder.size(), MainMenuEntries().size());
        for (int i = 0; i < inOrder.size(); ++i) {
            const MainMenuEntry &e = MainMenuEntries()[i];
            QAction *action = inOrder[i];
            SCOPED_TRACE(e.name);
            // For an entry that is itself a menu the caption is read from the menu's title; for an
            // item it is the action's text.
            const QString caption = e.kind == MainMenuEntry::Menu ? action->menu()->title() : action->text();
            if (e.kind == MainMenuEntry::Separator)
                EXPECT_TRUE(action->isSeparator());
            else if (e.text == 0)
                EXPECT_EQ(caption, QString::fromLatin1(e.design)) << "a design caption in both languages";
            else
                EXPECT_EQ(caption, TextByNumber(e.text));
            EXPECT_EQ(action->isVisible(), !e.hidden);
            if (!e.hidden) { // a hidden action also reads as disabled
                EXPECT_EQ(action->isEnabled(), !e.disabled);
            }
        }
        EXPECT_EQ(window->cmdClose->text(), TextByNumber(1773));
        EXPECT_EQ(window->cmdNewAbs->toolTip(), TextByNumber(1778));
        EXPECT_EQ(window->cmdEdits->toolTip(), TextByNumber(1776));
        EXPECT_EQ(window->pnlLogo->text(), " Hollin ");
        EXPECT_EQ(window->pnlUserID->text(), "TV1");
        EXPECT_TRUE(window->cmdRegQuery->isVisibleTo(window)) << "the registry query system is reachable";
        delete window.data();
    }
    // The loop ended with 1034, so the text table still answers in Spanish here.
    EXPECT_EQ(TextByNumber(6), "&Archivo");
}

TEST_F(MainWindowLayoutTest, TheStatusBarFollowsTheWindowWidth)
{
    build(1033);
    window->show();
    // Goes from wide to narrow, so the second pass also shows that the panels move back when the
    // window shrinks.
    for (const int width : {1200, 800}) {
        SCOPED_TRACE(width);
        window->resize(width, 600);
        QApplication::processEvents();
        const int right = window->width();
        // QRect::right() is x + width - 1, hence the + 1. The gap is 235 / 15 = 15.67 pixels, so
        // in a window 1200 wide the logo should end near 1184.33; the tolerance of 1.5 leaves room
        // for rounding to whole pixels.
        EXPECT_NEAR(window->pnlLogo->geometry().right() + 1, right - 235 / 15.0, 1.5) << "the logo ends near the edge";
        EXPECT_LT(window->pnlStatus->geometry().right(), window->pnlDate->x());
        EXPECT_LT(window->pnlDate->geometry().right(), window->pnlUserID->x());
        EXPECT_LT(window->pnlUserID->geometry().right(), window->pnlLogo->x());
        EXPECT_EQ(window->cmdAbsHelp->x(), right - 40);
        // The bar is measured against the width of the status panel, not of the window: it ends 50
        // / 15 = 3.33 pixels before the panel does.
        EXPECT_NEAR(window->pnlBar->geometry().right() + 1, window->pnlStatus->width() - 50 / 15.0, 1.5);
    }
    // At this width the other panels take up all the room, and the status panel must stop at 0
    // instead of getting a negative width.
    window->resize(100, 600);
    QApplication::processEvents();
    EXPECT_EQ(window->pnlStatus->width(), 0) << "a narrow window leaves no room for the status text";

    // Minimised, nothing is laid out; restored, the panels follow again.
    window->resize(900, 600);
    window->showMinimized();
    const QRect before = window->pnlLogo->geometry();
    window->resize(1100, 600);
    // Called directly, so the unchanged geometry proves that FixPanels itself does nothing while
    // minimised, and not merely that no resize event arrived.
    window->FixPanels();
    EXPECT_EQ(window->pnlLogo->geometry(), before);
    window->showNormal();
    window->resize(1100, 600);
    QApplication::processEvents();
    // The remembered geometry belongs to a width of 900. At 1100 the logo has to sit further
    // right, as it keeps its distance from the right edge.
    EXPECT_NE(window->pnlLogo->geometry(), before);
}

TEST_F(MainWindowLayoutTest, TheDatePanelShowsTodayInTheOrderOfTheLanguage)
{
    const QDate today = QDate::currentDate();
    // 5 March 2024 would read 03/05/2024 under 1033 and 05/03/2024 under 1034.
    for (const auto &[language, form] : {std::pair<int, QString>{1033, "MM/dd/yyyy"}, {1034, "dd/MM/yyyy"}}) {
        build(language);
        window->FixPanels();
        EXPECT_EQ(window->pnlDate->text(), today.toString(form));
        delete window.data();
    }
}

TEST_F(MainWindowLayoutTest, ScreenshotsInBothLanguages)
{
    const QString folder = QDir(TAVRIN_BUILD_DIR).filePath("screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto &[language, name] : {std::pair<int, QString>{1033, "en"}, {1034, "es"}}) {
        build(language);
        window->resize(1024, 700);
        window->show();
        window->FixPanels();
        // Neither the load nor a login has run, so the panels get sample contents by hand to be
        // visible in the picture.
        window->pnlStatus->setText(TextByNumber(360));
        window->pnlUserID->setText("ABC");
        window->pnlLogo->show();
        QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        // The image is measured in device pixels and the window in logical ones, so the two agree
        // only on a screen with a scale factor of 1.
        EXPECT_EQ(shot.size(), window->size());
        EXPECT_TRUE(shot.save(QDir(folder).filePath("mainwindow-" + name + ".png")));

        // Each menu opened, for the captions.
        for (QAction *top : window->menuBar()->actions()) {
            QMenu *menu = top->menu();
            // popup() returns at once, where exec() would wait for a choice. The events processed
            // next let the menu paint before it is grabbed.
            menu->popup(window->mapToGlobal(QPoint(0, 0)));
            QApplication::processEvents();
            EXPECT_TRUE(menu->grab().save(
                QDir(folder).filePath("menu-" + menu->objectName() + "-" + name + ".png")));
            menu->hide();
        }
        // The About box and the printer setup of the File menu.
        frmCompany about;
        about.show();
        QApplication::processEvents();
        EXPECT_TRUE(about.grab().save(QDir(folder).filePath("about-" + name + ".png")));
        // Neither dialog has the main window as its parent, so deleting the window below leaves
        // them alone; they go at the end of the pass.
        PrinterSetupDialog printerSetup(ProgramPrinter());
        printerSetup.show();
        QApplication::processEvents();
        EXPECT_TRUE(printerSetup.grab().save(QDir(folder).filePath("printersetup-" + name + ".png")));
        delete window.data();
    }
}

// Alt and a letter reach one item of an open menu, and one menu of the bar.
TEST_F(MainWindowLayoutTest, EveryMenuHasDistinctAccessKeysInBothLanguages)
{
    // Returns the letter after the first ampersand in lower case: "&Archivo" gives 'a'. Case is
    // dropped because Alt+A and Alt+a are the same key. A caption without an ampersand, or with
    // one as its last character, gives a null QChar, which the checks below report.
    auto accessKey = [](const QString &caption) {
        const int amp = caption.indexOf(QLatin1Char('&'));
        return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toLower() : QChar();
    };
    for (const int language : {1033, 1034}) {
        SCOPED_TRACE(language);
        build(language);
        // One map for the bar and a new one for each menu: a letter may appear again in another
        // menu, since only one menu is open at a time.
        QMap<QChar, QString> bar;
        for (QAction *top : window->menuBar()->actions()) {
            const QString title = top->menu()->title();
            const QChar key = accessKey(title);
            EXPECT_FALSE(key.isNull()) << title.toStdString();
            EXPECT_FALSE(bar.contains(key)) << title.toStdString() << " and " << bar.value(key).toStdString();
            bar.insert(key, title);
            QMap<QChar, QString> items;
            for (QAction *item : top->menu()->actions()) {
                // Separators and hidden items cannot be reached by key, so they neither need a
                // letter nor use one up.
                if (item->isSeparator() || !item->isVisible())
                    continue;
                const QChar itemKey = accessKey(item->text());
                EXPECT_FALSE(itemKey.isNull()) << item->text().toStdString();
                EXPECT_FALSE(items.contains(itemKey))
                    << title.toStdString() << ": " << item->text().toStdString() << " and "
                    << items.value(itemKey).toStdString();
                items.insert(itemKey, item->text());
            }
        }
        delete window.data();
    }
}

// A command's toolbar button is enabled exactly while its menu item is, and
// disabling the button disables the item: no button works while its item is off.
TEST_F(MainWindowLayoutTest, ToolbarButtonsFollowTheirMenuItems)
{
    build(1033);
    window->show();
    // Pairs each menu item with the toolbar button of the same command. cmdEdits is left out and
    // checked on its own at the end.
    const QList<std::pair<const char *, QAbstractButton *>> pairs = {
        {"mnuClose", window->cmdClose},      {"mnuNewAbstract", window->cmdNewAbs}, {"mnuOpenAbstract", window->cmdOpenAbs},
        {"mnuCopyAbstract", window->cmdAbsCopy}, {"mnuSaveAbstract", window->cmdSaveAbs}, {"mnuAbsPrint", window->cmdAbsPrint},
        {"mnuExport", window->cmdExport},    {"mnuImport", window->cmdImport},      {"mnuDocQuery", window->cmdDocQuery},
    };
    EXPECT_FALSE(window->cmdClose->isEnabled()) << "no abstract is open: Close is off in the menu and on the toolbar";
    for (const auto &[name, button] : pairs) {
        SCOPED_TRACE(name);
        QAction *item = window->MenuItem(name);
        EXPECT_EQ(button->isEnabled(), item->isEnabled());
        // Ends with true, so the button is enabled when the opposite direction is tested below.
        for (const bool on : {true, false, true}) {
            item->setEnabled(on);
            EXPECT_EQ(button->isEnabled(), on);
        }
        // Now the button is switched and the item has to follow.
        button->setEnabled(false);
        EXPECT_FALSE(item->isEnabled());
        button->setEnabled(true);
        EXPECT_TRUE(item->isEnabled());
    }
    // A window disabled for a while changes no command's own state.
    window->MenuItem("mnuClose")->setEnabled(true);
    // Qt reports the children of a disabled window as disabled too. That passing state must not be
    // taken for the command's own, or the commands would stay off once the window is enabled
    // again.
    window->setEnabled(false);
    window->setEnabled(true);
    EXPECT_TRUE(window->MenuItem("mnuClose")->isEnabled());
    EXPECT_TRUE(window->cmdClose->isEnabled());
    EXPECT_TRUE(window->cmdEdits->isEnabled()) << "its menu item is hidden and off by design; the button reports itself";
}
