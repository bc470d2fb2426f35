/*
 * Brings the abstract named by CurrentAbsRefID from the database into the shared record set, the
 * layout and the entry grid. LoadDBAbstract fetches the rows, has FillLayoutFromRow copy the
 * fields, then sets the completion display and project flags and marks the abstract stored and
 * unmodified. FillLayoutFromRow reads AbstractRecords and CurrentLayout without checking them, so
 * both must be set before it is called.
 */
#include "AbstractLoad.h"

#include "Abstract.h"
#include "CompletionCode.h"
#include "DatabaseDisplay.h"
#include "DateForms.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "ProjectTables.h"
#include "StoredChangeCheck.h"
#include "Subsystems.h"
#include "VisualRoutines.h"

namespace {

// The rows of the open abstract, or nullptr when they cannot be fetched.
std::shared_ptr<hl::Abstract> fetchRows()
{
    try {
        auto rows = DataGateway->GetAbstract(CurrentAbsRefID);
        // No rows and a failed fetch both end as nullptr, so the caller has one case to report.
        if (rows->EOF_())
            return nullptr;
        rows->setAutoFormatValues(true);
        return rows;
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace

void FillLayoutFromRow(bool showOnGrid)
{
    hl::Abstract &rows = *AbstractRecords;
    hl::NAACCRLayout &layout = *CurrentLayout;
    EntryScreen &entry = subsystems::entry();
    rows.setAutoFormatValues(true);
    // Read in one pass: a walk over every abstract (the batch completion
    // check) takes them from the rows as read.
    static thread_local QVector<QString> texts;
    rows.FieldTexts(texts);
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        QString value;
        // Texts are indexed like the fields, from 1: a list of size 5 serves fields 1 to 4, and
        // field 5 is asked for singly.
        if (i < texts.size()) {
            value = texts[i];
        } else { // a field the selection's layout lacks: its error, as before
            const QVariant stored = rows.FieldsByIndex(i);
            value = stored.isNull() ? QString() : stored.toString();
        }
        layout.setFieldvalue(i, value);
        if (showOnGrid && layout.FieldRow(i) > 0)
            entry.SetGridCell(layout.FieldRow(i), 1, value);
    }
}

bool LoadDBAbstract()
{
    // Both conditions are needed: a copy is new too, but carries its source's number and is read
    // as a stored abstract.
    if (CurrentAbsRefID == 0 && AbstractIsNew) {
        try {
            AbstractRecords = DataGateway->GetAbstract();
            LoadedAbstractValues.clear(); // nothing stored yet
            return true;
        } catch (const std::exception &) {
            MsgBox(TextByNumber(1438), MsgStyle::Exclamation, ProgramTitle());
            return false;
        }
    }
    std::shared_ptr<hl::Abstract> rows = fetchRows();
    if (!rows) {
        MsgBox(TextByNumber(1438), MsgStyle::Exclamation, ProgramTitle());
        return false;
    }
    AbstractRecords = rows;
    databaseDisplay().setStatus(TextByNumber(1437));

    if (rows->Fields(QStringLiteral("DateLastChgd")).isNull()) {
        rows->setFields(QStringLiteral("DateLastChgd"),
                        FormatDisplayDate(rows->Fields(QStringLiteral("DateCreated")).toString()));
        rows->Update();
    }
    // Taken after the date may have been filled in above, so the next save's comparison does not
    // mistake that write for another program's change.
    LoadedAbstractValues = SavedColumnValues(*rows);
    FillLayoutFromRow(true);
    const QVariant completed = rows->Fields(QStringLiteral("COMPLETED"));
    if (!completed.isNull()) {
        int code = completed.toInt();
        ShowCompletedCode(code);
    }
    // Minus one marks a chosen project, as the save writes it; a Null or other value becomes 0.
    for (int p = FirstProjectId; p <= LastProjectId; ++p)
        ProjectFlags[p] = rows->Fields(ProjectColumnName(p)).toInt() == -1 ? -1 : 0;
    NewAbsRefID = 0;
    AbstractIsNew = false;
    SetModified(false);
    subsystems::entry().RefreshGrid();
    return true;
}
