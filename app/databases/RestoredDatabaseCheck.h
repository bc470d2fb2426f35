#pragma once
// Whether a database file taken from a backup archive is an abstracts
// database of this program, checked before the current one is set aside: a
// readable SQLite file of another kind (a copy of CATVALS.MDB, say) would
// otherwise take the place of the registry's data.

#include <QString>

// Why `file` cannot be restored as TAVRIN.MDB, in the program's language
// ("it has no table Abstracts_2"); empty when it holds every abstract table
// and a version row. The file must open (db::DbError otherwise).
QString WhyNotAnAbstractsDatabase(const QString &file);
