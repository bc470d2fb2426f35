// The desktop services beside the help: the printer dialog and the
// plain-text editor window, both shared routines of the common room.
#include "HelpRoom.h"

#include "PrinterSetupDialog.h"
#include "ProgramPrinter.h"
#include "VisualRoutines.h"

void HelpDesk::ShowPrinterSetup()
{
    PrinterSetupDialog dialog(ProgramPrinter(), FindLoadedForm(QStringLiteral("frmTavrin")));
    dialog.exec();
}

void HelpDesk::RunNotepad() { ::RunNotepad(); }
