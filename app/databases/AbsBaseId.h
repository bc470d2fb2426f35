#pragma once
// The abstract id counter: ABSBASEID.BASEID of the abstracts database holds
// the last abstract id handed out; a new abstract gets BASEID + 1. All three
// work on RegistryConnection and pass database errors to the caller.

#include <QtGlobal>

// BASEID; adds the row with 0 when the table has none.
qint32 ReadBaseId();
// Stores the value in BASEID, adding the row when the table has none.
void WriteBaseId(qint32 baseId);
// The highest AbsRefID of ABSTRACTS, 0 when the table has no row.
qint32 GetMaxAbsRefID();
