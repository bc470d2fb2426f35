#include "RoomInstallers.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramTitle.h"
#include "Subsystems.h"

#include "AbstractLifecycle.h"
#include "AdminRoom.h"
#include "EntryWindow.h"
#include "ExchangeRoom.h"
#include "HelpRoom.h"
#include "LookupsRoom.h"
#include "ValidationRoom.h"
#include "SearchRoom.h"
#include "ReportsRoom.h"

// One line per room: each room's install routine keeps its objects alive for
// the whole run and hands them to subsystems::install.
void InstallRooms()
{
    InstallLookups();
    InstallAbstract();
    InstallEntry();
    InstallAdmin();
    InstallHelp();
    InstallValidation();
    InstallExchange();
    InstallSearch();
    InstallReports();
}

bool RoomsAllInstalled()
{
    const QStringList missing = subsystems::missing();
    if (missing.isEmpty())
        return true;
    MsgBox(TextByNumber(2780).arg(missing.join(QStringLiteral(", "))), MsgStyle::Critical, ProgramTitle());
    return false;
}
