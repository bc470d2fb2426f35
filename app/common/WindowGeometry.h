#pragma once
// Window sizes and positions are given in twips (1440 to the inch); Qt lays
// windows out in logical pixels of 1/96 inch and scales for the screen.

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

constexpr int Twips(int twips)
{
    return (twips + 7) / 15;
}

constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

// Places a window in the middle of the available area of the screen it is
// on (the primary screen before it is shown), shrunk to fit that area when
// its layout allows. A window that is not shown yet may not have its final
// size (a layout sets it at the first show): it is placed now and again,
// at the size it then has, when it is first shown.
void CentreOnScreen(QWidget *window);

// Runs `place` now (shown: whether the window is on screen) and, for a
// window not shown yet, once more as it is first shown, when its size is
// final and its frame may be known.
void PlaceNowAndAtFirstShow(QWidget *window, const std::function<void(bool shown)> &place);

// The frame a window manager puts around the window: the real one once the
// platform knows it, else an estimate (a title bar and a thin border).
QMargins WindowFrame(const QWidget *window);

// Where a window of that size goes: centred in the area with room for a
// window manager's frame of those margins, its size cut to what fits (not
// below the minimum), its frame pulled inside the area. Frames aside,
// the result lies inside the area whenever the minimum size fits.
QRect CentredWindowRect(const QSize &size, const QSize &minimum, const QRect &area, const QMargins &frame);
