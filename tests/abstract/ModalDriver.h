#pragma once
// Acts on a modal window once it is shown: the test's hand on a window that
// the code under test opens and waits on.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// While it lives, the next visible window of that name gets `act` (once).
// A window that never came leaves nothing behind for later tests.
class WhenWindowShown
{
public:
    WhenWindowShown(const QString &name, std::function<void(QWidget *)> act)
        : m_timer(new QTimer(qApp))
    {
        m_timer->setInterval(5);
        QTimer *timer = m_timer;
        bool *came = &m_came;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, came, name, act] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible()) {
                    timer->stop();
                    *came = true;
                    act(w);
                    return;
                }
        });
        m_timer->start();
    }
    ~WhenWindowShown() { delete m_timer; }
    WhenWindowShown(const WhenWindowShown &) = delete;
    WhenWindowShown &operator=(const WhenWindowShown &) = delete;
    bool came() const { return m_came; }

private:
    QPointer<QTimer> m_timer;
    bool m_came = false;
};
