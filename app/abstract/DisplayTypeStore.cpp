/*
 * Creates, deletes and looks up display types and fills the editor's lists with them. Both
 * FillDisplayTypeList overloads only wrap their widget in a set of callbacks; fillList holds the
 * shared logic and either rebuilds the list or, when DisplayListChange is "Add", appends one
 * entry. The id AllFieldsDisplayId is reserved: storedTypes leaves it out and AddDisplayType does
 * not hand it out.
 */
#include "DisplayTypeStore.h"

#include "ListRoutines.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <QComboBox>
#include <QListWidget>

#include <functional>
#include <stdexcept>

namespace {

// The largest value a qint16 holds, so the cast of a new id loses nothing.
constexpr int HighestDisplayId = 32767;

struct TypeRow {
    QString name;
    qint16 id;
};

// Rows come in rowid order, and fillList relies on this when it takes the last one as the type
// just added.
QList<TypeRow> storedTypes()
{
    db::Recordset rs;
    rs.OpenWith(QStringLiteral("SELECT DisplayID, DisplayName FROM DisplayTypes WHERE DisplayID <> ? ORDER BY rowid"),
                {AllFieldsDisplayId}, RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    QList<TypeRow> rows;
    for (; !rs.EOF_(); rs.MoveNext())
        rows.append({rs.value(QStringLiteral("DisplayName")).toString(),
                     qint16(rs.value(QStringLiteral("DisplayID")).toInt())});
    return rows;
}

// The two kinds of list the routine fills, behind one face.
struct ListFace {
    std::function<void()> clear;
    std::function<void(const QString &, int)> add;
    std::function<int()> count;
    std::function<QString(int)> text;
    std::function<void()> sortIfSorted;
    std::function<void(int)> select;
    // The selection is remembered by text, because positions can shift when an entry is added or
    // the list is sorted.
    std::function<QString()> selectedText;
    std::function<void(const QString &)> selectText;
};

int fillList(ListFace list, bool withAllFields)
{
    const QList<TypeRow> rows = storedTypes();
    // The existing entries stay and only the last stored type is appended. The result of -1 means
    // here that no position was worked out, not that nothing is selected. DisplayListChange is
    // left as it is.
    if (DisplayListChange == QLatin1String("Add")) {
        const QString selected = list.selectedText();
        if (!rows.isEmpty())
            list.add(rows.last().name, rows.last().id);
        list.sortIfSorted();
        list.selectText(selected);
        return -1;
    }
    list.clear();
    if (withAllFields)
        list.add(TextByNumber(1343), AllFieldsDisplayId);
    // Without stored types nothing is selected, even when the all-fields entry is in the list.
    if (rows.isEmpty()) {
        list.select(-1); // a combo box selects its first entry by itself
        return -1;
    }
    for (const TypeRow &row : rows)
        list.add(row.name, row.id);
    list.sortIfSorted();
    // The search runs after the sort, when positions are final. Without a match the first entry is
    // selected, which in an unsorted list is the all-fields entry if it was asked for.
    int selected = 0;
    for (int i = 0; i < list.count(); ++i)
        if (list.text(i) == CurrentConfig.DisplayName) {
            selected = i;
            break;
        }
    list.select(selected);
    return selected;
}

} // namespace

qint16 AddDisplayType(const QString &displayName)
{
    const QVariant highest = RegistryConnection.scalar(
        QStringLiteral("SELECT MAX(DisplayID) FROM DisplayTypes WHERE DisplayID <> ?"), {AllFieldsDisplayId});
    // An empty table gives Null and so the first id is 1. Gaps are not filled: ids 1, 2 and 5 lead
    // to 6. With the all-fields id at 9999, a highest id of 9998 leads to 10000.
    int next = (highest.isNull() ? 0 : highest.toInt()) + 1;
    if (next == AllFieldsDisplayId)
        ++next;
    // Thrown before the insert, so nothing is stored when the ids have run out.
    if (next > HighestDisplayId)
        throw std::runtime_error("No display type id is left.");
    RegistryConnection.Execute(QStringLiteral("INSERT INTO DisplayTypes (DisplayID, DisplayName) VALUES (?, ?)"),
                               {next, displayName});
    return qint16(next);
}

int DeleteDisplayType(const QString &displayId)
{
    // Text that is not a number becomes 0 and is then looked up like any other id.
    const QVariant id = displayId.trimmed().toInt();
    db::Transaction transaction(RegistryConnection);
    const int deleted = RegistryConnection.Execute(QStringLiteral("DELETE FROM DisplayTypes WHERE DisplayID = ?"), {id});
    RegistryConnection.Execute(QStringLiteral("DELETE FROM DISPLAYFIELDS WHERE displayid = ?"), {id});
    transaction.commit();
    // 0 means the type was there and is deleted, 1 that no such type row existed. Its field rows
    // are removed in either case.
    return deleted > 0 ? 0 : 1;
}

bool DisplayTypeHasFields(qint16 displayId)
{
    return RegistryConnection
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM DISPLAYFIELDS WHERE displayid = ?)"), {displayId})
        .toInt() != 0;
}

// Returns 0 when no type has the name. AddDisplayType does not check for duplicates, so several
// types may share a name, and the first by rowid is taken.
qint16 DisplayTypeIdByName(const QString &displayName)
{
    const QVariant id = RegistryConnection.scalar(
        QStringLiteral("SELECT DisplayID FROM DisplayTypes WHERE DisplayName = ? ORDER BY rowid LIMIT 1"), {displayName});
    return id.isNull() ? 0 : qint16(id.toInt());
}

// Appends without clearing, so a second call on the same list doubles the entries.
void FillSectionList(QListWidget *list)
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT SECTIONNAME, NUMBER FROM Sections ORDER BY rowid"), RegistryConnection,
            db::adOpenStatic, db::adLockReadOnly);
    for (; !rs.EOF_(); rs.MoveNext()) {
        auto *item = new QListWidgetItem(rs.value(QStringLiteral("SECTIONNAME")).toString());
        item->setData(ItemDataRole, rs.value(QStringLiteral("NUMBER")).toInt());
        list->addItem(item);
    }
}

int FillDisplayTypeList(QComboBox *list, bool withAllFields)
{
    return fillList({[list] { list->clear(); }, [list](const QString &text, int id) { list->addItem(text, id); },
                     [list] { return list->count(); }, [list](int i) { return list->itemText(i); },
                     [list] {
                         // A combo box has no sort setting of its own, so a dynamic property named
                         // "sorted" stands in for it; when it is not set, it reads as false and
                         // the table order stays.
                         if (list->property("sorted").toBool())
                             list->model()->sort(0);
                     },
                     [list](int i) { list->setCurrentIndex(i); }, [list] { return list->currentText(); },
                     [list](const QString &text) { list->setCurrentIndex(list->findText(text, Qt::MatchExactly)); }},
                    withAllFields);
}

int FillDisplayTypeList(QListWidget *list, bool withAllFields)
{
    return fillList({[list] { list->clear(); },
                     [list](const QString &text, int id) {
                         auto *item = new QListWidgetItem(text);
                         item->setData(ItemDataRole, id);
                         list->addItem(item);
                     },
                     [list] { return list->count(); }, [list](int i) { return list->item(i)->text(); },
                     [list] {
                         if (list->isSortingEnabled())
                             list->sortItems();
                     },
                     [list](int i) { list->setCurrentRow(i); },
                     [list] { return list->currentItem() ? list->currentItem()->text() : QString(); },
                     [list](const QString &text) {
                         const auto found = list->findItems(text, Qt::MatchExactly);
                         // A null item clears the current one, as index -1 does for the combo box
                         // when findText has no match.
                         list->setCurrentItem(found.isEmpty() ? nullptr : found.first());
                     }},
                    withAllFields);
}
