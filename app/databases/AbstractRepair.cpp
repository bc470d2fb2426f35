/*
 * Probes the abstract tables one by one for an id and deletes it from the whole set when the
 * repair calls for it. Statements are built in the program-wide SqlText, so each call overwrites
 * what it held.
 */
#include "AbstractRepair.h"

#include "AbsBaseId.h"
#include "ProgramState.h"

#include "Catalog.h"

QString AbstractTableName(int k)
{
    return k == 1 ? QString("Abstracts") : QString("Abstracts_%1").arg(k);
}

namespace {

bool hasRowWithId(int k, qint32 id)
{
    // The constant 1 makes a non-null result mean that the row exists, whatever its columns hold.
    SqlText = "SELECT 1 FROM " + db::quoteIdent(AbstractTableName(k)) + " WHERE AbsRefID = ? LIMIT 1";
    return !RegistryConnection.scalar(SqlText, {id}).isNull();
}

void deleteIdEverywhere(qint32 id)
{
    db::Transaction transaction(RegistryConnection);
    for (int k = 1; k <= AbstractTableCount; ++k) {
        SqlText = "DELETE FROM " + db::quoteIdent(AbstractTableName(k)) + " WHERE AbsRefID = ?";
        RegistryConnection.Execute(SqlText, {id});
    }
    transaction.commit();
}

} // namespace

void DeleteZeroIdAbstracts()
{
    bool found = false;
    for (int k = 1; k <= AbstractTableCount; ++k)
        found = hasRowWithId(k, 0) || found;
    if (found)
        deleteIdEverywhere(0);
}

void RepairLastAbstract()
{
    // With BASEID 12 and highest id 14, a complete abstract 14 stays and BASEID becomes 14. If 14
    // is missing from one table it is deleted from the others, and BASEID becomes the next highest
    // id, say 13.
    const qint32 base = ReadBaseId();
    const qint32 top = GetMaxAbsRefID();
    if (base == top)
        return;
    int present = 0;
    for (int k = 1; k <= AbstractTableCount; ++k)
        present += hasRowWithId(k, top) ? 1 : 0;
    // Spans the deletion and the new counter. deleteIdEverywhere opens its own transaction inside
    // this one, so db::Transaction has to allow nesting.
    db::Transaction transaction(RegistryConnection);
    if (present != AbstractTableCount)
        deleteIdEverywhere(top);
    // Queried again, since the deletion may have lowered the highest id.
    WriteBaseId(GetMaxAbsRefID());
    transaction.commit();
}
