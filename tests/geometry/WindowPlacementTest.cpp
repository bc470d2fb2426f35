// Every window of the program opens wholly inside the available area of
// the screen, at its final size and with its contents not squeezed below
// their minimum, in English and in Spanish. CTest runs this program once
// per screen size (an offscreen screen of 1280x1024 and one of 1024x768).
// The frame counts: the offscreen platform gives windows a thin one.
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ScratchDataFolder.h"
#include "ScriptedMessages.h"
#include "LookupWindow.h"
#include "WindowTable.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class WindowPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_FALSE(StartScratchDataFolder(root.path()).isEmpty());
        PrepareForWindows();
        area = QGuiApplication::primaryScreen()->availableGeometry();
    }
    void TearDown() override { EndScratchDataFolder(); }

    QTemporaryDir root;
    ScriptedMessages messages; // a window that asks gets its first button
    QRect area;
};

// The screen is the one CTest asked for: a platform that ignored its
// configuration would pass every other check on a screen of its own size.
TEST_F(WindowPlacementTest, TheScreenIsTheSizeAskedFor)
{
    const QByteArray asked = qgetenv("TAVRIN_TEST_SCREEN");
    ASSERT_FALSE(asked.isEmpty()) << "run through CTest, which sets the screen";
    EXPECT_EQ(QString::fromLatin1(asked), QStringLiteral("%1x%2").arg(area.width()).arg(area.height()));
}

TEST_F(WindowPlacementTest, EveryWindowOpensInsideTheScreenInBothLanguages)
{
    for (const int language : {1033, 1034}) {
        TextLanguage = LanguageID = language;
        for (const WindowCase &c : WindowCases()) {
            SCOPED_TRACE(std::string(c.name) + (language == 1034 ? " (Spanish)" : " (English)"));
            Opened opened;
            try {
                opened = c.open();
            } catch (const std::exception &failure) {
                ADD_FAILURE() << c.name << " could not be built: " << failure.what();
                continue;
            }
            QWidget *w = opened.window;
            w->show();
            QApplication::processEvents();
            const QRect placed = w->frameGeometry();
            EXPECT_TRUE(area.contains(placed)) << rectText(placed).toStdString() << " outside "
                                               << rectText(area).toStdString();
            // Not squeezed: the layout has the room its contents need.
            const QSize least = w->minimumSizeHint();
            EXPECT_GE(w->width(), least.width());
            EXPECT_GE(w->height(), least.height());
            if (c.place == Place::Centred) {
                EXPECT_LE((placed.center() - area.center()).manhattanLength(), 2)
                    << rectText(placed).toStdString() << " is not centred";
            } else { // docked: right edge on the screen's, down to the bottom of the area
                EXPECT_EQ(placed.right(), area.right());
                EXPECT_EQ(placed.bottom(), area.bottom());
            }
            // One form of help button in every window: the Help text of the language.
            for (const QPushButton *help : w->findChildren<QPushButton *>()) {
                if (!help->objectName().startsWith("cmdHelp") && help->objectName() != "cmdFldHelp")
                    continue;
                EXPECT_EQ(help->text(), TextByNumber(42)) << help->objectName().toStdString();
                if (help->isVisible()) {
                    EXPECT_GE(help->width(), help->fontMetrics().horizontalAdvance(QString(TextByNumber(42)).remove('&')))
                        << help->objectName().toStdString() << " shows its text whole";
                }
            }
            w->hide();
        }
    }
}

// The lookup windows start at the main window's top and end at the bottom
// of the available area; a main window in the lower half leaves them the
// whole height.
TEST_F(WindowPlacementTest, LookupWindowsTakeTheHeightBelowTheMainWindowsTop)
{
    struct Case {
        int mainTop;
        int expectedTop; // -1: the area's top
    } cases[] = {{0, -1}, {120, 120}, {area.height() / 2 - 10, area.height() / 2 - 10}, {area.height() - 100, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mainTop);
        QWidget main;
        main.setObjectName("frmTavrin");
        main.setGeometry(area.left() + 10, area.top() + c.mainTop, 400, 300);
        LookupWindow lookup(PSitesKind(), nullptr);
        lookup.show();
        QApplication::processEvents();
        const int top = area.top() + (c.expectedTop < 0 ? 0 : c.expectedTop);
        EXPECT_EQ(lookup.frameGeometry().top(), top);
        EXPECT_EQ(lookup.frameGeometry().bottom(), area.bottom());
        EXPECT_EQ(lookup.frameGeometry().right(), area.right());
        EXPECT_TRUE(lookup.rect().contains(lookup.findChild<QWidget *>("grdList")->geometry()))
            << "the list ends inside the window";
    }
}
