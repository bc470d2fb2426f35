#include "AbstractLifecycle.h"

#include "CriticalFields.h"

void AbstractLifecycle::LoadCritFieldCheck()
{
    ::LoadCritFieldCheck();
}

void InstallAbstract()
{
    static AbstractLifecycle lifecycle;
    subsystems::install(&lifecycle);
}
