/*
 * Opens each search and import window as a modal dialog over the main window. A window lives only
 * for the duration of its call, so whatever it hands back has to be stored elsewhere before it
 * closes.
 */
#include "SearchRoom.h"

#include "VisualRoutines.h"
#include "frmAbsSearch.h"
#include "frmDQImport.h"
#include "frmDeleteSearch.h"
#include "frmDocSearch.h"
#include "frmHPImport.h"
#include "frmRQImport.h"
#include "frmRegSearch.h"

namespace {

QWidget *mainWindow()
{
    return FindLoadedForm(QStringLiteral("frmTavrin"));
}

template <class Window>
void showModal()
{
    // The window is a local object: exec returns when it is closed, and it is destroyed right
    // after.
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
void SearchRoom::ShowRegistryQuery() { showModal<frmRegSearch>(); }
void SearchRoom::ShowRQImport() { showModal<frmRQImport>(); }
void SearchRoom::ShowDQImport() { showModal<frmDQImport>(); }
void SearchRoom::ShowHPImport() { showModal<frmHPImport>(); }
void SearchRoom::ShowDoctorSearch() { showModal<frmDocSearch>(); }

void InstallSearch()
{
    // Being static, the object outlives this call, so the pointer handed to install stays valid.
    static SearchRoom room;
    subsystems::install(&room);
}
