#pragma once
// Putting the abstracts database of a backup archive (RestoreZipFile) in
// place of TAVRIN.MDB.

#include <QString>

// Extracts the archive beside the data folder's files and checks that its
// TAVRIN.MDB opens; only then the current file is kept under `keptName`
// (Tavrin.001, ...) and the restored one takes its place. A restored
// database of an older schema is upgraded when its NAACCR version is the
// master copy's, and refused otherwise (the kept file is put back). An
// archive that cannot be extracted or holds no readable database, and any
// other failure, show their message and end the program (ProgramEnd); the
// current database is then still in place or under the kept name.
void RestoreDatabase(const QString &keptName);

// The name under which a restore keeps the current file: "Tavrin." and the
// first number from 001 to 999 that no file of the data folder bears.
QString NextKeptRestoreName();
