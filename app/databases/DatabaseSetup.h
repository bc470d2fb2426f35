#pragma once
#include <QString>

// Start-up of the databases, before they are opened: finds the data folder,
// copies MASTER.MDB to TEMPMASTER.MDB and connects to the copy
// (TempMasterConnection), reads the start-up settings and the language from
// it, resets the state of the open abstract and creates the databases that
// are missing.
//
// A folder without master.mdb is refused for as long as the user picks one
// (cancelling ends the program). Once a folder has been asked for, one
// failure of a later step starts again at the master test; any other
// failure is raised to the caller (db::DbError or std::runtime_error).
// A Null setting in the master copy reads as off, the language as 1033.
void SetupDatabases();

// Sets RegistryDbFile, CatvalsDbFile and ControlDbFile from DatabasePath,
// naming the files that exist there in any case.
void ResolveDatabaseFiles();
