#include "WindowGeometry.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

// Before the first show: the style's title bar and a thin border.
QMargins WindowFrame(const QWidget *window)
{
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    if (frame != inner)
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return QMargins();
    const int border = 4;
    const int title = std::max(24, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    return QMargins(border, title + border, border, border);
}

namespace {

void placeCentred(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = WindowFrame(window);
    const QRect placed = CentredWindowRect(window->size(), window->minimumSize(), screen->availableGeometry(), frame);
    // A window that has no size of its own yet gets it from its layout at
    // the first show: resizing it now would keep it from growing to that.
    const bool sized = window->isVisible() || window->testAttribute(Qt::WA_Resized);
    if (sized && placed.size() != window->size())
        window->resize(placed.size());
    // move() places the frame's top-left corner.
    window->move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

// Centres the window again when it is first shown: by then a layout has
// given it its size. Removes itself after that one show.
class CentreAtFirstShow : public QObject
{
public:
    explicit CentreAtFirstShow(QWidget *window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            placeCentred(static_cast<QWidget *>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

QRect CentredWindowRect(const QSize &size, const QSize &minimum, const QRect &area, const QMargins &frame)
{
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    const QSize fitted(std::max(minimum.width(), std::min(size.width(), room.width())),
                       std::max(minimum.height(), std::min(size.height(), room.height())));
    QRect outer(QPoint(0, 0), fitted.grownBy(frame));
    outer.moveCenter(area.center());
    // A frame larger than the area keeps its top-left corner (title bar
    // and close box) on the screen.
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    return outer.marginsRemoved(frame);
}

void CentreOnScreen(QWidget *window)
{
    placeCentred(window);
    if (!window->isVisible() && !window->findChild<CentreAtFirstShow *>(QString(), Qt::FindDirectChildrenOnly))
        new CentreAtFirstShow(window);
}
