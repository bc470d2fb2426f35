/*
 * Turns typed letters into capitals for the windows that ask for it. PreviewKeysInUpperCase marks
 * a window with a property and, on its first call, installs one filter on the application. The
 * filter looks up the mark on the window of the control that gets a key press, and replaces the
 * event when its text changes in upper case.
 */
#include "UpperCaseKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr const char *UpperCaseProperty = "previewKeysInUpperCase";

class UpperCaseKeyFilter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // This is the nearest top-level window, so a dialog opened over a marked window needs its
        // own mark.
        QWidget *window = widget->window();
        if (!window || !window->property(UpperCaseProperty).toBool())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        const QString upper = text.toUpper();
        // This also ends the recursion: the event sent below passes through this filter again, and
        // its text is already in upper case.
        if (upper == text)
            return false;
        // The same key with its upper-case text, to the same control.
        QKeyEvent upperKey(QEvent::KeyPress, key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                           ushort(key->count()));
        QCoreApplication::sendEvent(watched, &upperKey);
        // The original key press stops here; otherwise the control would receive the letter twice.
        return true;
    }
};

} // namespace

void PreviewKeysInUpperCase(QWidget *window)
{
    // One filter serves all marked windows; a second one would only repeat the work. The
    // application object must exist before the first call, as it owns the filter.
    static UpperCaseKeyFilter *filter = nullptr;
    if (!filter) {
        filter = new UpperCaseKeyFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    window->setProperty(UpperCaseProperty, true);
}
