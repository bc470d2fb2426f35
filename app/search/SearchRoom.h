#pragma once
// The search room's windows as the rest of the program reaches them
// (SearchWindows of Subsystems.h): the find window of the Open command and
// the delete search.

#include "Subsystems.h"

class SearchRoom : public SearchWindows
{
public:
    void ShowAbsSearch() override;
    void ShowDeleteSearch() override;
};

// Installs the room's object for the whole run.
void InstallSearch();
