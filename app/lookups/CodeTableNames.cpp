/*
 * Resolves table and column names against the database catalog before they become SQL text, so
 * that a name taken from data is replaced by the stored one and then quoted.
 */
#include "CodeTableNames.h"

#include "MlStringModule.h"

#include "Catalog.h"
#include "DbError.h"

QString StoredCodeTable(const db::Connection &connection, const QString &table)
{
    if (table.trimmed().isEmpty())
        return QString();
    return db::findTable(connection, table);
}

QString QuotedCodeTable(const db::Connection &connection, const QString &table)
{
    const QString stored = StoredCodeTable(connection, table);
    // A blank name ends here too, because StoredCodeTable returns an empty string for it.
    if (stored.isEmpty())
        throw db::DbError(db::DbError::ItemNotFound, QStringLiteral("Code tables"),
                          QStringLiteral("The code table '%1' is missing from the code-value database").arg(table));
    return db::quoteIdent(stored);
}

QString QuotedLabelColumn(const db::Connection &connection, const QString &storedTable)
{
    const QString languageName = TextByNumber(1749);
    const QString column = db::findColumn(connection, storedTable, languageName);
    return db::quoteIdent(column.isEmpty() ? QStringLiteral("label") : column);
}
