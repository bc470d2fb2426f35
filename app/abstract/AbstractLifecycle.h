#pragma once
// The abstract room's implementation of the commands on one abstract. It
// grows command by command; what it does not override keeps the stand-in.

#include "Subsystems.h"

class AbstractLifecycle : public AbstractCommands
{
public:
    void LoadCritFieldCheck() override;
};

// Installs the room's objects for the whole run (called once at start).
void InstallAbstract();
