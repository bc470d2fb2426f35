#pragma once
// The completion status reports over the date of first contact: the count
// of cases summary (complete and incomplete abstracts, exported or not) and
// the completion status by month (complete and incomplete per month,
// grouped by year with year totals and a grand total). Each runs one query
// and shows its report in the preview window.
//
// The dates are the status dialog's texts as shown (day first in Spanish),
// both empty for all cases. The dialog refuses dates that do not convert.

#include "ReportData.h"
#include "ReportDefinition.h"

#include <QString>

// The two summary rows (caption, exported, unexported, total); a range of
// stored dates (YYYYMMDD) or, with empty ends, all cases.
report::ReportRows SummaryStatusRows(const QString &storedFrom, const QString &storedTo);
report::ReportDefinition SummaryStatusDefinition(const QString &rangeLine);
// Runs the summary; false when it did not show (no abstract, a failure).
bool SummaryStatusReport(QString &strFrom, QString &strTo);

// The month rows (year1, monthno, month1, completed, incomplete, total) in
// report order. All cases: the months of today's year and the two before
// and of any later year, " Unknown Year" for year 9999 and one row for
// every earlier year; else the months from the start's to the end's.
report::ReportRows MonthStatusRows(bool allCases, const QString &storedFrom, const QString &storedTo);
report::ReportDefinition MonthStatusDefinition(const QString &rangeLine);
bool MonthlyStatusReport(QString &strFrom, QString &strTo);

// Text 544 or 1886 is a quoted SQL literal; the caption is the text between the quotes.
QString QuotedCaption(int textNumber);
