/*
 * Turns the size and resolution of a screen into growth factors and applies them to a window's
 * layouts, tab strips and fonts. MetricsOfScreen gathers the numbers, ScreenScaleFactors works out
 * the factors and ResizeContents applies them. ResizeContents takes the values it finds as the
 * design values, so a second run on the same window would scale it again. FitToWorkArea stands
 * apart and only computes a rectangle.
 */
#include "ScreenScaling.h"

#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr double ReferenceWidthTwips = 15.0 * 800;  // 12000
constexpr double ReferenceHeightTwips = 15.0 * 479; // 553 - 19 - 29 - 26 pixels
constexpr int ToolBarPixels = 29, StatusBarPixels = 26;
constexpr double FontScreenTwips = 12, FontMultiplier = 1.2;

// Rounds to the nearest pixel: 6 at a factor of 1.25 is 7.5 and becomes 8.
int scaled(int value, double factor) { return int(value * factor + 0.5); }

} // namespace

ScaleFactors ScreenScaleFactors(const ScreenMetrics &m)
{
    ScaleFactors f;
    f.x = m.twipsPerPixelX * m.fullScreenWidth / ReferenceWidthTwips;
    // With a height of 1032 and a menu of 19, 958 pixels remain; at 15 twips per pixel that is
    // twice the reference, so f.y is 2.
    const int usable = m.fullScreenHeight - qint16(m.menuHeight) - ToolBarPixels - StatusBarPixels;
    f.y = m.twipsPerPixelY * usable / ReferenceHeightTwips;
    f.font = f.x >= f.y ? f.x : f.y;
    // The exact comparison holds at 120 dots per inch, where 1440 / 120 is 12; at 144 it gives 10
    // and fonts stay as they are.
    f.scaleFonts = m.twipsPerPixelX == FontScreenTwips;
    return f;
}

ScreenMetrics MetricsOfScreen(const QWidget *widget)
{
    ScreenMetrics m;
    const QScreen *screen = widget->screen();
    m.twipsPerPixelX = 1440.0 / screen->logicalDotsPerInchX();
    m.twipsPerPixelY = 1440.0 / screen->logicalDotsPerInchY();
    m.fullScreenWidth = screen->availableGeometry().width();
    m.fullScreenHeight = screen->availableGeometry().height();
    const QWidget *main = widget->window();
    // Without a menu bar the default height of 19 stays in place.
    if (const QMenuBar *menu = main ? main->findChild<QMenuBar *>() : nullptr)
        m.menuHeight = menu->sizeHint().height();
    return m;
}

void ResizeContents(QWidget *form, const ScaleFactors &f)
{
    struct Saved {
        QWidget *widget;
        double pointSize;
        bool ownFont;
    };
    std::vector<Saved> widgets;
    std::vector<std::pair<QLayout *, std::pair<QMargins, int>>> layouts;
    std::vector<std::pair<QTabBar *, int>> tabBars;
    std::vector<std::pair<QWidget *, int>> capped; // tab controls held to their strip's height
    QList<QWidget *> all = form->findChildren<QWidget *>();
    // findChildren leaves out the form itself, whose layout and font must be scaled too.
    all.prepend(form);
    for (QWidget *w : all) {
        widgets.push_back({w, w->font().pointSizeF(), w->testAttribute(Qt::WA_SetFont) || w == form});
        if (QLayout *l = w->layout())
            layouts.push_back({l, {l->contentsMargins(), l->spacing()}});
        if (auto *bar = qobject_cast<QTabBar *>(w))
            tabBars.push_back({bar, bar->sizeHint().height()});
        // Tab controls without a height limit are passed over, as scaling would give them one.
        if (qobject_cast<QTabWidget *>(w) && w->maximumHeight() < QWIDGETSIZE_MAX)
            capped.push_back({w, w->maximumHeight()});
    }
    for (const auto &[layout, design] : layouts) {
        const QMargins m = design.first;
        layout->setContentsMargins(scaled(m.left(), f.x), scaled(m.top(), f.y), scaled(m.right(), f.x),
                                   scaled(m.bottom(), f.y));
        // A negative spacing is no measured distance and is left alone. One number serves both
        // directions, hence the smaller factor.
        if (design.second >= 0)
            layout->setSpacing(scaled(design.second, std::min(f.x, f.y)));
    }
    for (const auto &[bar, height] : tabBars)
        bar->setMinimumHeight(scaled(height, f.y));
    for (const auto &[tabs, height] : capped)
        tabs->setMaximumHeight(scaled(height, f.y));
    if (!f.scaleFonts)
        return;
    for (const Saved &s : widgets) {
        // A point size of 0 or less, as with a font set in pixels, gives nothing to multiply.
        if (!s.ownFont || s.pointSize <= 0)
            continue; // children take their parent's font
        QFont font = s.widget->font();
        // Uses the saved size, because a parent changed earlier in this loop may already have
        // altered the child's font. A 10-point font at a factor of 1.5 becomes 18 points.
        font.setPointSizeF(s.pointSize * FontMultiplier * f.font);
        s.widget->setFont(font);
    }
}

QRect FitToWorkArea(const QRect &window, const QRect &workArea)
{
    QRect fitted = window;
    // The left edge moves first, since moveLeft keeps the width and setWidth keeps the left edge.
    // A window narrow enough is not shifted, even if it lies partly outside.
    if (workArea.width() < window.width()) {
        fitted.moveLeft(workArea.left());
        fitted.setWidth(workArea.width());
    }
    if (workArea.height() < window.height()) {
        fitted.moveTop(workArea.top());
        fitted.setHeight(workArea.height());
    }
    return fitted;
}
