#pragma once
// Short labels of stored codes for printing: each reads one row of one code
// table of the code-value database (CatvalsConnection); the code and the
// other values go to the query as parameters. A failure (a missing table or
// column) reaches the caller as DbError.

#include <QString>

// "(label)" of the preferred ICD-O-2 / ICD-O-3 term of a histology and
// behaviour; a fixed text when there is none.
QString GetHistologyICDO2Label(const QString &code, const QString &behaviour);
QString GetHistologyICDO3Label(const QString &code, const QString &behaviour);
// " (county name)"; " (State not specified)" for a blank state, " (County
// code not found)" when the state lists no such county.
QString GetCountyLabel(const QString &county, const QString &state);
// " (label)" of the preferred row, "" for a blank code or none found.
QString GetPlaceOfDeathLabel(const QString &code);
QString GetPlaceOfBirthLabel(const QString &code);
QString GetPrimarySiteLabel(const QString &code);
// " (label)" of the code in a named table (no preferred condition); "" for
// an empty table name (no surgery table for the site) or a code not found.
QString GetCodeLabel(const QString &table, const QString &code);
