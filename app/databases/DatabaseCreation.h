#pragma once
#include <QString>

// Builds a missing database of the data folder from the master copy: every
// table that tblControl lists for the short name ("Tavrin", "Catvals",
// "Control") with the action COPY is copied with its rows into a new file
// beside the database, which is compacted into "Copy of <name>.mdb" and
// renamed to "<name>.mdb" only when complete. Clears CompactFlag.
//
// Needs DatabasePath and an open TempMasterConnection. Does not return on
// failure (the database exists already, the master copy lacks tblControl,
// a copy, the compaction or the rename fails): it shows the critical
// message, closes the master copy, removes its own unfinished files and
// ends the program (ProgramEnd). Nothing that was there before is touched.
void CreateDatabaseFromMaster(const QString &shortName);
