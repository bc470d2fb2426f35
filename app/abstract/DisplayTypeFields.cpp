/*
 * Moves the field rows of a display type between the database, the editor's lists and three arrays
 * indexed by layout position. Loading splits each row into a line of text and an array slot;
 * saving joins them again, taking order and section from the lines. Saving makes two passes over
 * the list, one to check and collect and one to write, so the list must stay the same in between.
 * ListContext carries a refused save over to the next call.
 */
#include "DisplayTypeFields.h"

#include "ListRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <QListWidget>

#include <cmath>

namespace {

const QChar Tab(QLatin1Char('\t'));

bool isSectionLine(const QString &entry)
{
    return entry.startsWith(Tab);
}

// Keeps an index inside the three arrays, whose slot 0 is unused. A layout field beyond the last
// slot is skipped when loading.
bool validSlot(int fieldIndex)
{
    return fieldIndex >= 1 && fieldIndex < DispFieldSlots;
}

// Accepts a null list, so lstFrom and lstSection may be left out; lstTo is used without such a
// test. It stops at the first match, and the entry taken out has to be deleted because the list no
// longer owns it.
void removeFirst(QListWidget *list, const std::function<bool(const QString &)> &matches)
{
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i)
        if (matches(list->item(i)->text())) {
            delete list->takeItem(i);
            return;
        }
}

void addEntry(QListWidget *list, const QString &text, int itemData)
{
    auto *item = new QListWidgetItem(text);
    item->setData(ItemDataRole, itemData);
    list->addItem(item);
}

// One field row to write, made from a field line and the arrays.
struct FieldRow {
    QString section;
    int item;
    // Both marks are written as the arrays hold them, where loading puts -1 for set and 0 for not
    // set.
    qint16 isProtected;
    qint16 invisible;
    QVariant defaultValue;
};

} // namespace

QString DisplayFieldLine(int fieldIndex, bool isProtected, bool invisible, const QVariant &defaultValue)
{
    // Trimming removes a TAB at the start of the description, which would make the line look like
    // a section line.
    QString line = CurrentLayout->FieldDescription(fieldIndex).trimmed();
    if (isProtected)
        line += Tab + QLatin1String("p,");
    if (invisible)
        line += Tab + QLatin1String("i,");
    if (!defaultValue.isNull())
        line += Tab + QLatin1Char('=') + defaultValue.toString();
    // Both marks without a default give "p,", TAB, "i,", and the last comma goes. A default that
    // itself ends in a comma loses it too, but only in this text, since DispDefault keeps it
    // whole.
    if (line.endsWith(QLatin1Char(',')))
        line.chop(1);
    return line;
}

void LoadDisplayTypeFields(qint16 displayId, const DisplayFieldLists &lists)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    for (int i = 1; i <= layout.FieldsCount() && validSlot(i); ++i) {
        DispDefault[i].clear();
        DispProtected[i] = 0;
        DispInvisible[i] = 0;
    }
    lists.lstTo->clear();

    db::Recordset rs;
    rs.OpenRows(db::RowQuery::of(QStringLiteral("DISPLAYFIELDS"), QStringLiteral("displayid = ?"), {displayId},
                                 QStringLiteral("fieldsequence, rowid")),
                RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    QString previousSection;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const int item = rs.value(QStringLiteral("NAACCR_item_no")).toInt();
        const int index = layout.IndexByNAACCRItemNo(item);
        if (index < 1 || !validSlot(index))
            continue;
        const QVariant section = rs.value(QStringLiteral("Sectionname"));
        // A heading is added only when the section changes, and a Null section stays under the
        // current one: rows with A, A, Null, B give two headings. Rows skipped above never get
        // here, so a section made up only of such rows has no heading. An empty name on the first
        // rows equals the starting value and adds none.
        if (!section.isNull() && section.toString() != previousSection) {
            const QString heading = section.toString().toUpper();
            addEntry(lists.lstTo, Tab + heading, item);
            removeFirst(lists.lstSection, [&](const QString &text) { return text.toUpper() == heading; });
            previousSection = section.toString();
        }
        const bool isProtected = rs.value(QStringLiteral("Protected")).toInt() != 0;
        const bool invisible = rs.value(QStringLiteral("Invisible")).toInt() != 0;
        const QVariant defaultValue = rs.value(QStringLiteral("defaultval"));
        DispProtected[index] = isProtected ? -1 : 0;
        DispInvisible[index] = invisible ? -1 : 0;
        if (!defaultValue.isNull())
            DispDefault[index] = defaultValue.toString();
        addEntry(lists.lstTo, DisplayFieldLine(index, isProtected, invisible, defaultValue), item);
        const QString description = layout.FieldDescription(index);
        // Compared with the description as the layout gives it, not with the trimmed and marked
        // line just added.
        removeFirst(lists.lstFrom, [&](const QString &text) { return text == description; });
    }
}

bool SaveDisplayTypeFields(qint16 displayId, const DisplayFieldLists &lists, const DisplayFieldsProgress &progress)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    const int count = lists.lstTo->count();

    // The whole list is checked before anything is written.
    QList<FieldRow> rows;
    QString section;
    for (int i = 0; i < count; ++i) {
        const QListWidgetItem *entry = lists.lstTo->item(i);
        if (isSectionLine(entry->text())) {
            section = entry->text().mid(1).toUpper();
            continue;
        }
        const int item = entry->data(ItemDataRole).toInt();
        const int index = layout.IndexByNAACCRItemNo(item);
        // A line whose item has no slot is still saved, but without marks or default. It then
        // counts as visible and needs a section.
        const bool known = index >= 1 && validSlot(index);
        FieldRow row{section, item, qint16(known ? DispProtected[index] : 0), qint16(known ? DispInvisible[index] : 0),
                     known && !DispDefault[index].isEmpty() ? QVariant(DispDefault[index]) : QVariant()};
        // Section names start out empty, so this concerns the lines above the first heading: an
        // invisible field may stand there, a visible one may not.
        if (section.isEmpty() && row.invisible == 0) {
            if (ListContext != QLatin1String("Display"))
                MsgBox(QStringLiteral("Can not save display type.  A display field is visible and not assigned to a "
                                      "section!"),
                       MsgStyle::OKOnly, QStringLiteral("Display fields"));
            ListContext = QStringLiteral("Display");
            progress.status(QStringLiteral(" Display field set is not updated."));
            return false;
        }
        rows.append(row);
    }

    db::Transaction transaction(RegistryConnection);
    RegistryConnection.Execute(QStringLiteral("DELETE FROM DISPLAYFIELDS WHERE displayid = ?"), {displayId});
    // An empty list is a valid save that leaves the type without rows; ApplyDisplayType then
    // changes nothing for it.
    if (count == 0) {
        transaction.commit();
        if (ListContext == QLatin1String("Display"))
            ListContext.clear();
        progress.status(TextByNumber(1357));
        return true;
    }
    progress.bar(0, true);
    progress.status(TextByNumber(1358));
    int sequence = 0, fieldsSeen = 0;
    for (int i = 0; i < count; ++i) {
        progress.bar(int(std::nearbyint(double(i + 1) / count * 100.0)), true);
        // Headings are not stored as rows of their own; each field row carries its section name. A
        // heading with no field under it is therefore gone after the next load.
        if (isSectionLine(lists.lstTo->item(i)->text()))
            continue;
        // The first pass collected one row per field line in list order, so counting the field
        // lines finds the right one.
        const FieldRow &row = rows[fieldsSeen++];
        RegistryConnection.Execute(
            QStringLiteral("INSERT INTO DISPLAYFIELDS (displayid, Sectionname, NAACCR_item_no, fieldsequence, "
                           "Protected, Invisible, defaultval) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {displayId, row.section, row.item, ++sequence, row.isProtected, row.invisible, row.defaultValue});
    }
    transaction.commit();
    // A save that went through is no longer a refused one for the editor.
    if (ListContext == QLatin1String("Display"))
        ListContext.clear();
    progress.status(TextByNumber(1357));
    progress.bar(0, false);
    return true;
}
