/*
 * Answers a plain F1 press anywhere in the application. The filter takes the press at the focused
 * widget, climbs the parent chain for a context id and hands that id to the desktop service.
 */
#include "HelpKey.h"

#include "Subsystems.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
class HelpKeyFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress
            || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1
            || static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
            return false;
        // Each key press is offered to the watched widget and its parents;
        // only the widget that has it first answers.
        if (watched != QApplication::focusWidget() && watched->isWidgetType()
            && QApplication::focusWidget())
            return false;
        const int context = HelpContextOf(watched);
        // With no id in the chain the press is passed on, so the widget can still handle F1
        // itself.
        if (context == 0)
            return false;
        subsystems::desktop().ShowHelpContext(context);
        return true;
    }
};
} // namespace

int HelpContextOf(const QObject *widget)
{
    for (const QObject *o = widget; o; o = o->parent()) {
        // A property that is unset, not a number or 0 sends the search on to the parent.
        bool ok = false;
        const int id = o->property(HelpContextProperty).toInt(&ok);
        if (ok && id != 0)
            return id;
    }
    return 0;
}

void InstallHelpKey()
{
    static HelpKeyFilter *filter = nullptr;
    if (!filter && qApp) {
        filter = new HelpKeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
}
