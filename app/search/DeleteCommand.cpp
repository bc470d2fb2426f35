/*
 * Carries out the delete command of the search window as a chain of steps, any of which can stop
 * it: confirmation, admin gate, settling the open abstract, archive, choice of rows, deletion. The
 * archive is written and checked before any row goes. The ticked rows then lead either to emptying
 * the tables or to deleting at most MostIds abstracts by id.
 */
#include "DeleteCommand.h"

#include "AbstractDeletion.h"
#include "DbError.h"
#include "DeletionArchive.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Subsystems.h"
#include "TickGrid.h"
#include "VisualRoutines.h"
#include "frmDeleteSearch.h"

#include <QLabel>
#include <functional>

namespace {

const QString Title = QStringLiteral("Delete Search");
constexpr int MostIds = 50;

bool gateOpens()
{
    // Set before the window is shown; the answer is read from AdminGranted once ShowAdminWindow
    // returns.
    AdminGateOnly = true;
    subsystems::admin().ShowAdminWindow();
    return AdminGranted;
}

// The open abstract is saved or abandoned through the save prompt and then
// closed, so nothing stays open on rows about to be deleted.
bool settleOpenAbstract()
{
    if (AbstractChanged || AbstractIsNew) {
        const int answer = subsystems::abstracts().prepFrmSave(1);
        // Answers 1 and 2 let the delete go on. Answer 3 stops it silently, and any other stops it
        // with a message.
        if (answer != 1 && answer != 2) {
            if (answer != 3)
                MsgBox(TextByNumber(523), MsgStyle::Exclamation, ProgramTitle());
            return false;
        }
    }
    if (AbstractOpen)
        subsystems::abstracts().CloseButton();
    // Closing may leave the abstract open, so the state is read again.
    return !AbstractOpen;
}

// Runs a deletion and turns a DbError into a message and false. It restores the pointer itself,
// because callers return at once on false.
bool deleted(const std::function<void()> &deletion)
{
    try {
        deletion();
        return true;
    } catch (const db::DbError &e) {
        SetDefaultPointer();
        MsgBox(TextByNumber(2352) + QLatin1Char('\n') + e.description(), MsgStyle::Critical, Title);
        return false;
    }
}

} // namespace

void RunDeleteCommand(frmDeleteSearch &window)
{
    TickGrid &grid = *window.MSFlexGrid1;
    if (MsgBox(QStringLiteral("Are you sure you want to delete the selected Abstracts?"), MsgStyle::YesNo,
               ProgramTitle()) != MsgAnswer::Yes) {
        grid.clearCells();
        return;
    }
    // The gate comes first, so a refusal leaves the open abstract untouched.
    if (!gateOpens() || !settleOpenAbstract())
        return;

    SetHourglassPointer();
    const QString fault = DeletionArchive::WriteAndCheck(RegistryDbFile, DeletionArchive::ArchivePath());
    SetDefaultPointer();
    if (!fault.isEmpty()) {
        MsgBox(fault, MsgStyle::Critical, Title);
        return;
    }
    window.lblQueryStatus->clear();

    QList<qint64> ids;
    QStringList condition;
    int ticked = 0;
    bool partial = false;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QTableWidgetItem *idCell = grid.item(row, 2);
        bool isId = false;
        const qint64 id = idCell ? idCell->text().trimmed().toLongLong(&isId) : 0;
        if (!isId) {
            // A blank row left by an earlier Delete holds no abstract.
            partial = true;
            continue;
        }
        if (!grid.isTicked(row)) {
            partial = true;
            continue;
        }
        // Counts on past the limit while ids stops growing: 60 ticked rows give ticked 60 and 50
        // ids, which the message below relies on.
        ++ticked;
        if (ids.size() < MostIds) {
            ids << id;
            condition << QStringLiteral("AbsRefID = %1").arg(id);
        }
    }

    // Emptying the tables is not held to MostIds, so it needs an unfiltered listing with no blank
    // or unticked row. The text must equal what SelectAbstracts returns without conditions.
    if (window.listingRan() && window.lastQuery() == QLatin1String("SELECT * FROM ABSTRACTS") && !partial) {
        SetHourglassPointer();
        if (!deleted([] { DeleteAllAbstractRows(RegistryConnection); }))
            return;
        SetDefaultPointer();
        MsgBox(QStringLiteral("Deleted All Abstracts\n\nRecovery only available from last deletion.\n"
                              "Can Restore (/MDBS/Tavrin_Deletion.zip) from the menu."),
               MsgStyle::OKOnly, Title);
        grid.clearCells();
        return;
    }

    if (ticked > MostIds) {
        SetDefaultPointer();
        MsgBox(QString::number(ticked) + QStringLiteral(" records to delete selected!\n\nOnly first 50 deleted."),
               MsgStyle::OKOnly, Title);
        SetHourglassPointer();
    }
    if (ids.isEmpty()) {
        SetDefaultPointer();
        MsgBox(QStringLiteral("No abstracts selected for deletion"), MsgStyle::OKOnly, ProgramTitle());
        return;
    }
    const QString question = QStringLiteral("Will delete Abstracts where: \n") + condition.join(QStringLiteral(" or "))
                             + QStringLiteral("\n\nCan Restore(/MDBS/Tavrin_Deletion.zip).");
    // Cancel skips the deletion but still reaches clearCells below; a failed deletion returns
    // before it.
    if (MsgBox(question, MsgStyle::OKCancel, Title) == MsgAnswer::OK) {
        if (!deleted([&ids] { DeleteAbstractRows(RegistryConnection, ids); }))
            return;
    }
    SetDefaultPointer();
    grid.clearCells();
}
