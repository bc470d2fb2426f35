#pragma once
// The NAACCR parameters of the control database: which version of the NAACCR
// layout the program works with, its engine layouts, metafile and layout
// control table. The table NAACCRParameters holds one row per version; the
// row whose yes/no column Current is set is the one in use.

#include "Connection.h"

#include <QString>

// Copies the current row of ControlConnection's NAACCRParameters into
// ExchangeLayoutName, GlobalValuesLayoutName, NAACCRVersionNo,
// CurNAACCRVersion, CurMetafile and CurControlTable. A missing table, no
// current row or a value that cannot be read raises db::DbError and leaves
// the variables as they were.
void LoadNAACCRParameters();

// The NAACCR version of a database as decimal digits: "6" without
// NAACCRParameters; iNAACCRVersion where the column exists; otherwise the
// record version code, "A" read as "10".
QString GetNAACCRVersion(const db::Connection &connection);

// The StopUpgrade mark of the current row; false for a table of one row or
// none, without the column, or with a Null mark.
bool ReadStopUpgrade(const db::Connection &connection);

// The NAACCR version of the abstracts stored in `registry`, read from their
// own record version (item 50, found through the current layout of
// `master`): the lowest version that a stored code names, with its code.
// Codes are read through master's NAACCRParameters, "A" as version 10 and a
// digit as itself; blank and unknown codes are passed over. Version 0 when
// no abstract carries a known code (or the item has no column there).
struct StoredNAACCRVersion {
    qint16 version = 0;
    QString code;
};
StoredNAACCRVersion ReadStoredAbstractsVersion(const db::Connection &registry, const db::Connection &master);
