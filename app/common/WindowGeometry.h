#pragma once
// Window sizes and positions are given in twips (1440 to the inch); Qt lays
// windows out in logical pixels of 1/96 inch and scales for the screen.

#include <QRect>

class QWidget;

constexpr int Twips(int twips)
{
    return (twips + 7) / 15;
}

constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

// Places a window in the middle of the screen it is on (the primary screen
// before it is shown).
void CentreOnScreen(QWidget *window);
