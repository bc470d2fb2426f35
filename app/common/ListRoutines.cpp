/*
 * Selects list entries by text and moves an entry by taking it out of one list and building a new
 * one in the other. MoveListItem reads the text and item data first, removes the old entry, then
 * inserts by sort order or by position.
 */
#include "ListRoutines.h"

#include "ProgramState.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// Qt can have a current item that is not selected, so both are checked.
int selectedRow(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

int itemData(const QListWidgetItem *item)
{
    return item->data(ItemDataRole).toInt();
}

bool isShownFieldsList(const QListWidget *list)
{
    return list->objectName() == QLatin1String("lstTo")
           && list->window()->objectName() == QLatin1String("frmGrdFlds");
}

} // namespace

int SelectListItemByText(QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text) {
            list->setCurrentRow(i);
            return i;
        }
    }
    return -1;
}

int SelectListItemByText(QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

void MoveListItem(QListWidget *source, QListWidget *target, int position)
{
    const int from = selectedRow(source);
    if (from < 0)
        return;
    QString text = source->item(from)->text();
    const int data = itemData(source->item(from));
    const bool sameList = source == target;

    if (!sameList && text.startsWith(QLatin1Char('\t')))
        text = text.mid(1).toUpper(); // a section line becomes the plain section name
    if (sameList && (position == -1 || position == from))
        return;

    // takeItem gives up the list's ownership, so the entry must be deleted here; its text and data
    // were copied above.
    delete source->takeItem(from);

    if (position == -1) {
        // Only two different lists get here, as a same-list move with -1 has already returned. The
        // text is cut at its first TAB.
        text = text.section(QLatin1Char('\t'), 0, 0);
        int at = 0;
        // This relies on the target being in item data order: 20 put into 10, 20, 30 lands at
        // index 2, after its equal.
        while (at < target->count() && itemData(target->item(at)) <= data)
            ++at;
        auto *item = new QListWidgetItem(text);
        item->setData(ItemDataRole, data);
        target->insertItem(at, item);
    } else {
        // Moving entry 1 to position 4 inserts at 3, just before the entry that was at 4.
        if (sameList && from < position)
            --position; // the removal has shifted the entries
        position = qBound(0, position, target->count());
        const bool asSection = !sameList && isShownFieldsList(target)
                               && (ListContext == QLatin1String("Section") || ListContext == QLatin1String("To"));
        auto *item = new QListWidgetItem(asSection ? QLatin1Char('\t') + text.toUpper() : text);
        item->setData(ItemDataRole, data);
        target->insertItem(position, item);
        target->setCurrentRow(position);
    }

    if (!sameList) {
        // The selection stays on the same row, now the next entry, or falls back to the last one.
        if (source->count() == 0)
            source->setCurrentRow(-1);
        else
            source->setCurrentRow(qMin(from, source->count() - 1));
    }
}
