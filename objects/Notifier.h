#pragma once
// The message boxes of the data-object library (the loader's failure box and
// the lock messages) go through a notifier that the host installs, so the
// library never links a windowing toolkit. Every box is modal with one OK
// button: notify() returns when the user has closed it.

#include <QString>

namespace hl {

// The icons of the boxes, with the classic message-box style numbers.
enum class NotifyIcon : int { None = 0, Stop = 16, Information = 64 };

class Notifier
{
public:
    virtual ~Notifier() = default;
    virtual void notify(const QString &text, const QString &title, NotifyIcon icon) = 0;
};

// Installs the notifier used from now on; nullptr restores the default,
// which writes the message to the debug log. The caller keeps ownership.
void installNotifier(Notifier *notifier);
void notify(const QString &text, const QString &title, NotifyIcon icon);

} // namespace hl
