/*
 * Opens the administration windows modally for the rest of the program. The login and user windows
 * can also end the run: their end reason is copied out before the window is destroyed, and a
 * non-empty one is passed to EndProgram. The two folder methods share one window and tell it their
 * task through FolderSelectMode.
 */
#include "AdminRoom.h"

#include "ProgramEnd.h"
#include "VisualRoutines.h"
#include "frmAdmin.h"
#include "frmAuthorize.h"
#include "frmCritFlds.h"
#include "frmDispType.h"
#include "frmGrdFlds.h"
#include "frmProjects.h"
#include "frmUserID.h"
#include "frmFolderSelect.h"
#include "frmRestore.h"
#include "frmWizard.h"
#include "ProgramState.h"

namespace {

QWidget *mainWindow()
{
    return FindLoadedForm(QStringLiteral("frmTavrin"));
}

} // namespace

void AdminRoom::ShowLogin()
{
    QString endReason;
    {
        frmAuthorize window(mainWindow());
        window.exec();
        endReason = window.endReason();
    }
    // Ended here, once the window is gone, so that no event of it runs after.
    if (!endReason.isEmpty())
        EndProgram(0, endReason);
}

void AdminRoom::ShowUserWindow()
{
    // Declared outside the block so that the reason outlives the window.
    QString endReason;
    {
        frmUserID window(mainWindow());
        window.exec();
        endReason = window.endReason();
    }
    if (!endReason.isEmpty())
        EndProgram(0, endReason);
}

void AdminRoom::ShowAdminWindow()
{
    frmAdmin window(mainWindow());
    window.exec();
}

void AdminRoom::ShowProjects()
{
    frmProjects window(mainWindow());
    window.exec();
}

void AdminRoom::ShowCriticalFields()
{
    frmCritFlds window(mainWindow());
    window.exec();
}

void AdminRoom::ShowDisplayTypes()
{
    frmDispType window(mainWindow());
    window.exec();
}

void AdminRoom::ShowDisplayFields()
{
    frmGrdFlds window(mainWindow());
    window.exec();
}

void AdminRoom::ShowBackupFolder()
{
    // Set before the window opens, since ShowModal takes no argument that could carry the mode.
    FolderSelectMode = QStringLiteral("BK");
    frmFolderSelect::ShowModal();
}

bool AdminRoom::ShowDatabaseFolder()
{
    FolderSelectMode = QStringLiteral("DB");
    frmFolderSelect::ShowModal();
    return true;
}

void AdminRoom::ShowRestore()
{
    frmRestore::ShowModal(mainWindow());
}

void AdminRoom::ShowBackupWizard()
{
    frmWizard::ShowModal();
}

void InstallAdmin()
{
    // Static, so the pointer handed to install stays valid after this function returns.
    static AdminRoom room;
    subsystems::install(&room);
}
