#pragma once
// The listing of the search windows: a query run on SharedRecordset, a row
// of the list for each result, and the count told in the status line.
#include "Recordset.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QLabel;
class SortingList;

// One result row of a list: its cells' texts, and the sort keys of the
// cells that sort by something else than their text (column -> key).
struct ListingRow {
    QStringList texts;
    QHash<int, QString> sortKeys;
};

// Fills `list` (already emptied by the caller) from the query and returns
// the number of results; a query that fails counts as none (texts 728-730).
int FillListFromQuery(SortingList &list, QLabel &status, const QString &sql, const QVariantList &values,
                      const std::function<QStringList(const db::Recordset &)> &row);
int FillListFromQuery(SortingList &list, QLabel &status, const QString &sql, const QVariantList &values,
                      const std::function<ListingRow(const db::Recordset &)> &row);

// The count in the status line from three texts in a row: `noneText` for
// none, the next for one, and the number followed by the third.
void ShowFoundCount(QLabel &status, int count, int noneText);
// Hands the first `count` rows of SharedRecordset, from its first, to
// `visit` with their index.
void VisitSharedRows(int count, const std::function<void(int, const db::Recordset &)> &visit);
