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
    int n = 0;
    try {
        RegisterValFunction(RegistryConnection);
        n = OpenSharedRecordset(RegistryConnection, sql, values);
    } catch (const std::exception &) {
        n = 0;
    }
    if (n == 0) {
        status.setText(TextByNumber(728));
        return 0;
    }
    status.setText(n == 1 ? TextByNumber(729) : QString::number(n) + TextByNumber(730));
    SetHourglassPointer();
    QList<QTreeWidgetItem *> items;
    items.reserve(n);
    SharedRecordset.MoveFirst();
    for (int i = 0; i < n && !SharedRecordset.EOF_(); ++i) {
        auto *item = new QTreeWidgetItem(row(SharedRecordset));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
        SharedRecordset.MoveNext();
    }
    list.addTopLevelItems(items);
    list.fitNarrowColumns();
    SetDefaultPointer();
    return n;
}
