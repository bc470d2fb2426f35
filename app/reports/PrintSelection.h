#pragma once
// The condition over the Abstracts table that the print range window's
// ticked criteria make, joined with AND in the criteria's order; every
// typed value a bound ? mark. Dates are typed month first and compared with
// the ISO day of DateOffLoaded and DateCreated.

#include <QString>
#include <QVariantList>

struct PrintCriteria {
    bool onlyUnexported = false; // chkOnlyUOff
    bool dateOffLoaded = false;  // chkDateOff
    QString offLoadedFrom, offLoadedTo;
    bool dateCreated = false;    // chkDateCreated
    QString createdFrom, createdTo;
    bool hospital = false;       // chkHosp
    QString hospitalId;
    bool abstractor = false;     // chkAbstractor
    QString abstractorId;
    bool caseIds = false;        // chkCaseID
    QString caseIdList;
    bool project = false;        // chkProject
    QString projectId;
    bool all = false;            // chkAll
};

struct PrintCondition {
    bool accepted = true;
    bool all = false;       // every abstract: no condition
    QString where;          // the joined condition
    QVariantList values;    // one per ? mark
    QString hospitalShown;  // what the hospital box shows (zero-filled to 10)
    // A refusal: its message, title and box style.
    QString refusal;
    QString refusalTitle;
    int refusalStyle = 0;
};

PrintCondition BuildPrintCondition(const PrintCriteria &criteria);

// "MM/DD/YYYY" as typed in a date box: the ISO day, or empty when the text
// is not a date.
QString TypedDateToIso(const QString &typed);
// Whether a date box holds nothing but its mask.
bool DateBoxEmpty(const QString &typed);
