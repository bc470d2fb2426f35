#include "SplitTableSave.h"

#include "Connection.h"

#include <QHash>
#include <optional>
#include <vector>

namespace hl {

namespace {

// What a record set holds pending before it is saved.
struct Pending {
    db::Recordset rs;
    db::Recordset::PendingRow row; // shared with the record set, not compared until needed
};

Pending capture(const db::Recordset &rs)
{
    return Pending{rs, rs.pendingRow()};
}

// After a rollback: the row is back to what the database holds, and the
// changes are pending again.
void restore(Pending &p)
{
    // The changed columns (of an added row: every non-Null one).
    const QHash<int, QVariant> values = p.row.changes();
    if (p.row.mode == db::adEditAdd) {
        p.rs.Requery(); // drops the added row, which the rollback removed
        p.rs.AddNew();
    } else if (p.row.mode == db::adEditInProgress) {
        p.rs.Resync(); // the row as read back inside the transaction is gone
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        p.rs.Fields(it.key()).setValue(it.value());
}

} // namespace

void saveAcrossTables(const QVector<db::Recordset> &tables)
{
    if (tables.isEmpty())
        return;
    std::vector<Pending> pending;
    for (const db::Recordset &rs : tables)
        pending.push_back(capture(rs));
    std::optional<db::Transaction> transaction;
    transaction.emplace(tables.first().ActiveConnection());
    size_t saved = 0;
    try {
        for (; saved < pending.size(); ++saved)
            pending[saved].rs.Update();
        transaction->commit();
    } catch (...) {
        transaction.reset(); // rolls back, before the rows are read again
        for (size_t k = 0; k < saved; ++k)
            restore(pending[k]);
        throw;
    }
}

void saveAcrossTablesThenClose(const QVector<db::Recordset> &tables)
{
    if (tables.isEmpty())
        return;
    std::optional<db::Transaction> transaction;
    transaction.emplace(tables.first().ActiveConnection());
    try {
        for (db::Recordset rs : tables)
            rs.UpdateThenClose();
        transaction->commit();
    } catch (...) {
        transaction.reset();
        for (db::Recordset rs : tables)
            if (rs.State() == db::adStateOpen)
                rs.Close();
        throw;
    }
}

} // namespace hl
