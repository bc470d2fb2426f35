#pragma once
// Putting the abstracts database of a backup archive (RestoreZipFile) in
// place of TAVRIN.MDB.

#include "ZipHost.h"

#include <QString>
#include <functional>

// The window that shows the extraction (the zip host of the
// administration): shown before the archive is read, told of the entry as
// it is written and of any failure. Every member may be left empty.
struct RestoreHost {
    std::function<void()> show;
    ZipHost::Events events;
};

// Extracts the one entry of the archive named TAVRIN.MDB (in any case, in
// any folder of the archive; nothing else of the archive is written) beside
// the data folder's files and checks that it opens whole and holds the
// abstract tables and a version row; only then the abstracts connection is
// closed, the current file is set aside under `keptName` (Tavrin.001, ...)
// and the restored one takes its place. A restored database of an older
// schema is upgraded when its NAACCR version is the master copy's, and
// refused otherwise (the set-aside file is put back).
// Refused with a message naming the reason, before anything is closed or
// moved (returns, the program goes on): an empty or taken `keptName`, a
// file that cannot be read as a zip archive, and a TAVRIN.MDB that is a
// database of another kind. An archive that cannot be extracted or holds no
// single readable TAVRIN.MDB, and any other failure, show their message and
// end the program (ProgramEnd); a failure after the set-aside first puts the
// current file back under its own name.
void RestoreDatabase(const QString &keptName, const RestoreHost &host = {});

// The restore's reading of an archive, outside input, in two steps.
// The archive's one file entry named TAVRIN.MDB, in any case and in any
// folder of the archive. Throws (ZipError for an unreadable archive,
// std::runtime_error when there is no such entry or more than one).
QString ArchivedDatabaseEntry(const QString &archive);
// Extracts that entry as TAVRIN.MDB into `folder` (created when missing)
// and returns the file's path; nothing else is written, and nothing at all
// for an archive with an entry name that would leave the folder. Throws.
QString ExtractArchivedDatabase(const QString &archive, const QString &entry, const QString &folder,
                                const ZipHost::Events &events = {}, const QString &password = {});

// The name under which a restore keeps the current file: "Tavrin." and the
// first number from 001 to 999 that no file of the data folder bears; empty
// when all are taken.
QString NextKeptRestoreName();

// Steps of the restore that tests observe or break.
struct RestoreHooks {
    // Runs once the current file is set aside, before the restored one is
    // put in its place.
    std::function<void()> afterSetAside;
};
RestoreHooks &restoreHooks();
