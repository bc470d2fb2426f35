/*
 * Derives a file's access rights from the group-write bit of its folder and applies them by path,
 * to an open file, or at creation. The native mode and the Qt permissions both come from
 * groupShared, so the different ways in agree. Failures return false and fill the error text only
 * when the caller passed a pointer.
 */
#include "PatientFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PatientFiles {

namespace {

bool groupShared(const QString &folder)
{
    // A folder that cannot be examined counts as not shared, which leaves the file to its owner
    // alone.
    struct stat st = {};
    const QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IWGRP);
}

mode_t modeIn(const QString &folder)
{
    // Gives 0660 in a group-writable folder and 0600 elsewhere.
    return groupShared(folder) ? (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP) : (S_IRUSR | S_IWUSR);
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Takes the reason from errno, so it serves failed system calls; the QFileDevice overload of
// restrict uses the file's own error text.
bool fail(QString *error, const QString &path, const char *what)
{
    if (error)
        *error = QStringLiteral("%1 %2: %3").arg(QDir::toNativeSeparators(path), QString::fromLatin1(what),
                                                 QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

} // namespace

QFileDevice::Permissions permissionsIn(const QString &folder)
{
    QFileDevice::Permissions rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                      | QFileDevice::WriteUser;
    if (groupShared(folder))
        rights |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    return rights;
}

bool restrict(const QString &path, QString *error)
{
    if (::chmod(QFile::encodeName(path).constData(), modeIn(folderOf(path))) != 0)
        return fail(error, path, "cannot be given its access rights");
    return true;
}

bool restrict(QFileDevice &file, QString *error)
{
    if (file.setPermissions(permissionsIn(folderOf(file.fileName()))))
        return true;
    if (error)
        *error = QStringLiteral("%1 cannot be given its access rights: %2")
                     .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    return false;
}

bool createEmpty(const QString &path, QString *error)
{
    const mode_t mode = modeIn(folderOf(path));
    // O_EXCL makes the call fail on an existing file, so nothing already there is opened or given
    // other rights.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return fail(error, path, "cannot be created");
    // The umask may have taken the group's rights away.
    const bool ok = ::fchmod(fd, mode) == 0;
    ::close(fd);
    if (!ok) {
        fail(error, path, "cannot be given its access rights");
        // O_EXCL has shown that this call made the file, so removing it cannot destroy an earlier
        // one.
        QFile::remove(path);
    }
    return ok;
}

} // namespace PatientFiles
