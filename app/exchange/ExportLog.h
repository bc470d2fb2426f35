#pragma once
// EXPORTLOG of the abstracts database: one row per completed export (the
// row type is ExportLogRow of Subsystems.h). Rows are added by the export
// writer and read by the export command, the transmittal report and the
// export log window. Database errors are passed on (db::DbError).

#include "Subsystems.h"

// Adds the row (its OFFLOADID is given by the database) inside the
// caller's transaction, if any; returns the new OFFLOADID.
qint64 AddExportLogRow(const ExportLogRow &row);
// The row of that OFFLOADID; a row with offloadId 0 when there is none.
ExportLogRow ReadExportLogRow(qint64 offloadId);
// The row added last; a row with offloadId 0 when the log is empty.
ExportLogRow NewestExportLogRow();
