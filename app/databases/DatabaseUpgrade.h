#pragma once
// Bringing one database of the data folder to the master's structure while
// keeping its data, as the master copy's tblControl says: RENAME rows rename
// a table; COPY rows with parameter Y replace the table by the master's,
// rows included; COPY rows with parameter N keep the database's rows in the
// master's structure (CopyTableMapped), a table the database lacks coming
// from the master as it is.

#include <QString>

// Upgrades "<shortName>.mdb" of the data folder (short names CATVALS,
// CONTROL, TAVRIN). The work is done on a rebuilt copy beside the file
// ("<shortName>new.mdb") in one transaction, and the copy takes the file's
// place only when it is complete. With `skipAbstracts` the abstract tables
// are not migrated: the master copy holds their converted rows already.
// The database's program-wide connection must be closed. A failure shows
// its message, leaves the file as it was and ends the program (ProgramEnd).
// Clears CompactFlag.
void UpgradeDatabase(const QString &shortName, bool skipAbstracts);

// Keeps a dated copy of "<shortName>.mdb" in SystemUse/<mmddyyyy>/ of the data
// folder, once a day: the copy is written beside and renamed into place, and
// a copy of the day that does not open (cut short by a crash) is replaced.
// A failure is shown (text 1560) and nothing else happens.
void SaveDailyCopy(const QString &shortName);

// The folder of today's safety copies.
QString DailyCopyFolder();
