/*
 * Runs the engine's edits on one field or on the whole abstract and carries the outcome into the
 * message list, the completion option and the date the case was completed. RunFieldEdits puts a
 * trial value into the engine's record and runs the edits tied to that field. RunRecordEdits first
 * looks for missing critical fields, then runs the whole edit set, and settles completion before
 * the date, which depends on it. Both need a ready engine and a loaded layout, and clear the old
 * messages before they start.
 */
#include "EditRuns.h"

#include "BridgeState.h"
#include "CriticalFields.h"
#include "DateForms.h"
#include "EditMessages.h"
#include "EngineLibrary.h"
#include "EngineRecordCopy.h"
#include "EngineStartup.h"
#include "FieldMoveGuardHold.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Subsystems.h"
#include "VisualRoutines.h"

#include <QDate>

namespace {

// Added to the configured run flags for result types 1 and 4.
constexpr int RunEveryEditOfField = 4;

bool isComplete() { return subsystems::entry().CompletionControls().complete; }

// Picks the text by three facts. With 2 critical fields missing and no messages it is 1643 if the
// abstract was complete before the run, else 1646; with messages 1645 or 1647. With none missing
// it is 1648 or 1649. A count outside 0 to 998 gives 0, which means no summary is shown.
int summaryText(int critMissing, int messages, bool completeBefore)
{
    if (critMissing >= 1 && critMissing <= 998) {
        if (messages == 0)
            return completeBefore ? 1643 : 1646;
        return completeBefore ? 1645 : 1647;
    }
    if (critMissing == 0)
        return messages > 0 ? 1648 : 1649;
    return 0;
}

// Date Case Completed follows the completion option; its grid cell too.
// After a failed run it is never stamped.
void keepDateCaseCompleted(bool runFailed)
{
    const int i = IdxDateCaseCompleted;
    if (i < 1 || !CurrentLayout)
        return;
    hl::NAACCRLayout &layout = *CurrentLayout;
    EntryScreen &entry = subsystems::entry();
    // Moving to the date's row below changes the grid's current row, so the user's row is put back
    // at the end.
    const int rememberedRow = CurGridRow;
    bool write = true;
    if (!isComplete()) {
        // With the preference off the stored date stays, and the grid cell is still refreshed from
        // it.
        if (ChangeDtCaseCompletedPref)
            layout.setFieldvalue(i, QString(10, QLatin1Char(' ')));
    } else if (!runFailed && layout.fieldvalue(i).trimmed().isEmpty()) {
        layout.setFieldvalue(i, FormatDisplayDate(QDate::currentDate()));
    } else {
        // A date already present is kept, so completing a case again does not overwrite it.
        write = false;
    }
    if (write && layout.FieldRow(i) != -1) {
        entry.SetGridCurrentRow(layout.FieldRow(i));
        entry.SetGridCurrentColumn(1);
        entry.SetGridCell(layout.FieldRow(i), 1, layout.fieldvalue(i));
    }
    entry.SetGridCurrentRow(rememberedRow);
    entry.ShowEditsTab(1);
}

} // namespace

bool RunFieldEdits(const QString &value, int type)
{
    if (!EngineReady || !CurrentLayout || CurFieldIndex < 1)
        return false;
    const hl::NAACCRLayout &layout = *CurrentLayout;
    const QList<int32_t> locals = OverlappingLocalNumbers(layout.FieldStart(CurFieldIndex), layout.FieldLength(CurFieldIndex));
    QString tested = value;
    // The engine needs dates in its own form, not as displayed.
    if (layout.FieldJustification(CurFieldIndex) == QLatin1String("D"))
        tested = EngineDateText(value);
    UpdateEngineField(CurFieldIndex, tested);

    EngineLibrary &engine = Engine();
    ClearEditMessages();
    CurResultType = type;
    int32_t status = engine.ClearAllFlags();
    int flags = CurrentConfig.RunFlags;
    if (type == 1 || type == 4)
        flags |= RunEveryEditOfField;
    bool found = false;
    // Local numbers of all fields overlapping these columns are run, and messages pile up in one
    // list across the runs.
    for (int32_t local : locals) {
        int32_t n = 0;
        status = engine.RunSingle(CurrentConfig.EditSetHandle, local, flags, n);
        CollectEditMessages();
        if (n > 0)
            found = true;
    }
    if (status != 0) {
        MsgBox(TextByNumber(1641) + QLatin1Char(' ') + QString::number(status), MsgStyle::Critical, TextByNumber(1642));
        return false;
    }
    subsystems::validation().ShowEditResults(type);
    return found;
}

int RunRecordEdits(bool interactive)
{
    if (!EngineReady || !CurrentLayout)
        return 0;
    // Read before anything else, since missing critical fields can already turn the option to Not
    // complete below.
    const bool completeBefore = isComplete();
    ClearEditMessages();
    EngineLibrary &engine = Engine();
    EngineStatus = engine.ClearAllFlags();
    qint16 projects = 0;
    // Fills MissingCritFields, which the next call turns into messages; the order matters.
    CritMissingCount = FindMissingCriticalFields(projects);
    AddCriticalMissingMessages(projects);
    int32_t n = 0;
    EngineStatus = engine.RunBatch(CurrentConfig.EditSetHandle, CurrentConfig.RunFlags, n);
    const bool failed = EngineStatus != 0;
    // A failed run never makes the abstract Complete: only a run that
    // succeeded with no message and no missing critical field does.
    if (!failed && CritMissingCount == 0 && n == 0)
        SetCompleteStatus(true);
    else if ((CritMissingCount >= 1 && CritMissingCount <= 998) || n > 0)
        SetCompleteStatus(false);
    if (failed) {
        MsgBox(TextByNumber(1650) + QString::number(EngineStatus), MsgStyle::OKOnly, ProgramTitle());
        EditErrorCount = 999;
    } else {
        // Counts engine messages only; those about critical fields are in the list but not in this
        // number.
        EditErrorCount = n;
        CollectEditMessages();
        subsystems::validation().ShowEditResults(2);
        const int text = summaryText(CritMissingCount, n, completeBefore);
        // Only the summary depends on interactive; the results are shown either way.
        if (interactive && text != 0)
            MsgBox(TextByNumber(text), MsgStyle::Information,
                   TextByNumber(1644) + QStringLiteral(" for ") + CurrentConfig.EditSetName);
    }
    keepDateCaseCompleted(failed);
    return EditErrorCount;
}

void SetCompleteStatus(bool complete)
{
    const bool now = isComplete();
    // Leaving early keeps an unchanged abstract from being marked as modified.
    if (complete == now)
        return;
    subsystems::entry().SetCompletionOptions(complete, !complete);
    SetModified(true);
}

bool SelectEditField(int fieldIndex)
{
    // Held until return, so it also covers the PrepTxtItem call.
    FieldMoveGuardHold hold;
    if (fieldIndex < 1 || !CurrentLayout || fieldIndex > CurrentLayout->FieldsCount())
        return false;
    CurFieldIndex = CurrentLayout->IndexByFieldName(CurrentLayout->FieldName(fieldIndex));
    MoveEditArmed = true;
    subsystems::entry().PrepTxtItem();
    return true;
}
