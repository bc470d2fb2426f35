#pragma once
// The 17 columns of the selected cases window's list: headings, widths and
// how each stored value is shown. A column's index is also the sort column
// the report receives.

#include "ListingQuery.h"

#include <QStringList>
#include <QVector>

namespace db {
class Recordset;
}

QStringList SelectedCasesHeadings();
// Each column's width as a share of the list's width.
QVector<double> SelectedCasesWidths();
// The shown texts of the record set's current row: dates in the language's
// order (sorted by their stored form), the sex as M or F, the histologies
// with blanks for a missing part, the vital status as Alive, Dead or blank.
// A value that cannot be read is blank.
ListingRow SelectedCasesRow(const db::Recordset &row);
