#pragma once
// The two listings of every abstract, one line each, sixteen columns, in
// landscape: the accession register (grouped by reporting hospital, in
// accession and sequence order) and the patient index (by name). The vital
// status and the three dates are worked out by the query: the dates in the
// language's order, a missing date empty in the register and "//" in the
// index.

#include "ReportData.h"
#include "ReportDefinition.h"

// What a listing shows for a missing date. The accession register keeps
// its classic forms (a Null date gives Null, an empty one "//"), the
// patient index joins the parts as the classic "&" did ("//" for both);
// every other listing leaves the cell empty.
enum class MissingDate { NullOrSlashes, Slashes, Empty };

// A stored YYYYMMDD date column as the listings show it: month, day and
// year (day first when the language is 1034) joined by `separator`.
QString ReportDateSql(const QString &column, int languageId, MissingDate missing,
                      const QString &separator = QStringLiteral("/"));
// "Dead" for the stored vital status '0', "Alive" for '1', else empty.
QString VitalStatusSql();
// The person-id column the program uses: PID, or SOCSEC (never another
// name, whatever PIDColumn holds).
QString PersonIdColumn();

enum class Listing { AccessionRegister, PatientIndex };

// The listing's query; the dates day first when the language is 1034.
QString ListingSql(Listing listing, int languageId);
report::ReportRows ListingRows(Listing listing);
report::ReportDefinition ListingDefinition(Listing listing);
// The save guard, then the listing in the preview window; false when it did
// not show.
bool ShowListingReport(Listing listing);
