/*
 * Turns the filled criteria of the delete search into one SELECT with bound values. Each criterion
 * adds its condition and its value in the same step, so the order of the ? marks matches
 * query.params.
 */
#include "DeleteSearchQuery.h"

#include "AbstractConditions.h"

SearchQuery BuildDeleteSearchQuery(const DeleteCriteria &c)
{
    SearchQuery query;
    QStringList conditions;
    if (!c.nameText.isEmpty()) {
        conditions << QStringLiteral("NAMEX LIKE ?");
        query.params << NamePrefixPattern(c.nameText);
    }
    if (!c.firstId.isEmpty())
        AddAbsRefIdCondition(c.firstId, c.lastId, conditions, query);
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
        // An empty day, from a date that could not be converted, makes the query not runnable; the
        // && keeps a false that was set before.
        query.runnable = query.runnable && !day.isEmpty();
        query.params << day;
    }
    AddCompletionCondition(c.completion, conditions);
    query.sql = SelectAbstracts(conditions);
    return query;
}
