#include "DeleteSearchQuery.h"

#include <QStringList>

SearchQuery BuildDeleteSearchQuery(const DeleteCriteria &c)
{
    SearchQuery query;
    QStringList conditions;
    if (!c.nameText.isEmpty()) {
        conditions << QStringLiteral("NAMEX LIKE ?");
        query.params << NamePrefixPattern(c.nameText);
    }
    if (!c.firstId.isEmpty()) {
        qint64 first = 0, last = 0;
        if (c.firstId.trimmed().isEmpty()) {
            conditions << QStringLiteral("ABSREFID = 0");
        } else if (c.lastId.trimmed().isEmpty()) {
            conditions << QStringLiteral("ABSREFID = ?");
            query.runnable = query.runnable && ReadIdNumber(c.firstId, first);
            query.params << first;
        } else {
            conditions << QStringLiteral("ABSREFID BETWEEN ? AND ?");
            query.runnable = query.runnable && ReadIdNumber(c.firstId, first) && ReadIdNumber(c.lastId, last);
            query.params << first << last;
        }
    }
    if (!c.hospText.isEmpty()) {
        conditions << QStringLiteral("RepHosp = ?");
        query.params << c.hospText;
    }
    if (!c.abstractor.isEmpty()) {
        conditions << QStringLiteral("Abstractor = ?");
        query.params << c.abstractor;
    }
    if (!c.dateOffloaded.isEmpty() && c.dateOffloaded != EmptyDateMask) {
        const QString day = MonthFirstIsoDate(c.dateOffloaded);
        conditions << QStringLiteral("SUBSTR(DateOffLoaded, 1, 10) = ?");
        query.runnable = query.runnable && !day.isEmpty();
        query.params << day;
    }
    if (c.completion == 1)
        conditions << QStringLiteral("COMPLETED = 1");
    else if (c.completion == 2)
        conditions << QStringLiteral("COMPLETED <> 1");

    query.sql = QStringLiteral("SELECT * FROM ABSTRACTS");
    if (!conditions.isEmpty())
        query.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return query;
}
