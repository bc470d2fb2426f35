#pragma once
// Database files of the data folder: finding them in any case ("master.mdb"
// finds MASTER.MDB), deleting, replacing and compacting them.

#include "Connection.h"

#include <QString>

// The existing file that `path` names in any case, or `path` as given.
// (FileExists, FileRoutines.h, answers whether there is one.)
QString ResolveDataFile(const QString &path);

// Opens `connection` on a database file named in any case; a file that is
// missing or is not a database fails here (db::DbError).
void OpenDatabaseFile(db::Connection &connection, const QString &file);

// Deletes a database file and the side files SQLite keeps beside it
// (-wal, -shm, -journal). Returns false when the file is still there.
bool RemoveDatabaseFile(const QString &path);

// Puts `newFile` in place of `target` in one rename, so that the folder holds
// either the old or the new database at every moment. Refuses (throws
// std::runtime_error, `target` as it was) when the target's journal shows
// that it is open elsewhere, or when the rename fails.
void ReplaceDatabaseFile(const QString &newFile, const QString &target);

// True when `path` is a database file that opens and reads whole: it holds
// tables and SQLite's quick check finds nothing wrong. An empty or torn file
// (a copy cut short) is not.
bool DatabaseFileOpens(const QString &path);

// Writes a compacted copy of the database file `source` to `target` (which
// must not exist). The source is read through its own connection, its
// journal included, and is not changed. Throws db::DbError.
void CompactDatabaseInto(const QString &source, const QString &target);

// Writes a compacted copy of `source` to `target` (which must not exist)
// without writing to the source in any way: it is opened read-only, so a
// master in a read-only program folder can be copied and its journal mode is
// left as it is. A copy cut short is removed. Throws std::runtime_error.
void CompactReadOnlyDatabaseInto(const QString &source, const QString &target);

// Compacts `file` through the sibling file `siblingName` of its folder and
// puts the result in place. A failure leaves `file` as it was and removes
// the sibling. Throws db::DbError or std::runtime_error.
void CompactDatabaseFile(const QString &file, const QString &siblingName);
