#pragma once
// The query of the doctor search and the four columns it lists.

#include "SearchRules.h"

#include <QStringList>
#include <QVector>

namespace db {
class Recordset;
}

// Rows whose "LASTNAME, FIRSTNAME" or ADDRESSNAME begins with the name,
// and whose DOCID begins with the id, each criterion only when ticked,
// ordered by last name and first name. Without a ticked criterion the
// query is not runnable (it finds nothing).
SearchQuery BuildDoctorQuery(bool byName, const QString &name, bool byId, const QString &id);

QStringList DoctorListHeaders();
QVector<double> DoctorListWidths();
// Doctor ID (8 characters, zeros in front), Name, Address, Specialty.
QStringList DoctorListRow(const db::Recordset &row);
