#include "AbsFindQuery.h"

#include <QStringList>

SearchQuery BuildFindQuery(const FindCriteria &c)
{
    SearchQuery query;
    QStringList conditions;
    if (c.completion == 1)
        conditions << QStringLiteral("COMPLETED = 1");
    else if (c.completion == 2)
        conditions << QStringLiteral("COMPLETED <> 1");

    if (c.name) {
        conditions << QStringLiteral("NAMEX LIKE ?");
        query.params << NamePrefixPattern(c.nameText);
    }
    if (c.ssn) {
        const QString column = c.usePID ? QStringLiteral("PID") : QStringLiteral("SOCSEC");
        const QString entry = c.ssnText.trimmed();
        // An empty entry finds the abstracts without a number (stored empty
        // or Null).
        conditions << (entry.isEmpty() ? QStringLiteral("IFNULL(%1, '') = ?").arg(column)
                                       : QStringLiteral("%1 = ?").arg(column));
        query.params << entry;
    }
    if (c.caseId) {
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
    if (c.dob) {
        conditions << QStringLiteral("BirthDate = ?");
        query.params << MonthFirstStoredDate(c.dobText);
    }
    if (c.hosp) {
        conditions << QStringLiteral("RepHosp = ?");
        query.params << c.hospText;
    }
    if (!c.medRecText.isEmpty()) {
        conditions << MedRecCondition(c.medRecText, query.params);
    }

    query.sql = QStringLiteral("SELECT * FROM ABSTRACTS");
    if (!conditions.isEmpty())
        query.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    query.sql += QStringLiteral(" ORDER BY NAMEX");
    return query;
}
