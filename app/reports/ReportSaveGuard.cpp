/*
 * Lets a report go ahead at once when no abstract is new or changed; otherwise only a result of 1
 * from prepFrmSave lets it run.
 */
#include "ReportSaveGuard.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Subsystems.h"

bool ReportSaveGuard()
{
    if (!AbstractIsNew && !AbstractChanged)
        return true;
    if (subsystems::abstracts().prepFrmSave(3) != 1) {
        MsgBox(TextByNumber(538), MsgStyle::Exclamation, TextByNumber(519));
        return false;
    }
    AbstractOpen = false;
    subsystems::entry().Hide();
    return true;
}
