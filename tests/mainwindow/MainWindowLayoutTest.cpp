// The main window's menus, toolbar and status panels in both languages, the
// layout of the status bar, and screenshots of the window for review
// (<build>/screenshots/mainwindow-<language>.png).
#include "MainWindowFixture.h"

#include "DateForms.h"
#include "MainMenu.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

class MainWindowLayoutTest : public MainWindowFixture
{
protected:
    void build(int language)
    {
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
        QList<QAction *> inOrder;
        for (QAction *top : window->menuBar()->actions())
            inOrder << top << top->menu()->actions();
        ASSERT_EQ(inOrder.size(), MainMenuEntries().size());
        for (int i = 0; i < inOrder.size(); ++i) {
            const MainMenuEntry &e = MainMenuEntries()[i];
            QAction *action = inOrder[i];
            SCOPED_TRACE(e.name);
            const QString caption = e.kind == MainMenuEntry::Menu ? action->menu()->title() : action->text();
            if (e.kind == MainMenuEntry::Separator)
                EXPECT_TRUE(action->isSeparator());
            else if (e.text == 0)
                EXPECT_EQ(caption, QString::fromLatin1(e.design)) << "a design caption in both languages";
            else
                EXPECT_EQ(caption, TextByNumber(e.text));
            EXPECT_EQ(action->isVisible(), !e.hidden);
            if (!e.hidden) // a hidden action also reads as disabled
                EXPECT_EQ(action->isEnabled(), !e.disabled);
        }
        EXPECT_EQ(window->cmdClose->text(), TextByNumber(1773));
        EXPECT_EQ(window->cmdNewAbs->toolTip(), TextByNumber(1778));
        EXPECT_EQ(window->cmdEdits->toolTip(), TextByNumber(1776));
        EXPECT_EQ(window->pnlLogo->text(), " Hollin ");
        EXPECT_EQ(window->pnlUserID->text(), "TV1");
        EXPECT_FALSE(window->cmdRegQuery->isVisibleTo(window));
        delete window.data();
    }
    EXPECT_EQ(TextByNumber(6), "&Archivo");
}

TEST_F(MainWindowLayoutTest, TheStatusBarFollowsTheWindowWidth)
{
    build(1033);
    window->show();
    for (const int width : {1200, 800}) {
        SCOPED_TRACE(width);
        window->resize(width, 600);
        QApplication::processEvents();
        const int right = window->width();
        EXPECT_NEAR(window->pnlLogo->geometry().right() + 1, right - 235 / 15.0, 1.5) << "the logo ends near the edge";
        EXPECT_LT(window->pnlStatus->geometry().right(), window->pnlDate->x());
        EXPECT_LT(window->pnlDate->geometry().right(), window->pnlUserID->x());
        EXPECT_LT(window->pnlUserID->geometry().right(), window->pnlLogo->x());
        EXPECT_EQ(window->cmdAbsHelp->x(), right - 40);
        EXPECT_NEAR(window->pnlBar->geometry().right() + 1, window->pnlStatus->width() - 50 / 15.0, 1.5);
    }
    window->resize(100, 600);
    QApplication::processEvents();
    EXPECT_EQ(window->pnlStatus->width(), 0) << "a narrow window leaves no room for the status text";

    // Minimised, nothing is laid out; restored, the panels follow again.
    window->resize(900, 600);
    window->showMinimized();
    const QRect before = window->pnlLogo->geometry();
    window->resize(1100, 600);
    window->FixPanels();
    EXPECT_EQ(window->pnlLogo->geometry(), before);
    window->showNormal();
    window->resize(1100, 600);
    QApplication::processEvents();
    EXPECT_NE(window->pnlLogo->geometry(), before);
}

TEST_F(MainWindowLayoutTest, TheDatePanelShowsTodayInTheOrderOfTheLanguage)
{
    const QDate today = QDate::currentDate();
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
        window->pnlStatus->setText(TextByNumber(360));
        window->pnlUserID->setText("ABC");
        window->pnlLogo->show();
        QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), window->size());
        EXPECT_TRUE(shot.save(QDir(folder).filePath("mainwindow-" + name + ".png")));

        // Each menu opened, for the captions.
        for (QAction *top : window->menuBar()->actions()) {
            QMenu *menu = top->menu();
            menu->popup(window->mapToGlobal(QPoint(0, 0)));
            QApplication::processEvents();
            EXPECT_TRUE(menu->grab().save(
                QDir(folder).filePath("menu-" + menu->objectName() + "-" + name + ".png")));
            menu->hide();
        }
        delete window.data();
    }
}
