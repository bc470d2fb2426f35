#pragma once
// The conditions the abstract searches (the find window, the delete search)
// build alike: each appended to `conditions`, its values to the query's.

#include "SearchRules.h"

#include <QStringList>

// The abstract id: an empty first id finds id 0, a first id alone that id,
// both ids the range between them. An id that is no whole number leaves the
// query not runnable.
void AddAbsRefIdCondition(const QString &firstId, const QString &lastId, QStringList &conditions, SearchQuery &query);
// The completion option: 1 complete abstracts only, 2 incomplete only, 0 all.
void AddCompletionCondition(int completion, QStringList &conditions);
// "SELECT * FROM ABSTRACTS", with " WHERE " and the conditions joined by AND.
QString SelectAbstracts(const QStringList &conditions);
