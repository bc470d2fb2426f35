#pragma once
// "Export Abstracts Preview": the abstracts of the current export selection
// on landscape pages, one line each (id, abstractor, hospital, accession and
// sequence numbers, name, diagnosis and first-contact dates in the order of
// the language, created and offloaded as stored), in the order chosen in the
// preview, with the query that lists them in the header.

#include "ReportData.h"
#include "ReportDefinition.h"

#include <QString>

// The query of the report: every abstracts column and the two display
// dates D_DxDate and D_Date1stCont (day first when `language` is 1034),
// the selection's condition after WHERE (none when it is empty), ordered
// by `order` (the column list the preview chose, never typed text).
QString ExportPreviewSql(const QString &condition, const QString &order, int language);
report::ReportDefinition ExportPreviewDefinition(const QString &sql);
// Runs the query and shows the report in the preview window; false when
// the query failed (the reason is reported to the user).
bool RptExPreview(const QString &condition, const QString &order);
