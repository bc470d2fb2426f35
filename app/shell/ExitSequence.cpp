/*
 * Takes the program from a request to close to the exit from the event loop. MainWindowQueryUnload
 * asks and may refuse; MainWindowUnload then stores the default configuration and goes on through
 * CloseTavrin, while EndProgramNow is the direct way that asks nothing. Both ways finish in
 * leaveEventLoop and share one flag, which makes the main window's query and unload steps pass
 * without doing anything once it is set. Errors from CloseDatabases are reported and do not hold
 * up the exit.
 */
#include "ExitSequence.h"

#include "CommandRunner.h"
#include "DatabaseOpening.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Recordset.h"
#include "Subsystems.h"
#include "VisualRoutines.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace {

// CloseTavrin sets this only in its last step, so it is still false while the backup is offered;
// EndProgramNow sets it first.
bool ending = false;

// Closes every top-level window but the main window (which is closing).
void unloadOtherWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName().compare(QLatin1String("frmTavrin"), Qt::CaseInsensitive) == 0)
            continue;
        w->close();
        w->deleteLater();
    }
}

void closeDatabasesReporting()
{
    try {
        CloseDatabases();
    } catch (const std::exception &error) {
        ReportRoutineError(QStringLiteral("CloseDatabases"), error);
    }
}

// Without a running event loop (the start has not reached it) the caller
// returns the exit code itself; asking the application to quit then would
// only make every later event loop return at once.
void leaveEventLoop(int exitCode)
{
    ending = true;
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

} // namespace

bool ProgramEnding()
{
    return ending;
}

void ResetProgramEnding()
{
    ending = false;
}

bool MainWindowQueryUnload()
{
    if (UpgradeAccepted || ending)
        return true;
    if (MsgBox(QStringLiteral("You are exiting Tavrin!"), MsgStyle::OKCancel, ProgramTitle())
        != MsgAnswer::OK)
        return false;
    if (subsystems::abstracts().prepFrmSave(1) == 3)
        return false;
    // Set only after both questions have passed, so a refused close leaves the flag as it was.
    AppClosing = true;
    return true;
}

void MainWindowUnload()
{
    if (UpgradeAccepted || ending)
        return;
    try {
        MakeConfigInUseDefault(RegistryConnection, CurrentConfig.ConfigName);
    } catch (const std::exception &error) {
        ReportRoutineError(QStringLiteral("MDIForm_Unload"), error);
    }
    QCoreApplication::processEvents();
    try {
        CloseTavrin();
    } catch (const ProgramEnd &end) {
        // A step inside CloseTavrin that ends the program brings its own exit code. The ending
        // flag is still false at that point, so EndProgramNow does its full work.
        EndProgramNow(end.exitCode);
    }
}

void MakeConfigInUseDefault(const db::Connection &registry, const QString &configName)
{
    if (configName.isEmpty())
        return; // no configuration was loaded: none is in use
    db::Recordset rows;
    rows.Open(QStringLiteral("Select * from Preferences"), registry, db::adOpenStatic, db::adLockOptimistic);
    QVariant markedName;
    for (; !rows.EOF_(); rows.MoveNext()) {
        if (rows.value(QStringLiteral("TVDefault")).toInt() != 0) {
            markedName = rows.value(QStringLiteral("ConfigName"));
            break;
        }
    }
    rows.Close();
    if (!markedName.isNull() && markedName.toString() == configName)
        return;
    db::Transaction change(registry);
    // Clearing the marks before setting the new one leaves no second default: with A marked and B
    // in use, A goes to 0, then B to -1, and both changes are committed together.
    db::Connection(registry).Execute(QStringLiteral("UPDATE Preferences SET TVDefault = 0 WHERE TVDefault <> 0"));
    db::Connection(registry).Execute(QStringLiteral("UPDATE Preferences SET TVDefault = -1 WHERE ConfigName = ?"),
                                     {configName});
    change.commit();
}

void OfferBackup()
{
    const QString question = TextByNumber(1483) + QLatin1String("\n\n") + TextByNumber(1484);
    if (MsgBox(question, MsgStyle::Exclamation | MsgStyle::YesNo, QStringLiteral("Tavrin Backup")) != MsgAnswer::Yes)
        return;
    SetDefaultPointer();
    FolderSelectMode = QStringLiteral("BK");
    subsystems::admin().ShowBackupFolder();
    closeDatabasesReporting();
    unloadOtherWindows();
    subsystems::admin().ShowBackupWizard();
}

void CloseTavrin()
{
    AbstractOpen = false;
    OfferBackup();
    closeDatabasesReporting();
    unloadOtherWindows();
    leaveEventLoop(0);
}

void EndProgramNow(int exitCode)
{
    if (ending)
        return;
    // Must come before the windows are closed: the main window is among them here, and its query
    // would otherwise ask the user and could refuse.
    ending = true;
    closeDatabasesReporting();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        w->close();
        w->deleteLater();
    }
    leaveEventLoop(exitCode);
}
