#pragma once
// The search room's windows as the rest of the program reaches them
// (SearchWindows of Subsystems.h): the find window of the Open command, the
// delete search, the reference-data imports and their searches.

#include "Subsystems.h"

class SearchRoom : public SearchWindows
{
public:
    void ShowAbsSearch() override;
    void ShowDeleteSearch() override;
    void ShowRegistryQuery() override;
    void ShowRQImport() override;
    void ShowDQImport() override;
    void ShowHPImport() override;
    void ShowDoctorSearch() override;
};

// Installs the room's object for the whole run.
void InstallSearch();
