#pragma once
// Names of code tables and of their label column, as the code-value
// database holds them. Table names come from data (the layout's prompt
// table entries, the program's own lists): one is used only when the
// database has that table, in its stored spelling and quoted.

#include "Connection.h"

#include <QString>

// The stored spelling of a code table, quoted for SQL; DbError naming the
// table when the database has none of that name (in any case).
QString QuotedCodeTable(const db::Connection &connection, const QString &table);
// The stored spelling, or "" when there is no such table.
QString StoredCodeTable(const db::Connection &connection, const QString &table);

// The quoted label column of a code table: the name the string table gives
// in the current language (text 1749, "Rótulo" in Spanish) when the table has
// it, else "label", the name the shipped tables use in every language.
QString QuotedLabelColumn(const db::Connection &connection, const QString &storedTable);
