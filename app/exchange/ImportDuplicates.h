#pragma once
// Possible duplicates met by an import: an imported abstract whose Patient
// ID Number (item 20), Accession Number--Hosp (550) and Sequence
// Number--Hospital (560) equal those of an abstract already stored, earlier
// records of the same file included. The import still stores it; the list
// of the import tells the registrar which abstracts to compare. The lookup
// goes through the index Abstracts_PidAccSeq.

#include "ImportRecord.h"

#include <QSqlQuery>

class DuplicateFinder
{
public:
    // Prepares the lookup on RegistryConnection.
    DuplicateFinder();

    // The lowest id of another stored abstract with the values that the
    // abstract `id`, just stored from `record`, holds in the three columns;
    // 0 when there is none, or when the record leaves all three items blank
    // (a record without identifiers repeats nothing).
    qint32 find(const QByteArray &record, qint32 id);

private:
    QVector<FieldCut> m_keys;
    QSqlQuery m_query;
};

// The list's line for record n: "record n: possible duplicate of abstract m".
QString DuplicateLine(qint64 n, qint32 other);
