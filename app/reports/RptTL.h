#pragma once
// "Report of Export File for Transmit": the page that goes with an export
// file to the central registry. Its header shows the file, the day, the
// abstractor and the count from one EXPORTLOG row and the selection query;
// one line per abstract the query lists, in the query's order; "Page n of m"
// and the date at the foot of every page. The export command shows it for
// the export just written, the export log for any logged export.

#include "ReportData.h"
#include "ReportDefinition.h"
#include "Subsystems.h"

// The columns each detail line shows, read from the rows of the report query.
extern const QStringList TransmittalColumns;

// The report's layout with its captions in the current language and the
// header values of the log row.
report::ReportDefinition TransmittalDefinition(const QString &reportQuery, const ExportLogRow &row);

// The rows of the report query on the abstracts database, only the columns
// the report shows; a query that fails gives no rows (the report shows what
// it could load).
report::ReportRows TransmittalRows(const QString &reportQuery);

// Lays the report out and shows it modally in the preview window, from
// which it can be printed.
void RptTL(const QString &reportQuery, const ExportLogRow &row);
