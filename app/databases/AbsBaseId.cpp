/*
 * Keeps the counter in the first row of ABSBASEID; reading and writing both create that row when
 * the table is empty. The highest stored id is queried from ABSTRACTS independently, so callers
 * can compare the two.
 */
#include "AbsBaseId.h"

#include "ProgramState.h"
#include "Recordset.h"

qint32 ReadBaseId()
{
    db::Recordset rs;
    rs.OpenRows(db::RowQuery::of("ABSBASEID"), RegistryConnection, db::adOpenStatic, db::adLockOptimistic);
    // Reading can therefore write: the connection must allow changes even for this call.
    if (rs.RecordCount() <= 0) {
        rs.AddNew();
        rs.setValue("BASEID", 0);
        rs.Update();
        rs.Close();
        return 0;
    }
    rs.MoveFirst();
    const qint32 base = rs.value("BASEID").toInt();
    rs.Close();
    return base;
}

void WriteBaseId(qint32 baseId)
{
    db::Recordset rs;
    rs.OpenRows(db::RowQuery::of("ABSBASEID"), RegistryConnection, db::adOpenStatic, db::adLockOptimistic);
    if (rs.RecordCount() <= 0)
        rs.AddNew();
    else
        rs.MoveFirst();
    rs.setValue("BASEID", baseId);
    rs.Update();
    rs.Close();
}

qint32 GetMaxAbsRefID()
{
    // MAX over an empty table yields NULL, which becomes 0.
    const QVariant top = RegistryConnection.scalar("SELECT MAX(AbsRefID) AS maxvalue FROM ABSTRACTS");
    return top.isNull() ? 0 : top.toInt();
}
