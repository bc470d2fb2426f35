#include "SavePrompt.h"

#include "AbstractSave.h"
#include "CriticalFields.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "WorkFile.h"
#include "frmSave.h"

#include <QCoreApplication>

namespace {

constexpr int NoProject = 999;

// The record edits, or else the critical-field check.
void runChecks()
{
    if (CurrentConfig.RunOnSave) {
        subsystems::validation().RunRecordEdits(0);
        return;
    }
    qint16 projects = 0;
    CritMissingCount = FindMissingCriticalFields(projects);
    if (CritMissingCount > 0 && CritMissingCount != NoProject) {
        ValidationBridge &bridge = subsystems::validation();
        bridge.ClearEditMessages();
        bridge.AddCriticalMissingMessages(projects);
        bridge.ShowEditResults(3);
    }
}

// A save that fails keeps the abstract marked changed and unsaved, so no
// later command takes it for saved; the caller is told to stop.
int save()
{
    SetHourglassPointer();
    const bool saved = SaveAbsRtn();
    SetDefaultPointer();
    if (!saved) {
        AbstractSaved = false;
        SetModified(true);
        return Cancelled;
    }
    subsystems::entry().FocusValueBox();
    return SavedOrNothing;
}

} // namespace

int prepFrmSave(int mode)
{
    subsystems::entry().SelectLoneProject();
    if (!AbstractIsNew && AbstractSaved)
        return SavedOrNothing;
    if (!AbstractOpen)
        return NotSaved;
    if (AbstractIsNew && !AbstractChanged) {
        MsgBox(TextByNumber(1186) + QLatin1Char('\n') + TextByNumber(1187), MsgStyle::Exclamation, ProgramTitle());
        return NotSaved;
    }
    if (AbstractLoading)
        return NotSaved;
    // The derived staging fields follow changed inputs; the lookups room
    // computes them, clears the mark and copies the abstract into the engine.
    if (CSInputChanged && CSCalculationPref > 0)
        subsystems::lookups().RecomputeStagingForSave();
    runChecks();
    SaveCancelled = false;

    const EntryScreen::CompletionChoice choice = subsystems::entry().CompletionControls();
    const SavePromptView view
        = BuildSavePromptView(mode, CritMissingCount, EditErrorCount, choice.complete, choice.held);
    const bool passes = CritMissingCount == 0 && EditErrorCount == 0;
    if ((mode & 4) && passes)
        return save();
    if ((mode & 1) && passes && !AbstractChanged)
        return SavedOrNothing;

    if (mode != 0) {
        frmSave window(FindLoadedForm(QStringLiteral("frmTavrin")));
        window.Show(view);
        window.exec();
        QCoreApplication::processEvents();
    }
    if (SaveCancelled)
        return Cancelled;
    if (AbstractSaved)
        return save();
    // A configuration change (mode 0) asks nothing: the changes stay, and
    // so does their work file.
    if (mode != 0)
        DeleteWorkFile();
    return NotSaved;
}
