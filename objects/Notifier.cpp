/*
 * Hands each message to the installed notifier, or logs it as a warning when none is installed.
 */
#include "Notifier.h"

#include <QDebug>

namespace hl {

namespace {
// Not owned: it must outlive its installation.
Notifier *installed = nullptr;
}

void installNotifier(Notifier *notifier)
{
    installed = notifier;
}

void notify(const QString &text, const QString &title, NotifyIcon icon)
{
    if (installed) {
        installed->notify(text, title, icon);
        return;
    }
    qWarning().noquote() << "HLObjects:" << title << "-" << text;
}

} // namespace hl
