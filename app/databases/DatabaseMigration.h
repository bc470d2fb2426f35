#pragma once
// The data part of upgrading one table whose rows are kept: the master
// copy's table of that name is emptied and filled from the database being
// upgraded, each master column from the old column the field map tblChild
// names for it, or from the old column of the same name. Where the map draws
// on several old tables they are joined on AbsRefID.

#include "Connection.h"

#include <QString>

// The schema under which the upgrade's work connection reaches the master copy.
inline const QString MasterSchema = QStringLiteral("tv_master");

// Fills table `childTable` of the master copy (attached to `work` as
// MasterSchema) from table `sourceTable` of `work` and the tables the field
// map names, inside `work`'s transaction. A master column without a source
// keeps its default; one that the old table lacks is added to it. Returns
// false when the master copy has no such table, or when the rows moved
// differ in number from the old table's rows (after the message 1557).
// Raises db::DbError for a missing old table or a statement the database refuses.
bool CopyTableMapped(const db::Connection &master, const QString &childTable, db::Connection &work,
                     const QString &sourceTable);
