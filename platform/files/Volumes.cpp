/*
 * Tells whether a path lies on a network mount by matching the file system type of its volume, in
 * any case, against a fixed list.
 */
#include "Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStorageInfo>

namespace Volumes {

bool isNetworkFileSystem(const QByteArray &fileSystemType)
{
    static const QList<QByteArray> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p",
                                              "fuse.sshfs", "fuse.rclone", "glusterfs", "ceph"};
    return network.contains(fileSystemType.toLower());
}

bool onNetworkVolume(const QString &path)
{
    // A database about to be created does not exist yet: its folder tells.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The root is its own parent, so the second test ends the climb there.
    while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    const QStorageInfo volume(existing);
    return volume.isValid() && isNetworkFileSystem(volume.fileSystemType());
}

} // namespace Volumes
