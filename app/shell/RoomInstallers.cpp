#include "RoomInstallers.h"

#include "EntryWindow.h"
#include "LookupsRoom.h"
#include "AbstractLifecycle.h"
#include "AdminRoom.h"

// One line per room: each room's install routine keeps its objects alive for
// the whole run and hands them to subsystems::install.
void InstallRooms()
{
    InstallLookups();
    InstallAbstract();
    InstallEntry();
    InstallAdmin();
}
