// Where a window is centred: at the size it is shown with, inside the
// available area of the screen.
#include "WindowGeometry.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

TEST(WindowGeometryTest, CentredRectangleFitsTheAreaWithItsFrame)
{
    const QRect area(0, 30, 1024, 738); // a panel of 30 pixels at the top
    const QMargins frame(4, 28, 4, 4);
    struct Case {
        const char *what;
        QSize size, minimum;
        QRect expected;
    } cases[] = {
        {"small: centred, frame included", {400, 300}, {0, 0}, QRect(312, 261, 400, 300)},
        {"too wide: cut to the area less the frame", {1200, 300}, {0, 0}, QRect(4, 261, 1016, 300)},
        {"too high: cut, its title bar at the area's top", {400, 900}, {0, 0}, QRect(312, 58, 400, 706)},
        {"minimum wider than the area: its left edge stays on the screen", {1100, 300}, {1100, 0},
         QRect(4, 261, 1100, 300)},
        {"exactly the room left", {1016, 706}, {0, 0}, QRect(4, 58, 1016, 706)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CentredWindowRect(c.size, c.minimum, area, frame), c.expected);
    }
}

// A window that asks to be centred in its constructor, before its layout
// has given it a size: it is centred at the size it is shown with.
class LaidOutLater : public QDialog
{
public:
    LaidOutLater()
    {
        auto *grid = new QGridLayout(this);
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 4; ++column)
                grid->addWidget(new QPushButton(QStringLiteral("A rather long caption %1").arg(row), this), row,
                                column);
        CentreOnScreen(this);
    }
};

TEST(WindowGeometryTest, AWindowIsCentredAtTheSizeItIsShownWith)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    LaidOutLater window;
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    EXPECT_LE((window.frameGeometry().center() - area.center()).manhattanLength(), 2);
    EXPECT_GE(window.width(), window.minimumSizeHint().width());

    // Shown again after the user moved it: it stays where the user put it.
    window.hide();
    window.move(area.topLeft() + QPoint(5, 5));
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.pos(), area.topLeft() + QPoint(5, 5));
}

TEST(WindowGeometryTest, AWindowLargerThanTheScreenIsCutToIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog window;
    window.resize(area.width() + 300, area.height() + 200);
    CentreOnScreen(&window);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry(), area);
}
