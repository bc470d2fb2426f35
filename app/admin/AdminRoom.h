#pragma once
// The administration room's windows as the rest of the program reaches them
// (AdminWindows of Subsystems.h): the login, the user window and the
// administrator password. The other administration windows keep their
// stand-ins until they are built here.

#include "Subsystems.h"

class AdminRoom : public AdminWindows
{
public:
    void ShowLogin() override;
    void ShowUserWindow() override;
    void ShowAdminWindow() override;
};

// Installs the room's object for the whole run.
void InstallAdmin();
