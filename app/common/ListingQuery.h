#pragma once
// The listing of the search windows: a query run on SharedRecordset, a row
// of the list for each result, and the count told in the status line
// (texts 728-730).
#include "Recordset.h"

#include <QStringList>
#include <QVariantList>
#include <functional>

class QLabel;
class SortingList;

// Fills `list` (already emptied by the caller) from the query and returns
// the number of results; a query that fails counts as none.
int FillListFromQuery(SortingList &list, QLabel &status, const QString &sql, const QVariantList &values,
                      const std::function<QStringList(const db::Recordset &)> &row);
