/*
 * Takes the program from its first text to the loaded main window, and holds both sides of the
 * hand-over to a copy already running. Main settles the lock before it builds the version text and
 * installs the rooms, so a copy that hands over leaves no trace of these steps. The splash and the
 * main window come last, once every room is known to be installed.
 */
#include "ProgramStart.h"

#include "FolderWindowQuestion.h"
#include "LibraryVersionReaders.h"
#include "RoomInstallers.h"

#include "CommandRunner.h"
#include "DateForms.h"
#include "ExitSequence.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "SingleInstance.h"
#include "frmBeta.h"
#include "frmTavrin.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

bool RaiseMainWindow()
{
    // A request can arrive while the splash runs its event loop; no frmTavrin exists then, so the
    // answer is false.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("frmTavrin") || !w->isVisible())
            continue;
        if (w->isMinimized())
            w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        w->raise();
        w->activateWindow();
        return true;
    }
    return false;
}

bool ActivatePrevInstance(SingleInstance &instance)
{
    const QString keptTitle = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(TextByNumber(1309));
    if (instance.activateRunningCopy())
        return true;
    // Put back because this copy goes on; after a successful hand-over it ends and the name no
    // longer matters.
    QGuiApplication::setApplicationDisplayName(keptTitle);
    return false;
}

bool ClaimSingleInstance(const QString &folder)
{
    auto *instance = new SingleInstance(folder, qApp);
    if (instance->claim()) {
        instance->setActivationHandler(RaiseMainWindow);
        return true;
    }
    // Inverted on purpose: a raised window means this copy must end. Without an answer it goes on,
    // but holds no lock and serves no requests.
    return !ActivatePrevInstance(*instance);
}

QString MakeAppVersion(int major, int minor, int revision, const QDate &fileDate)
{
    return QStringLiteral("%1.%2.%3 (%4)").arg(major).arg(minor).arg(revision).arg(FormatDisplayDate(fileDate));
}

QString BuildAppVersion()
{
    const QDate fileDate = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    return MakeAppVersion(TAVRIN_VERSION_MAJOR, TAVRIN_VERSION_MINOR, TAVRIN_VERSION_PATCH, fileDate);
}

std::optional<int> Main()
{
    // Needed before the lock is claimed, since the hand-over already fetches a text by number.
    TextLanguage = 1033;
    InitTextTable();
    if (!ClaimSingleInstance(SingleInstance::defaultFolder()))
        return 0;
    AppVersion = BuildAppVersion();
    UseWorkFile = true;
    InstallLibraryVersionReaders();
    InstallRooms();
    if (!RoomsAllInstalled())
        return 1;
    InstallFolderWindowQuestion();
    {
        frmBeta splash;
        splash.exec();
    }
    auto *mainWindow = new frmTavrin;
    mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    // ProgramEnd is a deliberate end and keeps its own exit code; other standard exceptions are
    // reported first and end with 1.
    try {
        mainWindow->Form_Load();
    } catch (const ProgramEnd &end) {
        EndProgramNow(end.exitCode);
        return end.exitCode;
    } catch (const std::exception &error) {
        ReportRunTimeError(error);
        EndProgramNow(1);
        return 1;
    }
    return std::nullopt;
}
