#pragma once
// The query of the selected cases window: the criteria in use, each a
// condition whose ? marks take the typed values, joined with AND in a fixed
// order; the list's query over that condition, ordered by name.

#include "SearchRules.h"

struct SelectedCasesCriteria {
    int completion = 0;      // 0 all, 1 complete only, 2 incomplete only
    int incompleteKind = -1; // with 2: -1 every kind, 0 not complete, 1 not complete and held, 2 complete and held
    bool name = false;       // chkNamex
    QString nameText;        // txtNamex, after the asterisk rule
    bool ssn = false;        // chkSSN
    QString ssnText;         // txtSSN
    bool caseId = false;     // chkCaseID
    QString idText;          // txtCaseId: "1,3,5-8,12"
    bool dob = false;        // chkDOB
    QString dobText;         // txtDOB as shown, place holders included
    bool hosp = false;       // chkHosp
    QString hospText;        // txtHosp, after the hospital rule
    QString medRecText;      // txtMedRec: a criterion whenever it is not empty
    bool usePID = false;     // the person id is PID, else SOCSEC
    int languageId = 1033;   // the order of day and month in dobText
};

struct SelectedCasesQuery {
    // False when the id list was refused: the message and title say why.
    bool accepted = true;
    QString refusal, refusalTitle;
    // The condition (SqlText) and the values of its ? marks; "COMPLETED >= 0"
    // when nothing else selects.
    QString condition;
    QVariantList values;
    // "SELECT * FROM ABSTRACTS [WHERE condition] ORDER BY NAMEX" (SearchSql).
    QString listSql;
};

SelectedCasesQuery BuildSelectedCasesQuery(const SelectedCasesCriteria &criteria);

// A query with its values written in where its ? marks stand: texts as
// quoted literals (a quote inside doubled), numbers as numbers, Null as
// NULL. For showing only: queries always run with their values bound.
QString SqlWithValues(const QString &sql, const QVariantList &values);
