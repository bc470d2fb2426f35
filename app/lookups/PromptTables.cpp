/*
 * Reads the code tables named by the layout's prompting fields into two parallel lists and answers
 * label lookups from them. LoadPromptTables finds the fields and passes each new table to
 * readTable, which asks orderOf for the sort order and appends the rows. An item keeps just a
 * first entry and a count, so several items can point at the same rows. LocatePromptTable turns an
 * item number into the current range, and GetPromptLabel searches that range.
 */
#include "PromptTables.h"

#include "CodeTableNames.h"

#include "Catalog.h"
#include "Recordset.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <utility>

namespace {

constexpr int CodeWidth = 15;
constexpr int LabelWidth = 100;

} // namespace

int PromptTables::LoadPromptTables(const Sources &sources)
{
    const QString control = db::findTable(sources.control, sources.controlTable);
    if (control.isEmpty())
        throw db::DbError(db::DbError::ItemNotFound, QStringLiteral("LoadPromptTables"),
                          QStringLiteral("The layout control table '%1' is missing").arg(sources.controlTable));
    db::Recordset fields;
    fields.Open(QStringLiteral("SELECT NAACCR_Item_No, PromptingValue FROM %1 WHERE Prompting = 'T' AND "
                               "PromptingValue IS NOT NULL ORDER BY NAACCR_Item_No")
                    .arg(db::quoteIdent(control)),
                sources.control, db::adOpenStatic, db::adLockReadOnly);
    // Returning before the lists are cleared keeps an earlier load intact.
    if (fields.EOF_())
        return 0;

    // The Sort choices of tblControl, read once: table name in upper case -> Sort.
    QHash<QString, QString> sortByTable;
    // The tests run from left to right, so the column is looked up only on a connection that is
    // present and open. Without the Sort column orderOf falls back on the table's name and size.
    const bool hasSort = !sources.tempMaster.isNull() && sources.tempMaster.isOpen()
                         && db::columnExists(sources.tempMaster, QStringLiteral("tblControl"), QStringLiteral("Sort"));
    if (hasSort) {
        db::Recordset rows;
        rows.Open(QStringLiteral("SELECT table_name, Sort FROM tblControl WHERE database_name = 'Catvals'"),
                  sources.tempMaster, db::adOpenStatic, db::adLockReadOnly);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const QString table = rows.value(QStringLiteral("table_name")).toString().toUpper();
            // With several rows for one table the first one read decides. The keys are in upper
            // case, as orderOf expects.
            if (!sortByTable.contains(table))
                sortByTable.insert(table, rows.value(QStringLiteral("Sort")).toString().toUpper());
        }
    }

    // The control table and the Sort choices have been read by now, so a failure there leaves the
    // earlier load whole. From here on the old entry numbers no longer hold.
    m_items.clear();
    m_codes.clear();
    m_labels.clear();
    m_missing.clear();
    m_count = 0;
    for (; !fields.EOF_(); fields.MoveNext()) {
        Item item{fields.value(QStringLiteral("NAACCR_Item_No")).toInt(),
                  fields.value(QStringLiteral("PromptingValue")).toString()};
        // Items naming the same table (exactly, letter case included) share its range.
        auto shared = std::find_if(m_items.cbegin(), m_items.cend(),
                                   [&](const Item &earlier) { return earlier.tableName == item.tableName; });
        // An earlier item with an empty range is shared too, so a missing table is looked for and
        // listed once per spelling.
        if (shared != m_items.cend()) {
            item.first = shared->first;
            item.count = shared->count;
        } else {
            readTable(item, sources, sortByTable, hasSort);
        }
        m_items.append(item);
    }
    return 1;
}

// A Sort of CODE or DESC decides. Otherwise tables with RACE in the name and short tables go by
// value: 13 rows are ordered by value, 14 by label.
PromptTables::Order PromptTables::orderOf(const QString &table, int rows, const QHash<QString, QString> &sortByTable,
                                          bool hasSort) const
{
    if (hasSort) {
        const QString sort = sortByTable.value(table.toUpper());
        if (sort == QLatin1String("CODE"))
            return Order::ByValue;
        if (sort == QLatin1String("DESC"))
            return Order::ByLabel;
    }
    if (table.contains(QLatin1String("RACE"), Qt::CaseInsensitive) || rows < 14)
        return Order::ByValue;
    return Order::ByLabel;
}

void PromptTables::readTable(Item &item, const Sources &sources, const QHash<QString, QString> &sortByTable,
                             bool hasSort)
{
    const QString upper = item.tableName.toUpper();
    const QString stored = StoredCodeTable(sources.catvals, upper);
    if (stored.isEmpty()) {
        // The item keeps first 0 and count 0. A table that exists but has no rows ends the same
        // way below, but isn't listed as missing.
        m_missing << item.tableName;
        return;
    }
    const QString table = db::quoteIdent(stored);
    const QString label = QuotedLabelColumn(sources.catvals, stored);
    db::Connection catvals = sources.catvals; // a handle: the same connection
    const int rows = catvals.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    if (rows == 0)
        return;
    const QString orderBy = orderOf(upper, rows, sortByTable, hasSort) == Order::ByValue ? QStringLiteral("value") : label;
    // One forward pass over the rows: the table is read once and nothing of
    // the query is kept.
    const QString sql = QStringLiteral("SELECT value, %1 FROM %2 ORDER BY %3").arg(label, table, orderBy);
    const std::shared_ptr<QSqlQuery> codes = catvals.prepared(sql);
    if (!codes->exec()) {
        // The error text is taken before finish(), which can clear it.
        const QString error = codes->lastError().text();
        codes->finish();
        throw db::DbError(db::DbError::ProviderError, QStringLiteral("LoadPromptTables"), error + QStringLiteral(" in: ") + sql);
    }
    // The new range starts where the lists end now. With 120 entries stored and 8 rows read, the
    // item gets first 120 and count 8, and the next table starts at 128.
    item.first = m_codes.size();
    m_codes.reserve(m_codes.size() + rows);
    m_labels.reserve(m_labels.size() + rows);
    while (codes->next()) {
        // Trimming before the cut keeps leading blanks from using up the 15 characters. Both lists
        // must grow by one per row, since an entry number indexes both.
        m_codes.append(codes->value(0).toString().trimmed().left(CodeWidth));
        m_labels.append(codes->value(1).toString().left(LabelWidth));
    }
    codes->finish();
    // Counted from what was really stored, not from the earlier COUNT(*), so the range fits even
    // if the table changed in between.
    item.count = m_codes.size() - item.first;
}

int PromptTables::LocatePromptTable(int itemNo)
{
    // Reset first, so that an unknown item can't leave the range of the previous one in place.
    m_first = m_count = -1;
    for (const Item &item : std::as_const(m_items)) {
        if (item.itemNo == itemNo) {
            m_first = item.first;
            m_count = item.count;
            return item.count;
        }
    }
    // A return of 0 can also mean an empty table; then the range is 0 and 0 instead of -1 and -1.
    return 0;
}

QString PromptTables::GetPromptLabel(int itemNo, const QString &code)
{
    if (LocatePromptTable(itemNo) == 0)
        return QString();
    const QString wanted = code.trimmed();
    QString found;
    // The loop runs on after a match because a later one replaces it. If code "1" has the labels
    // "Yes" and then a blank, the result is " (Yes)".
    for (int entry = m_first; entry < m_first + m_count; ++entry) {
        const QString label = m_labels.at(entry).trimmed();
        if (m_codes.at(entry) == wanted && !label.isEmpty())
            found = label;
    }
    return found.isEmpty() ? QString() : QStringLiteral(" (") + found + QLatin1Char(')');
}
