#pragma once
// The prompting code tables held in memory: at start-up every code table
// that a coded field ("T") of the layout control table names is read once
// from the code-value database into two parallel stores, codes and labels,
// and each prompting item records the range of entries of its table. The
// entry screen's pick list and the print labels then need no database.
//
// Entries are counted with 32-bit indexes and the stores grow as needed, so
// that any number of tables and items loads.

#include "Connection.h"

#include <QString>
#include <QHash>
#include <QStringList>
#include <QVector>

class PromptTables
{
public:
    struct Sources {
        db::Connection control;    // holds the layout control table
        QString controlTable;      // its name (CurControlTable)
        db::Connection catvals;    // the code tables
        db::Connection tempMaster; // tblControl, whose optional Sort column orders a table
    };

    // Reads every prompting table: 1 when loaded, 0 when no field of the
    // control table has one (nothing changes then). A table that the code
    // database lacks leaves its items with an empty range (first 0, count 0);
    // its name is kept in missingTables().
    int LoadPromptTables(const Sources &sources);

    // The entry count of the item's table, which also becomes the current
    // range (PromptFirst, PromptCount); 0 with both at -1 when the item has
    // no prompting table.
    int LocatePromptTable(int itemNo);
    // " (" + label + ")" of the code in the item's table (codes compared
    // trimmed and exactly; the last entry with a non-blank label wins), or "".
    QString GetPromptLabel(int itemNo, const QString &code);

    int PromptFirst() const { return m_first; }
    int PromptCount() const { return m_count; }
    void ResetRange() { m_first = m_count = -1; }
    int PromptLastEntry() const { return m_codes.size() - 1; }
    int PromptItemTotal() const { return m_items.size(); }
    // The entry's code (trimmed, at most 15 characters) and label (at most
    // 100); "" outside the stores.
    QString PromptCode(int entry) const { return m_codes.value(entry); }
    QString PromptLabel(int entry) const { return m_labels.value(entry); }
    const QStringList &missingTables() const { return m_missing; }

private:
    struct Item {
        int itemNo;
        QString tableName;
        int first = 0;
        int count = 0;
    };
    enum class Order { ByValue, ByLabel };
    Order orderOf(const QString &table, int rows, const QHash<QString, QString> &sortByTable, bool hasSort) const;
    void readTable(Item &item, const Sources &sources, const QHash<QString, QString> &sortByTable, bool hasSort);

    QVector<Item> m_items;
    QVector<QString> m_codes;
    QVector<QString> m_labels;
    QStringList m_missing;
    int m_first = -1;
    int m_count = -1;
};
