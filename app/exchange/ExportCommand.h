#pragma once
// The Export button of the export window: the time stamp, the
// administrator's gate for all abstracts, the confirmation of an export
// without marks, the field set of a delimited export, the report query, the
// writer, then the transmittal report.

#include <QDateTime>
#include <QString>

class frmExport;

// The report query's select list: the "*" of SearchSql preceded by the three
// dates the report shows (D_DxDate, D_Date1stCont, D_DtCaseComp) in the
// order of the language, day first for 1034; a missing part reads empty.
QString WithReportDates(const QString &searchSql, int languageId);

// The query that lists the abstracts a marking export of never-exported
// abstracts has just marked: the complete ones carrying its stamp.
QString MarkedByStampSql(const QDateTime &stamp);

// The query the transmittal report runs and the log keeps: SearchSql
// ordered by ExportOrder, which is set to the default order when empty.
QString TransmittalQuery();

// The Click of cmdExport on that window.
void RunExportCommand(frmExport &window);
