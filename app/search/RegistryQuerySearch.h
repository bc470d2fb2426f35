#pragma once
// The query of the registry query search and the line it lists per case.

#include "SearchRules.h"

namespace db {
class Recordset;
}

struct RegistryCriteria {
    bool name = false;
    QString nameText;  // after the asterisk rule
    bool ssn = false;
    QString ssnText;
    bool caseId = false;
    QString caseIdText;
    bool dob = false;
    QString dobText;   // the box as shown, in the order of the language
    bool hosp = false;
    QString hospText;
};

// "SELECT * FROM REGISTRYQUERY WHERE ..." with the ticked criteria in the
// order name, social security number (the column text 1137 names: SOCSEC,
// or PID in Spanish), case id, birth date, hospital id; no order. Without a
// ticked criterion the query is not runnable (it finds nothing).
SearchQuery BuildRegistryQuery(const RegistryCriteria &criteria);
// The case's line: eight fields separated by tabs.
QString RegistryLine(const db::Recordset &row);
