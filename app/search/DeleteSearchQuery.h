#pragma once
// The query of the delete search: up to six administrative criteria, each
// bound, joined in a fixed order.

#include "SearchRules.h"

struct DeleteCriteria {
    QString nameText;       // txtNamex, after the asterisk rule ("" : no criterion)
    QString firstId;        // txtCaseId ("" : no criterion)
    QString lastId;         // txtCaseId2
    QString hospText;       // txtHosp, after the hospital rule
    QString abstractor;     // txtAbstractor, untrimmed
    QString dateOffloaded;  // txtDOff as shown; the empty mask: no criterion
    int completion = 0;     // 0 all, 1 complete only, 2 incomplete only
};

// `sql` is the query without its ordering (what the Delete command tests
// for "no criterion": exactly "SELECT * FROM ABSTRACTS"); the query run is
// sql + " ORDER BY NAMEX". The date offloaded compares the day of the
// stored ISO stamp with the typed month/day/year.
SearchQuery BuildDeleteSearchQuery(const DeleteCriteria &criteria);
