/*
 * Builds WHERE conditions and the SELECT they go into. Callers collect conditions in a list, and
 * SelectAbstracts joins them last.
 */
#include "AbstractConditions.h"

void AddAbsRefIdCondition(const QString &firstId, const QString &lastId, QStringList &conditions, SearchQuery &query)
{
    qint64 first = 0, last = 0;
    if (firstId.trimmed().isEmpty()) {
        // The last id is ignored when the first is empty.
        conditions << QStringLiteral("ABSREFID = 0");
    } else if (lastId.trimmed().isEmpty()) {
        conditions << QStringLiteral("ABSREFID = ?");
        query.runnable = query.runnable && ReadIdNumber(firstId, first);
        query.params << first;
    } else {
        conditions << QStringLiteral("ABSREFID BETWEEN ? AND ?");
        // A failed read still adds both values, so marks and values stay equal in number. An
        // earlier false in runnable is kept. BETWEEN includes both ends: 5 and 8 find 5 to 8.
        query.runnable = query.runnable && ReadIdNumber(firstId, first) && ReadIdNumber(lastId, last);
        query.params << first << last;
    }
}

void AddCompletionCondition(int completion, QStringList &conditions)
{
    // Another number adds no condition. A Null COMPLETED matches neither comparison in SQL.
    if (completion == 1)
        conditions << QStringLiteral("COMPLETED = 1");
    else if (completion == 2)
        conditions << QStringLiteral("COMPLETED <> 1");
}

QString SelectAbstracts(const QStringList &conditions)
{
    QString sql = QStringLiteral("SELECT * FROM ABSTRACTS");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}
