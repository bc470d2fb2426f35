/*
 * Turns the find criteria into one SELECT with bound values. The ? marks are positional, so a
 * condition and its value are added in the same step; changing the order of one without the other
 * would bind values to the wrong columns.
 */
#include "AbsFindQuery.h"

#include "AbstractConditions.h"

SearchQuery BuildFindQuery(const FindCriteria &c)
{
    SearchQuery query;
    QStringList conditions;
    AddCompletionCondition(c.completion, conditions);

    if (c.name) {
        conditions << QStringLiteral("NAMEX LIKE ?");
        query.params << NamePrefixPattern(c.nameText);
    }
    if (c.ssn) {
        // A column name cannot be bound as a value, so it goes into the text, picked from two
        // fixed names.
        const QString column = c.usePID ? QStringLiteral("PID") : QStringLiteral("SOCSEC");
        const QString entry = c.ssnText.trimmed();
        // An empty entry finds the abstracts without a number (stored empty
        // or Null).
        conditions << (entry.isEmpty() ? QStringLiteral("IFNULL(%1, '') = ?").arg(column)
                                       : QStringLiteral("%1 = ?").arg(column));
        query.params << entry;
    }
    // May clear query.runnable, which the caller has to look at before running the query.
    if (c.caseId)
        AddAbsRefIdCondition(c.firstId, c.lastId, conditions, query);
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

    query.sql = SelectAbstracts(conditions) + QStringLiteral(" ORDER BY NAMEX");
    return query;
}
