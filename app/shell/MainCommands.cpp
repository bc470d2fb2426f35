/*
 * Ties the main window's menu items and toolbar buttons to what they do. ConnectMainCommands walks
 * a table of names and functions and connects each control it finds, so that a click goes through
 * RunCommand to the table's function. Commands that need the open abstract out of the way pass
 * SaveGuard first, and administration windows pass AdminGate. The state they act on, such as
 * AbstractOpen, AbstractChanged and AdminGranted, is shared by the whole program and is read
 * afresh at each click.
 */
#include "MainCommands.h"

#include "CommandRunner.h"
#include "ListRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "frmCompany.h"
#include "frmTavrin.h"

#include <QAbstractButton>
#include <QAction>

namespace {

// Takes the window as a pointer to a member of AdminWindows, so that a table row only has to name
// it. Nothing opens and nothing is reported from here when the gate refuses.
void adminCommand(void (AdminWindows::*window)())
{
    if (AdminGate())
        (subsystems::admin().*window)();
}

// The command is a plain function pointer, so a lambda passed from the table must capture nothing.
void guarded(void (*command)())
{
    if (SaveGuard())
        command();
}

struct Command {
    const char *name; // a menu item or toolbar button of the main window
    std::function<void(frmTavrin *)> run;
};

// Names must match the object names in the window, and the menu names those in MainMenu.cpp. A
// menu item and its toolbar button have a row each, such as mnuExport and cmdExport, and both must
// be changed together to stay alike. Exit only closes the window, which leads into the questions
// of the exit sequence.
QList<Command> commands()
{
    using namespace subsystems;
    return {
        {"mnuNewAbstract", [](frmTavrin *) { abstracts().NewAbstract(); }},
        {"cmdNewAbs", [](frmTavrin *) { abstracts().NewAbstract(); }},
        {"mnuOpenAbstract", [](frmTavrin *) { abstracts().OpenAbstract(); }},
        {"cmdOpenAbs", [](frmTavrin *) { abstracts().OpenAbstract(); }},
        {"mnuCopyAbstract", [](frmTavrin *) { abstracts().CopyAbstract(); }},
        {"cmdAbsCopy", [](frmTavrin *) { abstracts().CopyAbstract(); }},
        {"mnuClose", [](frmTavrin *) { abstracts().CloseAbstract(); }},
        {"mnuDeleteOpenAbstract", [](frmTavrin *) { abstracts().DeleteAbstract(); }},
        {"mnuAbsPrintClose", [](frmTavrin *) { abstracts().PrintAbstractAndClose(); }},
        {"mnuCriticalView", [](frmTavrin *) { abstracts().ViewCriticalFieldsMissing(); }},
        {"cmdClose", [](frmTavrin *) { abstracts().CloseButton(); }},
        {"mnuSaveAbstract", [](frmTavrin *) { abstracts().SaveAbstract(); }},
        {"cmdSaveAbs", [](frmTavrin *) { abstracts().SaveAbstract(); }},
        {"mnuExport", [](frmTavrin *) { guarded(StartExport); }},
        {"cmdExport", [](frmTavrin *) { guarded(StartExport); }},
        {"mnuImport", [](frmTavrin *) { guarded([] { exchange().ShowImport(); }); }},
        {"cmdImport", [](frmTavrin *) { guarded([] { exchange().ShowImport(); }); }},
        {"mnuPrintSetup", [](frmTavrin *) { desktop().ShowPrinterSetup(); }},
        {"mnuAbsPrint", [](frmTavrin *) { abstracts().PrintAbstract(); }},
        {"cmdAbsPrint", [](frmTavrin *) { abstracts().PrintAbstract(); }},
        {"mnuAbsPrintRange", [](frmTavrin *) {
             guarded([] {
                 // Set before the window opens, so that the range window does not start with the
                 // flag left from an earlier print.
                 PrintCurrentAbstract = false;
                 reports().ShowPrintRange();
             });
         }},
        {"mnuRestore", [](frmTavrin *) { RestoreCommand(); }},
        {"mnuMainExit", [](frmTavrin *w) { w->close(); }},

        {"mnuProjects", [](frmTavrin *) { adminCommand(&AdminWindows::ShowProjects); }},
        {"mnuCriticalFlds", [](frmTavrin *) { adminCommand(&AdminWindows::ShowCriticalFields); }},
        {"mnuDisplayType", [](frmTavrin *) { adminCommand(&AdminWindows::ShowDisplayTypes); }},
        {"mnuDisplayFields", [](frmTavrin *) { adminCommand(&AdminWindows::ShowDisplayFields); }},
        {"mnuPreferences", [](frmTavrin *) {
             if (AdminGate())
                 ConfigurationCommand();
         }},
        {"mnuUserID", [](frmTavrin *) { adminCommand(&AdminWindows::ShowUserWindow); }},
        {"mnuAdminPassword", [](frmTavrin *) {
             // Unlike AdminGate, this clears AdminGateOnly and opens the window even when the
             // password has already been accepted in this run.
             AdminGateOnly = false;
             admin().ShowAdminWindow();
         }},
        {"mnuDelAbstract", [](frmTavrin *) { search().ShowDeleteSearch(); }},

        {"mnuEditBatch", [](frmTavrin *) { BatchRecheckCommand(); }},
        {"mnuRegQuery", [](frmTavrin *) { search().ShowRegistryQuery(); }},
        {"cmdRegQuery", [](frmTavrin *) { search().ShowRegistryQuery(); }},
        {"mnuDocQuery", [](frmTavrin *) { entry().DoctorQueryCheck(); }},
        {"cmdDocQuery", [](frmTavrin *) { entry().DoctorQueryCheck(); }},
        {"mnuRQSImport", [](frmTavrin *) { search().ShowRQImport(); }},
        {"mnuNotePad", [](frmTavrin *) { desktop().RunNotepad(); }},

        {"mnuAccessionRegister", [](frmTavrin *) { reports().AccessionRegister(); }},
        {"mnuPatientIndex", [](frmTavrin *) { reports().PatientIndex(); }},
        {"mnuSelectedCases", [](frmTavrin *) { reports().SelectedCases(); }},
        {"mnuSummaryStatusReport", [](frmTavrin *) { reports().SummaryStatusReport(); }},
        {"mnuMonthlyStatusReport", [](frmTavrin *) { reports().MonthlyStatusReport(); }},

        {"mnuHelpContents", [](frmTavrin *) { desktop().ShowHelp(1); }},
        {"mnuHelpSearch", [](frmTavrin *) { desktop().ShowHelp(3); }},
        {"cmdAbsHelp", [](frmTavrin *) { desktop().ShowHelp(0); }},
        {"mnuAbout", [](frmTavrin *) { AboutCommand(); }},
        {"mnuEditsCurr", [](frmTavrin *) { abstracts().RunEdits(); }},
        {"cmdEdits", [](frmTavrin *) { abstracts().RunEdits(); }},
        {"mnuDQSImport", [](frmTavrin *) { search().ShowDQImport(); }},
        {"mnuHospImport", [](frmTavrin *) { search().ShowHPImport(); }},
        {"mnuStatusReport", [](frmTavrin *) { reports().StatusReport(); }},
    };
}

} // namespace

void ConnectMainCommands(frmTavrin *window)
{
    for (const Command &c : commands()) {
        const QString name = QLatin1String(c.name);
        const QString routine = name + QLatin1String("_Click");
        // The function is copied into the slot because the table is a temporary that is gone after
        // the loop. RunCommand gets the routine name built from the control's name: mnuExport runs
        // as mnuExport_Click.
        auto run = [window, routine, command = c.run] { RunCommand(routine, [&] { command(window); }); };
        // A menu item is looked for first, then a button. A name that fits neither is passed over
        // without a message, so a misspelt row shows only as a control that does nothing.
        if (QAction *item = window->MenuItem(name))
            QObject::connect(item, &QAction::triggered, window, run);
        else if (auto *button = window->findChild<QAbstractButton *>(name))
            QObject::connect(button, &QAbstractButton::clicked, window, run);
    }
}

bool SaveGuard()
{
    // A new abstract goes through the prompt even when nothing in it has been changed. Results 1
    // and 2 let the command go on, 3 is the silent cancel, and any other value counts as a refused
    // save.
    if (AbstractChanged || AbstractIsNew) {
        switch (subsystems::abstracts().prepFrmSave(1)) {
        case 1:
        case 2:
            break;
        case 3:
            return false;
        default:
            MsgBox(TextByNumber(523), MsgStyle::Exclamation, TextByNumber(519));
            return false;
        }
    }
    if (AbstractOpen)
        subsystems::abstracts().CloseButton();
    return true;
}

bool AdminGate()
{
    AdminGateOnly = true;
    if (!AdminGranted)
        subsystems::admin().ShowAdminWindow();
    // Read again after the window, whose outcome arrives only through this flag. Once it is true,
    // later calls skip the window.
    return AdminGranted;
}

void ConfigurationCommand()
{
    EntryScreen &entry = subsystems::entry();
    QString oldName;
    if (AbstractOpen) {
        oldName = entry.SelectedDisplayType();
        // The configuration is first set to the type now on screen, so a difference afterwards can
        // only come from the preferences window. With type A shown and B chosen there, newName is
        // B, oldName is A and the question follows; with A left alone the command ends.
        CurrentConfig.DisplayName = oldName;
    }
    subsystems::validation().ShowPreferences();
    const QString newName = CurrentConfig.DisplayName;
    if (!AbstractOpen || newName.isEmpty() || newName == oldName)
        return;
    const QString question = TextByNumber(585) + QLatin1Char(' ') + newName + QLatin1Char('\n') + TextByNumber(586)
                             + QLatin1Char(' ') + oldName + QLatin1String("\n\n") + TextByNumber(587)
                             + QLatin1Char(' ') + newName + QLatin1Char('?');
    // A No leaves the new type in the configuration while the open abstract stays in the old one.
    if (MsgBox(question, MsgStyle::Question | MsgStyle::YesNo, TextByNumber(220)) != MsgAnswer::Yes)
        return;
    if (!entry.SelectDisplayType(newName))
        MsgBox(TextByNumber(589) + QLatin1Char(' ') + newName + TextByNumber(590), MsgStyle::Exclamation,
               TextByNumber(220));
}

void BatchRecheckCommand()
{
    // Stricter than SaveGuard: only result 1 goes on, so a 2 or a cancel also ends the command,
    // with message 578. An abstract without changes is not prompted for.
    if (AbstractChanged && subsystems::abstracts().prepFrmSave(1) != 1) {
        MsgBox(TextByNumber(578), MsgStyle::Exclamation, TextByNumber(579));
        return;
    }
    // The abstract is closed before the question below is asked, so a Cancel there stops the
    // re-check but leaves the abstract closed.
    if (AbstractOpen)
        subsystems::abstracts().CloseButton();
    const QString question = TextByNumber(580) + QLatin1String("  ") + TextByNumber(581) + TextByNumber(582)
                             + QLatin1String("\n\n") + TextByNumber(583);
    if (MsgBox(question, MsgStyle::OKCancel, ProgramTitle()) == MsgAnswer::OK)
        subsystems::abstracts().BatchCompletionCheck(0);
}

void RestoreCommand()
{
    if (AbstractOpen) {
        MsgBox(TextByNumber(577), MsgStyle::Information, ProgramTitle());
        return;
    }
    subsystems::admin().ShowRestore();
}

void AboutCommand()
{
    frmCompany about(MainWindow());
    about.exec();
}

void StartExport()
{
    // The re-check runs before the window opens, so that the export starts from up-to-date
    // completion states. The argument -1 selects the silent run, where BatchRecheckCommand passes
    // 0.
    subsystems::abstracts().BatchCompletionCheck(-1);
    subsystems::exchange().ShowExport();
}
