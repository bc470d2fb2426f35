/*
 * Runs a search and turns its rows into list items. FillListFromQuery opens the program-wide
 * SharedRecordset, reports the count, then lets VisitSharedRows walk the rows while `row` turns
 * each into cells.
 */
#include "ListingQuery.h"

#include "JetVal.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SearchWidgets.h"
#include "SharedRecordset.h"
#include "VisualRoutines.h"

#include <QLabel>

int FillListFromQuery(SortingList &list, QLabel &status, const QString &sql, const QVariantList &values,
                      const std::function<QStringList(const db::Recordset &)> &row)
{
    // Wraps the plain texts as rows without sort keys; capturing `row` by reference works because
    // the wrapper is used only during this call.
    return FillListFromQuery(list, status, sql, values,
                             [&row](const db::Recordset &shared) { return ListingRow{row(shared), {}}; });
}

int FillListFromQuery(SortingList &list, QLabel &status, const QString &sql, const QVariantList &values,
                      const std::function<ListingRow(const db::Recordset &)> &row)
{
    int n = 0;
    try {
        // VAL must be on the connection before a query that uses it is opened.
        RegisterValFunction(RegistryConnection);
        n = OpenSharedRecordset(RegistryConnection, sql, values);
    } catch (const std::exception &) {
        n = 0;
    }
    ShowFoundCount(status, n, 728);
    if (n == 0)
        return 0;
    SetHourglassPointer();
    QList<QTreeWidgetItem *> items;
    items.reserve(n);
    VisitSharedRows(n, [&](int, const db::Recordset &shared) {
        const ListingRow cells = row(shared);
        auto *item = new SortingList::Row(cells.texts);
        for (auto key = cells.sortKeys.cbegin(); key != cells.sortKeys.cend(); ++key)
            item->setData(key.key(), SortingList::SortKeyRole, key.value());
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    });
    // The items are added in one go, and the list owns them from here on.
    list.addTopLevelItems(items);
    list.fitNarrowColumns();
    SetDefaultPointer();
    return n;
}

void ShowFoundCount(QLabel &status, int count, int noneText)
{
    // With 728, none shows text 728, one shows 729, and 5 shows "5" followed by text 730.
    status.setText(count == 0   ? TextByNumber(noneText)
                   : count == 1 ? TextByNumber(noneText + 1)
                                : QString::number(count) + TextByNumber(noneText + 2));
}

void VisitSharedRows(int count, const std::function<void(int, const db::Recordset &)> &visit)
{
    SharedRecordset.MoveFirst();
    // The visitor must not move or reopen SharedRecordset, since this loop steps through that same
    // object.
    for (int i = 0; i < count && !SharedRecordset.EOF_(); ++i) {
        visit(i, SharedRecordset);
        SharedRecordset.MoveNext();
    }
}
