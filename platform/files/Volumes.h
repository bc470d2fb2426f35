#pragma once
// Network volumes: folders that desktops open together over NFS, SMB/CIFS
// and the like. The folder window names a drive's kind by them, and the
// databases choose their journal by them.

#include <QByteArray>
#include <QString>

namespace Volumes {

// Whether a file system type (as the mount table names it) is a network
// file system.
bool isNetworkFileSystem(const QByteArray &fileSystemType);

// Whether `path`, or the nearest folder above it that exists, lies on a
// network volume.
bool onNetworkVolume(const QString &path);

} // namespace Volumes
