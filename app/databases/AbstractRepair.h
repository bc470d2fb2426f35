#pragma once
// The start-up repair of the abstract tables Abstracts, Abstracts_2, ...
// (AbstractTableCount of them, joined on AbsRefID) on RegistryConnection.
// Each repair deletes inside one transaction, so that an abstract is removed
// from every table or from none. Failures are raised (db::DbError).

#include <QString>

// Removes the rows with the id 0 from every abstract table when any has one.
void DeleteZeroIdAbstracts();
// When BASEID differs from the highest stored id: removes the abstract with
// the highest id unless it is present in every abstract table, then sets
// BASEID to the highest id left.
void RepairLastAbstract();

// The name of abstract table k (1-based): "Abstracts", "Abstracts_2", ...
QString AbstractTableName(int k);
