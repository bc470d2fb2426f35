/*
 * Recomputes the stored completion code of every abstract that has no export date. Each row is
 * copied into the current layout, then tested in order of cost: it needs a project, filled
 * critical fields, and an engine run without messages. Codes that disagree with the result are
 * rewritten in blocks of transactions, while counters collect the totals for the closing summary.
 * Engine failures and exceptions are remembered during the walk and shown only after the display
 * has been restored.
 */
#include "BatchCompletion.h"

#include "AbstractLoad.h"
#include "Abstract.h"
#include "BridgeState.h"
#include "DatabaseDisplay.h"
#include "EngineLibrary.h"
#include "EngineRecordCopy.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "Recordset.h"

#include <QtMath>

namespace {

// The abstracts the check walks; the condition the selection takes too.
const QString Unexported = QStringLiteral("DateOffLoaded IS Null");
// Rows whose code changed are written in transactions of this many rows.
constexpr int RowsPerTransaction = 500;

// Taken before the walk, as the divisor for the progress percentage and the total in the summary.
qint64 countUnexported()
{
    db::Recordset count;
    count.Open(QStringLiteral("SELECT COUNT(*) AS n FROM Abstracts WHERE ") + Unexported, RegistryConnection,
               db::adOpenForwardOnly, db::adLockReadOnly);
    return count.value(QStringLiteral("n")).toLongLong();
}

// Project p sets bit p - 1 when its column holds -1: membership in projects 1 and 3 gives 1 + 4 =
// 5.
quint32 projectMask(hl::Abstract &row)
{
    // Built on the first call and reused for every row; entry 0 stays empty so that project
    // numbers index it directly.
    static const QVector<QString> names = [] {
        QVector<QString> n(LastProjectId + 1);
        for (int p = FirstProjectId; p <= LastProjectId; ++p)
            n[p] = ProjectColumnName(p);
        return n;
    }();
    quint32 mask = 0;
    for (int p = FirstProjectId; p <= LastProjectId; ++p)
        if (row.ColumnValue(names[p]).toInt() == -1)
            mask |= 1u << (p - 1);
    return mask;
}

// A field matters when its mask shares a bit with the abstract's: with mask 5, a field marked 4
// must have a value and one marked 2 may be empty. A mask of 0 passes everything, so the caller
// tests for that first.
bool criticalFieldsFilled(quint32 mask)
{
    // Entry 0 of the masks is not used, and the smaller of the two sizes keeps the index inside
    // both lists.
    const hl::NAACCRLayout &layout = *CurrentLayout;
    const int n = qMin(layout.FieldsCount(), int(CriticalProjectMasks.size()) - 1);
    for (int i = 1; i <= n; ++i)
        if ((CriticalProjectMasks[i] & mask) != 0 && layout.fieldvalue(i).isEmpty())
            return false;
    return true;
}

// Keeps only the first failed run, so a broken engine gives one message at the end rather than one
// per abstract.
struct EngineFailure {
    bool seen = false;
    qint32 absRefId = 0;
    qint32 status = 0;
};

// The engine's verdict on the layout: complete only when it ran and raised
// no message. A run that fails counts as not complete.
bool passesEdits(hl::Abstract &row, EngineFailure &failure)
{
    // The engine tests its own copy of the abstract, so this must come before RunBatch.
    LoadAbstractIntoEngine(0);
    int32_t n = 0;
    EngineStatus = Engine().RunBatch(CurrentConfig.EditSetHandle, CurrentConfig.RunFlags, n);
    if (EngineStatus != 0) {
        if (!failure.seen)
            failure = {true, row.Fields(QStringLiteral("AbsRefID")).toInt(), EngineStatus};
        return false;
    }
    return n < 1;
}

} // namespace

void BatchCompletionCheck(int mode)
{
    // Done before the early returns, so results of an earlier check are gone even when nothing is
    // walked.
    MissingCritFields = QVector<MissingCritField>(1);
    MissingCritItems = QVector<qint16>(1);
    // Without the engine nothing can be decided: no stored code is changed.
    if (!EngineReady) {
        if (mode != -1)
            MsgBox(TextByNumber(2182), MsgStyle::Exclamation, QStringLiteral("Tavrin"));
        return;
    }
    // Returning on 0 also keeps the percentage below from dividing by zero.
    const qint64 n = countUnexported();
    if (n == 0) {
        if (mode != -1)
            MsgBox(TextByNumber(1494), MsgStyle::OKOnly, QStringLiteral("Tavrin"));
        return;
    }
    DatabaseDisplay &display = databaseDisplay();
    display.setStatus(TextByNumber(1495));
    display.showProgress(0);
    display.setHourglass(true);

    qint64 k = 0, complete = 0, other = 0;
    int shown = 0;
    EngineFailure failure;
    QString stoppedBy;
    try {
        DataGateway->setCursorLocation(3);
        AbstractRecords = DataGateway->GetAbstract(-1, -1, -1, Unexported);
        hl::Abstract &rows = *AbstractRecords;
        std::unique_ptr<db::Transaction> block;
        int written = 0;
        for (; !rows.EOF_(); rows.MoveNext()) {
            ++k;
            // The display changes only when the rounded percentage does: of 300 rows, the first
            // gives 0 and is skipped, the second gives 1.
            const int percent = int(qRound(double(k) / double(n) * 100.0));
            if (shown < 100 && percent != shown) {
                shown = percent;
                display.showProgress(qMin(percent, 100));
                letEventsRun();
            }
            // Both tests below read CurrentLayout, so it must hold this row first.
            FillLayoutFromRow(false);
            const quint32 mask = projectMask(rows);
            // The engine run comes last and is skipped once a cheaper test has failed.
            bool isComplete = mask != 0 && criticalFieldsFilled(mask);
            if (isComplete)
                isComplete = passesEdits(rows, failure);
            const int flag = isComplete ? 1 : 0;
            const QVariant stored = rows.ColumnValue(QStringLiteral("COMPLETED"));
            int code = stored.toInt();
            // Only the lowest bit is compared: a stored 3 agrees with flag 1 and is left as it is.
            // Null converts to 0 but is still written, so that the row gets a real code.
            if (stored.isNull() || (code & 1) != flag) {
                // Opened at the first changed row, so a walk that changes nothing starts no
                // transaction.
                if (!block)
                    block = std::make_unique<db::Transaction>(RegistryConnection);
                rows.setFields(QStringLiteral("COMPLETED"), flag);
                rows.Update();
                code = flag;
                // With 1200 changed rows this commits at 500 and 1000; the last 200 are committed
                // after the loop.
                if (++written % RowsPerTransaction == 0) {
                    block->commit();
                    block.reset();
                }
            }
            // Tests the whole code, so a kept 3 counts under other.
            if (code == 1)
                ++complete;
            else
                ++other;
        }
        if (block)
            block->commit();
    } catch (const std::exception &error) {
        // Blocks already committed stay; the open one is left without a commit. The text is kept
        // so that the display is restored before the box appears.
        stoppedBy = QString::fromUtf8(error.what());
    }
    display.hideProgress();
    display.setStatus(TextByNumber(360));
    display.setHourglass(false);

    // This box and the next appear in mode -1 too; that mode silences only the summary and the
    // early notices.
    if (failure.seen)
        MsgBox(TextByNumber(2180).arg(failure.absRefId).arg(failure.status), MsgStyle::Exclamation,
               QStringLiteral("Tavrin"));
    if (!stoppedBy.isEmpty()) {
        // k includes the row in work when the exception came.
        MsgBox(TextByNumber(2181).arg(k).arg(stoppedBy), MsgStyle::Critical, QStringLiteral("Tavrin"));
        return;
    }
    if (mode == -1)
        return;
    const QString summary = TextByNumber(1496) + QStringLiteral("\n\n") + QString::number(complete)
                            + TextByNumber(1497) + QLatin1Char('\n') + QString::number(other) + TextByNumber(1498)
                            + QLatin1Char('\n') + QString::number(n) + TextByNumber(1499);
    MsgBox(summary, MsgStyle::OKOnly, QStringLiteral("Tavrin"));
}
