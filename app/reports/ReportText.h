#pragma once
// The plain-text form of a report: the bands in the order the report ran
// (the page header once, at the top; no page footers), each band's items on
// the lines of their tops, a column for every 120 twips of their left edge.
// A growing item's text wraps at its width onto lines that begin with
// blanks up to its column. Bands that show nothing give no line.

#include "ReportDocument.h"

#include <QString>
#include <QStringList>

namespace report {

QStringList ReportTextLines(const ReportDocument &doc);
// Writes the lines to the file, replacing it (written beside and renamed).
// False with the reason in `error` when it cannot be written.
bool WriteReportText(const ReportDocument &doc, const QString &path, QString *error = nullptr);

} // namespace report
