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
