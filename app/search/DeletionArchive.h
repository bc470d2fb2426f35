#pragma once
// The archive written before abstracts are deleted: Tavrin_Deletion.zip in
// the data folder, holding a consistent copy of the abstract database under
// the database's own file name, so that the Restore command brings back the
// database as it was before the latest deletion. It is checked before
// anything is deleted: it reads back, holds that one entry, and the copy
// extracted from it opens as a database with every abstract table.

#include <QString>
#include <functional>

namespace DeletionArchive {

// DatabasePath followed by "Tavrin_Deletion.zip".
QString ArchivePath();

// Writes the archive of `databaseFile` at `archivePath` (replacing the last
// one only when the new one is complete) and checks it. Returns "" when the
// archive is good, else the message that names the fault.
QString WriteAndCheck(const QString &databaseFile, const QString &archivePath);

// Tests only: runs between the writing and the check, with the archive's path.
extern std::function<void(const QString &)> afterWrite;

} // namespace DeletionArchive
