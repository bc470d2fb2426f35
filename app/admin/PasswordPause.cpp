#include "PasswordPause.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {
int secondMs = 1000;
}

void PasswordPause::setSecondMs(int ms)
{
    secondMs = ms;
}

void PasswordPause::wrongPassword(QWidget *window)
{
    const int seconds = 1 << std::min(m_failures, 3);
    ++m_failures;
    const int ms = seconds * secondMs;
    if (ms <= 0)
        return;
    // User input waits in the queue: disabling the window instead would move
    // the focus, and the user window acts on focus changes.
    if (window)
        window->repaint();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
