#include "WindowGeometry.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

QMargins WindowFrame(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle()) {
        const QMargins known = handle->frameMargins();
        if (!known.isNull())
            return known;
    }
    // Not framed yet: the style's title bar and a thin border.
    const int border = 4;
    const int title = std::max(24, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    return QMargins(border, title + border, border, border);
}

namespace {

void placeCentred(QWidget *window, bool mayResize)
{
    // A maximized or full-screen window takes the area it is given.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A layout's pending request may still set a larger minimum size.
    if (mayResize && window->layout())
        window->layout()->activate();
    const QMargins frame = WindowFrame(window);
    const QRect placed = CentredWindowRect(window->size(), window->minimumSize(), screen->availableGeometry(), frame);
    // Before the first show the size may not be final (a layout sets it)
    // nor the frame known: the window is cut only once it is shown.
    if (mayResize && placed.size() != window->size())
        window->resize(placed.size());
    // move() places the frame's top-left corner.
    window->move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

// Places the window again when it is first shown: by then a layout has
// given it its size and the platform may know its frame. Removes itself
// after that one show.
class PlaceAtFirstShow : public QObject
{
public:
    static constexpr const char *Name = "PlaceAtFirstShow";
    PlaceAtFirstShow(QWidget *window, std::function<void(bool)> place) : QObject(window), m_place(std::move(place))
    {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            m_place(true);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void(bool)> m_place;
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

void PlaceNowAndAtFirstShow(QWidget *window, const std::function<void(bool shown)> &place)
{
    place(window->isVisible());
    // Found by name: the class has no meta-object of its own to find it by.
    if (!window->isVisible()
        && !window->findChild<QObject *>(QLatin1String(PlaceAtFirstShow::Name), Qt::FindDirectChildrenOnly))
        new PlaceAtFirstShow(window, place);
}

void CentreOnScreen(QWidget *window)
{
    PlaceNowAndAtFirstShow(window, [window](bool shown) { placeCentred(window, shown); });
}
