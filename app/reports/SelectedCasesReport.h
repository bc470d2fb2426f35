#pragma once
// The selected cases report: one landscape line of 17 columns per abstract
// that the window's last query selected, in the order of the list's sort
// column, under a header that shows the query as it ran. Each run builds
// its own query, binds the condition's values and reads through the
// current abstracts connection.
//
// Beside it the compact listing of the same abstracts (no vital status,
// the abstract id after the last contact, dates written "12 / 31 / 1950"),
// whose header shows the window's list query.

#include "ReportData.h"
#include "ReportDefinition.h"

#include <QVariantList>

// The order columns of list column k (0 to 16), each followed by " DESC"
// when the list is sorted descending; column 16 orders by the worked-out
// vital status text.
QString SelectedCasesOrder(int k, bool descending);

// The command up to its condition: every abstract column, the vital status
// text (VS) and the four dates D_BirthDate, D_DxDate, D_DateLastContact,
// D_Date1stCont in the language's order ("//" for a missing date).
// `spacedDates` writes them with " / " between the parts (the listing's).
QString SelectedCasesHead(int languageId, bool spacedDates = false);

struct SelectedCasesRun {
    QString sql;       // the command with ? marks, as it runs
    QString shownSql;  // the same with the values written in, for the header
    report::ReportRows rows;
};
// Runs head + condition + " ORDER BY " + order with the values bound.
// Throws db::DbError.
SelectedCasesRun ReadSelectedCases(const QString &condition, const QVariantList &values, int k, bool descending,
                                   bool spacedDates = false);

// The report (DataReport_SelCases) with `queryText` in its header.
report::ReportDefinition SelectedCasesDefinition(const QString &queryText);
// The compact listing (RptSC) with `queryText` in its header.
report::ReportDefinition SelectedCasesListingDefinition(const QString &queryText);

// Shows the report over SqlText and SqlTextValues in the preview. A failure
// to read is reported (text 2307); false when nothing was shown.
bool RunSelectedCasesReport(int k, bool descending);
// Shows the compact listing over the same rows, its header the list query
// SearchSql with the same values written in.
bool RunSelectedCasesListing(int k, bool descending);
