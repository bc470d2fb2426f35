#pragma once
// Lays a report out: runs the definition over the rows (groups, details,
// sums) and places the bands onto pages (page headers and footers on every
// page, a band that does not fit starting a new page, a group header kept
// with its first row); then, once the number of pages is known, fills in
// "%p" and "%P".
//
// A value (a field, sum or count) may run a little past its box into the
// free space beside it, but one that would reach the next box on its line
// wraps within its own box instead, and its band grows: a printed listing
// never shows a value over the next column, and no character is dropped.

#include "ReportData.h"
#include "ReportDefinition.h"
#include "ReportDocument.h"

#include <QDate>
#include <QFont>
#include <QStringList>

namespace report {

ReportDocument LayOutReport(const ReportDefinition &definition, const ReportRows &rows,
                            const QDate &printDate = QDate::currentDate());

// The font of an item (its size in points).
QFont ItemFont(const ReportItem &item);
// The text broken into lines that fit `width` twips in that font: at line
// breaks in the text, then between words, a word wider than the line after
// a slash or else between characters.
QStringList WrapToWidth(const QString &text, const QFont &font, double width);
// The height of one line of that font, in twips.
double LineHeight(const QFont &font);

// "%D" as the report shows it: the date in the long form of the text language.
QString LongPrintDate(const QDate &date);

} // namespace report
