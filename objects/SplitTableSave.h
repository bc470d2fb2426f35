#pragma once
// Saves the pending rows of several record sets (the split tables of one
// abstract, patient or tumour) in one transaction. When one of them fails,
// the transaction is rolled back, so nothing of the row is stored, and the
// record sets that had already written show the stored row again with
// their pending changes back on it, so that a second Update writes the
// whole row again and a CancelUpdate shows what is stored.

#include "Recordset.h"

#include <QVector>

namespace hl {

void saveAcrossTables(const QVector<db::Recordset> &tables);

// The same save for record sets dropped right after it: each is closed
// once written, so no row is read back, and all are closed when the save
// fails (the transaction is rolled back, so nothing of the row is stored).
void saveAcrossTablesThenClose(const QVector<db::Recordset> &tables);

} // namespace hl
