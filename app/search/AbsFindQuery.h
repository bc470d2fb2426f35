#pragma once
// The query of the find window: its criteria, each bound, joined in a fixed
// order, ordered by name.

#include "SearchRules.h"

struct FindCriteria {
    int completion = 0;   // 0 all, 1 complete only, 2 incomplete only
    bool name = false;    // chkNamex
    QString nameText;     // txtNamex, after the asterisk rule
    bool ssn = false;     // chkSSN
    QString ssnText;      // txtSSN
    bool caseId = false;  // chkCaseID
    QString firstId;      // txtCaseId
    QString lastId;       // txtCaseID2
    bool dob = false;     // chkDOB
    QString dobText;      // txtDOB as shown ("12/31/1950")
    bool hosp = false;    // chkHosp
    QString hospText;     // txtHosp, after the hospital rule
    QString medRecText;   // txtMedRec: a criterion whenever it is not empty
    bool usePID = false;  // UsePID: the identifier column is PID, else SOCSEC
};

// "SELECT * FROM ABSTRACTS [WHERE ...] ORDER BY NAMEX" with the conditions
// in the order completion, name, PID or SSN, abstract id, birth date,
// hospital, medical record. The medical record condition lets an abstract
// without a number pass and otherwise compares the trimmed text or the
// number VAL reads (VAL must be registered on the connection).
SearchQuery BuildFindQuery(const FindCriteria &criteria);
