#pragma once
// Access rights of the files that hold patient data: the databases (their
// journals take the database's rights from SQLite), the master copy, export
// files, backup and deletion archives, extracted files and the work file.
// Such a file is readable and writable by its owner only; where its folder
// lets its group write (a registry's shared data folder, set-gid so that
// every file in it takes the folder's group), by that group too. Nobody else
// may read it, whatever the umask says.
//
// Rights are given while a file is still empty, before anything is written
// to it, so that no one else can open it with patient data in it.

#include <QFileDevice>
#include <QString>

namespace PatientFiles {

// The rights of a new patient-data file in `folder`: owner read and write,
// and group read and write when the folder is group-writable.
QFileDevice::Permissions permissionsIn(const QString &folder);

// Gives `path` the rights its folder calls for. False, with the reason in
// `error`, when the file system refuses.
bool restrict(const QString &path, QString *error = nullptr);
// The same for a file open for writing (a QSaveFile's temporary file, or a
// QFile), by the folder of its final name.
bool restrict(QFileDevice &file, QString *error = nullptr);

// Creates `path` empty with the rights of its folder; false (with the
// reason) when it exists already or cannot be made.
bool createEmpty(const QString &path, QString *error = nullptr);

} // namespace PatientFiles
