#pragma once
// The summary of records: one line of counts over the whole abstracts table
// (complete, incomplete, all, exported) under the status dialog's dates,
// which the counts do not use.

#include "ReportData.h"
#include "ReportDefinition.h"

class frmRptStatus;

report::ReportRows RecordsSummaryRows();
report::ReportDefinition RecordsSummaryDefinition(const QString &dateRange);
// Shows it in the preview window, the dates taken from the dialog.
void ShowRecordsSummary(frmRptStatus *dialog);
