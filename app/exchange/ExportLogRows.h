#pragma once
// The rules of the export log window that do not need the window: the
// listing query of EXPORTLOG, the case-id match on a log row's REGIDS, the
// export-type row named by TYPE, and how the re-run selection's values
// read in the grid.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// "SELECT * FROM EXPORTLOG", with a date range two ? marks for the first
// and last day (ISO), both ends included.
QString ExportLogQuery(bool byDateRange);

// The text a case id leaves in REGIDS: "[" + id + "]". The brackets keep
// id 5 from matching 15 or 51; the id is taken as typed, so "07" matches
// nothing (REGIDS holds ids without leading zeros).
QString RegIdsKey(const QString &caseId);
bool RegIdsContain(const QString &regIds, const QString &key);

// The rows of the export-type list: nine "digit<TAB>description" rows in
// digit order, then "Multiple Types Selected".
QStringList ExportTypeRows();
// The row of the list that TYPE names: its digit minus one for one digit
// (-1, no row, for "0", a character that is no digit, or an empty TYPE),
// the last row for two or more characters.
int ExportTypeRow(const QString &type);

// MARKED as the grid shows it: "No" for 0, "Yes" for any other value.
QString MarkedText(const QVariant &marked);

// The ten columns of the re-run grid: their titles and the cell texts of
// one abstract, whose columns `value` reads by name (an invalid QVariant
// for a column the query lacks). A date column the query lacks is taken
// from its report form ("D_" + the column) when the query has that.
QStringList CaseGridTitles();
QStringList CaseGridCells(const std::function<QVariant(const char *column)> &value);
