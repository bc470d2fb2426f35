#pragma once
// How the entry window follows the screen. The window is laid out for a
// reference screen: a full-screen client area of 800 by 553 pixels at 15
// twips per pixel (96 dots per inch), less a 19-pixel menu bar and the main
// window's tool bar (29 pixels) and status bar (26 pixels). Positions and
// sizes grow by a horizontal and a vertical factor; fonts grow only on
// screens of 12 twips per pixel (120 dots per inch), by 1.2 times the
// larger factor.

#include <QRect>

class QWidget;

struct ScreenMetrics {
    double twipsPerPixelX = 15, twipsPerPixelY = 15;
    int fullScreenWidth = 800, fullScreenHeight = 553; // pixels
    int menuHeight = 19;                                // pixels
};

struct ScaleFactors {
    double x = 1, y = 1;
    double font = 1; // the larger of x and y
    bool scaleFonts = false;
};

ScaleFactors ScreenScaleFactors(const ScreenMetrics &metrics);
// The metrics of the screen that shows the widget (its logical dots per
// inch, its available area, the main window's menu bar when there is one).
ScreenMetrics MetricsOfScreen(const QWidget *widget);

// Scales the window's layouts to the factors: spacing and margins of every
// layout, the tab strips' heights and, on 12-twips screens, every font.
// All design values are read before the first is changed.
void ResizeContents(QWidget *form, const ScaleFactors &factors);

// A window wider or higher than the work area is pulled inside it: its left
// edge to the work area's and its width to the work area's (the same for
// top and height, judged apart). A window that fits exactly stays.
QRect FitToWorkArea(const QRect &window, const QRect &workArea);
