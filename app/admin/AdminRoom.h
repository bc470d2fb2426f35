#pragma once
// The administration room's windows as the rest of the program reaches them
// (AdminWindows of Subsystems.h): the login, the user window, the
// administrator password, projects and critical fields, display types and
// their fields, the folder window, the backup wizard and the restore.

#include "Subsystems.h"

class AdminRoom : public AdminWindows
{
public:
    void ShowLogin() override;
    void ShowUserWindow() override;
    void ShowAdminWindow() override;
    void ShowProjects() override;
    void ShowCriticalFields() override;
    void ShowDisplayTypes() override;
    void ShowDisplayFields() override;
    void ShowBackupFolder() override;
    bool ShowDatabaseFolder() override;
    void ShowRestore() override;
    void ShowBackupWizard() override;
};

// Installs the room's object for the whole run.
void InstallAdmin();
