/*
 * Runs the user's commands on the single open abstract by moving shared globals (CurrentAbsRefID,
 * NewAbsRefID, AbstractIsNew, AbstractOpen, AbstractChanged) from one state to the next and
 * telling the entry window and the validation bridge to follow. New, Open and Close first put
 * unsaved changes to the save prompt and stop, with the abstract still open, when the user
 * cancels. New and Open then clear the window, load rows through LoadDBAbstract and fill the
 * screen, and mark the abstract unmodified near the end. A new abstract or a copy exists only in
 * the layout under a proposed number until a save stores it. The order of the steps matters,
 * because the loading and clearing routines read and reset the same globals.
 */
#include "AbstractLifecycle.h"

#include "AbsBaseId.h"
#include "AbstractLoad.h"
#include "ClearAbstract.h"
#include "CompletionCode.h"
#include "CriticalFields.h"
#include "DisplayTypeStore.h"
#include "MainWindowControls.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "SavePrompt.h"
#include "ShellErrors.h"
#include "SharedRecordset.h"
#include "VisualRoutines.h"
#include "WorkFile.h"
#include "frmDelAbstract.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

// The display id that gets the grid of SetAbstractGrid without asking DisplayTypeHasFields.
constexpr int AllFieldsDisplay = 9999;

// Handles the events already waiting, so that a window just hidden or refilled is redrawn before
// the command goes on. Other handlers can run inside this call and see the globals as they stand
// at that moment.
void letWindowEventsRun() { QCoreApplication::processEvents(); }

// A value the command writes into the layout, shown in its grid cell.
void putValue(int index, const QString &value)
{
    // Layout indexes start at 1, so a lower one means there is no such field to write.
    if (index < 1 || !CurrentLayout)
        return;
    CurrentLayout->setFieldvalue(index, value);
    // A field without a grid row still gets its value in the layout, which is what the save reads.
    if (CurrentLayout->FieldRow(index) > 0)
        subsystems::entry().SetGridCell(CurrentLayout->FieldRow(index), 1, value);
}

void applySelectedDisplayType()
{
    EntryScreen &entry = subsystems::entry();
    const int id = entry.SelectedDisplayId();
    // A negative id leaves the grid as it is.
    if (id < 0)
        return;
    // A display type without fields falls back to the same grid as 9999, rather than being applied
    // with nothing to show.
    if (id == AllFieldsDisplay || !DisplayTypeHasFields(qint16(id)))
        entry.SetAbstractGrid();
    else
        entry.ApplyDisplayType(id);
}

// The abstractor of a new abstract: the login id when the configuration
// says so, else nothing (the display default does not apply).
void fillAbstractor()
{
    // Works through the field's default as well as its value: ClearAbstract, which NewAbstract
    // calls next, blanks the values and refills them from the defaults, so a value set alone would
    // be lost.
    if (IdxAbstractedBy < 1 || !CurrentLayout)
        return;
    if (AutoFillAbstractorPref) {
        CurrentLayout->setFieldDefaultVal(IdxAbstractedBy, LoginUserID);
        putValue(IdxAbstractedBy, LoginUserID);
    } else {
        CurrentLayout->setFieldDefaultVal(IdxAbstractedBy, QString());
    }
}

// Empties the values only. The defaults stay in the layout, and ClearAbstract copies them into the
// new abstract afterwards.
void blankLayoutValues()
{
    if (!CurrentLayout)
        return;
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        CurrentLayout->setFieldvalue(i, QString());
}

// Reads the whole completion choice, changes one member and writes it back, so the other choices
// keep their state.
void uncheckHeld()
{
    EntryScreen &entry = subsystems::entry();
    EntryScreen::CompletionChoice choice = entry.CompletionControls();
    choice.held = false;
    entry.SetCompletionControls(choice);
}

// Save and Close remind of the site-specific surgery fields after the site
// or histology of a stored abstract changed. True when the user chose to
// review them: the command ends.
bool reviewSurgeryFields(const QString &text)
{
    // A new abstract is never asked about, nor is one whose site and histology are unchanged.
    if (!SiteHistologyChanged || AbstractIsNew)
        return false;
    // Choosing OK leaves SiteHistologyChanged set, so the next Save or Close reminds again. Any
    // other answer lets the caller clear it and go on.
    if (MsgBox(text, MsgStyle::OKCancel, QStringLiteral("Site Specific Surgery Codes")) != MsgAnswer::OK)
        return false;
    subsystems::entry().FocusValueBox();
    return true;
}

} // namespace

void AbstractLifecycle::NewAbstract()
{
    SetMainMenuItemsEnabled({QStringLiteral("mnuClose")}, true);
    if (AbstractChanged && prepFrmSave(1) == Cancelled)
        return;
    EntryScreen &entry = subsystems::entry();
    ValidationBridge &bridge = subsystems::validation();
    entry.ClearTextBox();
    entry.RefillProjectList(); // projects made since the window was loaded
    AbstractIsNew = true;
    applySelectedDisplayType();
    entry.ShowEditsTab(0);
    LoadDBAbstract();
    blankLayoutValues();
    bridge.ClearEngineRecord();
    uncheckHeld();
    // Has to come before ClearAbstract, which turns the default set here into the field's value.
    fillAbstractor();
    ClearAbstract();
    bridge.ShowEditResults(2);
    bridge.LoadAbstractIntoEngine(-1);
    // Written after ClearAbstract, which would otherwise blank the date again.
    putValue(IdxDateCaseLastChanged, TodayDisplayDate());
    GridClickCount = 0;
    entry.EnableSectionAndConfigLists();
    EntryScreenShown = true;

    SetHourglassPointer();
    AbstractLoading = true;
    CurrentAbsRefID = 0;
    AbstractLoading = false;
    // Only proposes a number: with a base id of 41 the abstract is shown as 42, and the counter
    // moves to 42 when the save stores it. A new abstract that is given up uses no number.
    NewAbsRefID = ReadBaseId() + 1;
    // Set a second time because LoadDBAbstract clears it when CurrentAbsRefID still held the
    // previous abstract's number.
    AbstractIsNew = true;
    SetMainStatus(TextByNumber(360));
    ShowCaseCaption(NewAbsRefID, 2);
    SetDefaultPointer();
    if (!entry.IsWindowVisible()) {
        entry.ShowWindow();
        entry.RefreshGrid();
    }
    SetMainMenuItemsEnabled(AbstractLockedAdminItems(), false);
    entry.SelectLoneProject();
    // Comes after the fields and the project are filled in, so the program's own entries do not
    // count as changes by the user.
    SetModified(false);
    entry.PrepTxtItem();
    entry.FocusGrid();
    entry.ShowTextTab(1);
    entry.ShowTextTab(0);
    entry.GridClick();
    letWindowEventsRun();
    AbstractOpen = true;
    entry.FocusValueBox();
}

void AbstractLifecycle::OpenAbstract()
{
    try {
        if (AbstractChanged && prepFrmSave(1) == Cancelled)
            return;
        const qint32 kept = CurrentAbsRefID;
        // Zero serves as "nothing chosen" while the search window is up. If it is still zero
        // afterwards, the former number is put back and the open abstract stays current.
        CurrentAbsRefID = 0;
        subsystems::search().ShowAbsSearch();
        if (CurrentAbsRefID == 0) {
            CurrentAbsRefID = kept;
            return;
        }
        EntryScreen &entry = subsystems::entry();
        if (DisplayListChange == QLatin1String("Add"))
            entry.RefreshDisplayList();
        entry.RefillProjectList();
        SetHourglassPointer();
        entry.HideWindow();
        // Clears before loading, since clearing afterwards would replace the loaded values with
        // blanks and defaults.
        ClearAbstract();
        letWindowEventsRun();
        AbstractIsNew = false;
        LoadDBAbstract();
        letWindowEventsRun();
        entry.HighLightProjects();
        AbstractLoading = true;
        entry.PrepAbstract();
        AbstractLoading = false;
        entry.ShowTextTab(0);

        QString status = TextByNumber(360);
        if (CurrentConfig.RunOnOpen) {
            // Only a positive count replaces the usual status text: 3 errors give " 3" followed
            // directly by text 529, and the edits tab comes to the front.
            const int errors = subsystems::validation().RunRecordEdits(1);
            if (errors > 0) {
                status = QLatin1Char(' ') + QString::number(errors) + TextByNumber(529);
                entry.ShowEditsTab(1);
            }
        }
        SetMainStatus(status);
        entry.ShowWindow();
        SetMainMenuItemsEnabled(AbstractLockedAdminItems(), false);
        entry.RefreshGrid();
        SetDefaultPointer();
        AbstractOpen = true;
        SetMainMenuItemsEnabled({QStringLiteral("mnuClose")}, true);
        entry.FocusValueBox();
        ShowCaseCaption(CurrentAbsRefID, 1);
        AbstractSaved = false;
        SetModified(false);
        entry.SelectLoneProject();
        // Cleared on both sides of SelectLoneProject, so the abstract ends unmodified whatever
        // that selection does to the mark.
        SetModified(false);
        AbstractIsNew = false;
    } catch (const std::exception &error) {
        // A screen being prepared when it failed is given up, so the save
        // prompt asks again at the next command.
        AbstractLoading = false;
        SetDefaultPointer();
        MsgBox(QStringLiteral("Error displaying fields, check Display Type. Correct and close application. '")
                   + DescribeError(error).description + QLatin1Char('\''),
               MsgStyle::OKOnly, ProgramTitle());
    }
}

void AbstractLifecycle::CopyAbstract()
{
    // A new abstract not yet saved has number 0 and cannot be copied.
    if (CurrentAbsRefID == 0 || !AbstractOpen) {
        MsgBox(TextByNumber(511), MsgStyle::Critical, TextByNumber(512));
        return;
    }
    if (AbstractChanged)
        SaveAbstract();
    // Read after the save above, because saving a new abstract raises the counter and would make
    // an earlier proposal out of date.
    NewAbsRefID = ReadBaseId() + 1;
    const QString ask = TextByNumber(513) + QLatin1Char(' ') + QString::number(CurrentAbsRefID) + TextByNumber(514)
        + QLatin1Char(' ') + QString::number(NewAbsRefID) + QLatin1Char('.');
    if (MsgBox(ask, MsgStyle::OKCancel | MsgStyle::Exclamation, TextByNumber(512)) != MsgAnswer::OK)
        return;
    EntryScreen &entry = subsystems::entry();
    // The layout still holds the source's values, and they become the copy. With this flag the
    // next save adds rows under NewAbsRefID, while CurrentAbsRefID keeps the source's number until
    // then.
    AbstractIsNew = true;
    // Nothing of the copy is stored yet, so it counts as changed and leaving it brings up the save
    // prompt.
    SetModified(true);
    ShowCaseCaption(NewAbsRefID, 3);
    SetRecordIdentity();
    entry.PrepAbstract();
    putValue(IdxDateCaseLastChanged, TodayDisplayDate());
    entry.FocusGrid();
    letWindowEventsRun();
    entry.FocusValueBox();
}

void AbstractLifecycle::SaveAbstract()
{
    if (!AbstractOpen) {
        MsgBox(TextByNumber(521), MsgStyle::Critical, TextByNumber(530));
        return;
    }
    if (reviewSurgeryFields(QStringLiteral("Primary Site or Histology Type or both changed.  Select 'OK' to review "
                                           "Site Specific Surgery fields or 'Cancel' to continue.")))
        return;
    SiteHistologyChanged = false;
    // Reset before the prompt; SaveAbsRtn sets it to true after its commit.
    AbstractSaved = false;
    try {
        prepFrmSave(6);
    } catch (const std::exception &) {
        // The prompt's own failures were reported where they happened.
    }
}

void AbstractLifecycle::CloseAbstract()
{
    if (reviewSurgeryFields(QStringLiteral("Primary Site or Histology Type or both changed.  Select OK to review "
                                           "Site Specific Surgery fields or Cancel to continue.")))
        return;
    SiteHistologyChanged = false;
    if (AbstractChanged && prepFrmSave(1) == Cancelled)
        return;
    AbstractIsNew = false;
    AbstractSaved = false;
    SetMainMenuItemsEnabled({QStringLiteral("mnuClose")}, false);
    SetMainStatus(TextByNumber(360));
    CurFieldValue.clear();
    GridClickCount = 0;
    EntryScreen &entry = subsystems::entry();
    entry.EnableSectionAndConfigLists();
    AbstractOpen = false;
    entry.HideWindow();
    ConfigChanged = false;
    CurrentAbsRefID = 0;
}

void AbstractLifecycle::CloseButton()
{
    if (AbstractOpen)
        CloseAbstract();
    // New and Open disable these items while an abstract is being worked on.
    SetMainMenuItemsEnabled(AbstractLockedAdminItems(), true);
    // System Configuration needs the validation engine.
    SetMainMenuItemsEnabled({QStringLiteral("mnuPreferences")}, EngineReady);
    ConfigChanged = false;
}

bool AbstractLifecycle::printOpenAbstract(bool closeAfterSave)
{
    if (CurrentAbsRefID == 0) {
        MsgBox(TextByNumber(511), MsgStyle::Critical, TextByNumber(517));
        return false;
    }
    bool prompted = false;
    // AbstractIsNew matters for a copy, which carries its source's number and so passes the check
    // above without having rows of its own.
    if (AbstractChanged || AbstractIsNew) {
        if (prepFrmSave(3) != SavedOrNothing) {
            MsgBox(TextByNumber(518), MsgStyle::Exclamation, TextByNumber(519));
            return false;
        }
        prompted = true;
    }
    // Uses CurrentAbsRefID after the prompt, because saving a copy changes it: a copy of 40 stored
    // as 42 is printed as 42.
    OpenSharedRecordset(RegistryConnection, QStringLiteral("SELECT * FROM ABSTRACTS WHERE ABSREFID = ?"),
                        {CurrentAbsRefID});
    PrintCurrentAbstract = true;
    subsystems::reports().ShowAbstractPrintReport();
    // Closed through Close itself, so no half-closed abstract stays current.
    if (closeAfterSave && prompted)
        CloseAbstract();
    return true;
}

void AbstractLifecycle::PrintAbstract()
{
    printOpenAbstract(false);
}

void AbstractLifecycle::PrintAbstractAndClose()
{
    printOpenAbstract(true);
}

void AbstractLifecycle::RunEdits()
{
    if (!AbstractOpen) {
        MsgBox(TextByNumber(521), MsgStyle::Critical, QStringLiteral("Vetra"));
        return;
    }
    EntryScreen &entry = subsystems::entry();
    ValidationBridge &bridge = subsystems::validation();
    bridge.LoadAbstractIntoEngine(-1);
    // The count is not used: unlike Open, this command turns to the edits tab even when no errors
    // are found.
    bridge.RunRecordEdits(1);
    entry.ShowEditsTab(1);
    entry.FocusValueBox();
}

void AbstractLifecycle::ViewCriticalFieldsMissing()
{
    if (!AbstractOpen) {
        MsgBox(TextByNumber(521), MsgStyle::Critical, TextByNumber(524));
        return;
    }
    ValidationBridge &bridge = subsystems::validation();
    bridge.ClearEditMessages();
    qint16 projects = 0;
    CritMissingCount = FindMissingCriticalFields(projects);
    // 999 is a signal and not a count, so it is tested first; the next test would take it for 999
    // missing fields.
    if (CritMissingCount == 999)
        return; // no project assigned: nothing is critical
    if (CritMissingCount > 0) {
        bridge.ClearEditMessages();
        bridge.AddCriticalMissingMessages(projects);
        bridge.ShowEditResults(3);
        // The box shows just the first message, or text 1189 when that one is empty.
        QString first = bridge.FirstEditMessage();
        if (first.isEmpty())
            first = TextByNumber(1189);
        MsgBox(first, MsgStyle::Exclamation, TextByNumber(525));
        return;
    }
    MsgBox(TextByNumber(526), MsgStyle::Information, TextByNumber(527));
}

// Follows NewAbstract's route but does not apply the display type, fill in the abstractor or
// disable the administration items.
void AbstractLifecycle::xcmdNewAbs_Click()
{
    SetMainMenuItemsEnabled({QStringLiteral("mnuClose")}, true);
    if (AbstractChanged && prepFrmSave(1) == Cancelled)
        return;
    EntryScreen &entry = subsystems::entry();
    entry.ClearTextBox();
    entry.RefillProjectList();
    AbstractIsNew = true;
    LoadDBAbstract();
    blankLayoutValues();
    subsystems::validation().ClearEngineRecord();
    uncheckHeld();
    ClearAbstract();
    putValue(IdxDateCaseLastChanged, TodayDisplayDate());

    SetHourglassPointer();
    AbstractLoading = true;
    CurrentAbsRefID = 0;
    AbstractLoading = false;
    NewAbsRefID = ReadBaseId() + 1;
    AbstractIsNew = true;
    // The first showing in a run also sets the status text; later ones show and refresh the window
    // only if it was hidden.
    if (!EntryScreenShown) {
        SetMainStatus(TextByNumber(360));
        ShowCaseCaption(NewAbsRefID, 2);
        entry.ShowWindow();
        EntryScreenShown = true;
    } else {
        ShowCaseCaption(NewAbsRefID, 2);
        if (!entry.IsWindowVisible()) {
            entry.ShowWindow();
            entry.RefreshGrid();
        }
    }
    SetDefaultPointer();
    AbstractOpen = true;
    entry.SelectLoneProject();
    SetModified(false);
    entry.FocusGrid();
    entry.FocusValueBox();
}

// The check runs the engine: the validation bridge does it.
void AbstractLifecycle::BatchCompletionCheck(int mode) { subsystems::validation().BatchCompletionCheck(mode); }

int AbstractLifecycle::prepFrmSave(int option)
{
    // The leading :: reaches the free function. Without it the name would find this method, which
    // would call itself without end.
    return ::prepFrmSave(option);
}

void AbstractLifecycle::LoadCritFieldCheck()
{
    ::LoadCritFieldCheck();
}

// Modes other than 0, 1 and 2 do nothing. SaveAbsRtn passes 0 once its transaction is committed,
// so a failed save leaves the work file in place.
void AbstractLifecycle::RecoveryFileRtn(int mode)
{
    switch (mode) {
    case 0:
        DeleteWorkFile();
        break;
    case 1:
        WriteWorkFile();
        break;
    case 2:
        RecoverWorkFile();
        break;
    default:
        break;
    }
}

void AbstractLifecycle::DeleteAbstract()
{
    // The window is a local object and is destroyed when this command returns.
    frmDelAbstract window(FindLoadedForm(QStringLiteral("frmTavrin")));
    window.DeleteAbstract();
}

void InstallAbstract()
{
    // Static because only its address is handed over: the object must outlive this function for
    // later calls through subsystems::abstracts().
    static AbstractLifecycle lifecycle;
    subsystems::install(&lifecycle);
}
