#pragma once
// The listing of a stored display type: its fields in sequence with their
// item numbers, column names and descriptions from the layout control
// table, default values, invisible and protected marks ("Yes"/"No") and
// section headings, on a landscape page. A field the control table lacks
// is left out.

#include "ReportData.h"
#include "ReportDefinition.h"

// The query over DISPLAYFIELDS joined with `controlTable` of the control
// database attached as "ctl"; the display id is its one ? mark.
QString DisplayTypeReportSql(const QString &controlTable);
// The rows of display type `displayId`. Throws db::DbError.
report::ReportRows DisplayTypeReportRows(int displayId, QString *sql = nullptr);
report::ReportDefinition DisplayTypeReportDefinition(const QString &displayName, const QString &sql);
// The listing in the preview window; false when it did not show (a
// database error is reported to the user).
bool ShowDisplayTypeReport(int displayId, const QString &displayName);
