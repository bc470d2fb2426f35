#include "SearchRoom.h"

#include "VisualRoutines.h"
#include "frmAbsSearch.h"
#include "frmDeleteSearch.h"

namespace {

QWidget *mainWindow()
{
    return FindLoadedForm(QStringLiteral("frmTavrin"));
}

template <class Window>
void showModal()
{
    Window window(mainWindow());
    window.exec();
}

} // namespace

void SearchRoom::ShowAbsSearch()
{
    // The Open command must not open this window over itself.
    if (IsFormLoaded(QStringLiteral("frmAbsSearch")))
        return;
    showModal<frmAbsSearch>();
}

void SearchRoom::ShowDeleteSearch() { showModal<frmDeleteSearch>(); }

void InstallSearch()
{
    static SearchRoom room;
    subsystems::install(&room);
}
