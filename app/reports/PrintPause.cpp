/*
 * Waits a given time while events are still handled, with a program-wide switch that cuts the wait
 * to one round of events.
 */
#include "PrintPause.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {
bool pausesOn = true;
}

void PrintPause(int milliseconds)
{
    QCoreApplication::processEvents();
    if (!pausesOn)
        return;
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

void SetPrintPausesOn(bool on)
{
    pausesOn = on;
}
