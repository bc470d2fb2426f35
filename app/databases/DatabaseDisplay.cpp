/*
 * Holds the one display that the database steps report to, reached through databaseDisplay. Until
 * another is installed, and again after nullptr is installed, that is a plain display which leaves
 * the panel calls to the empty defaults of the base class.
 */
#include "DatabaseDisplay.h"

#include "VisualRoutines.h"
#include "frmPause.h"

#include <QApplication>
#include <memory>

namespace {

bool haveWindows()
{
    // A QCoreApplication without widgets fails this cast, so a console run creates no wait box and
    // leaves the pointer alone.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Without a main window: the wait box and the pointer, when there are windows at all.
class PlainDisplay : public DatabaseDisplay
{
public:
    void showWaitBox(const QString &label) override
    {
        if (haveWindows())
            m_waitBox = std::make_unique<WaitBox>(label);
    }
    void closeWaitBox() override { m_waitBox.reset(); }
    void setHourglass(bool on) override
    {
        if (!haveWindows())
            return;
        if (on)
            SetHourglassPointer();
        else
            SetDefaultPointer();
    }

private:
    std::unique_ptr<WaitBox> m_waitBox;
};

PlainDisplay plainDisplay;
DatabaseDisplay *current = &plainDisplay;

} // namespace

void installDatabaseDisplay(DatabaseDisplay *display)
{
    current = display ? display : &plainDisplay;
}

DatabaseDisplay &databaseDisplay()
{
    return *current;
}

void letEventsRun()
{
    // Callable before the application object exists; then there are no events to run.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
