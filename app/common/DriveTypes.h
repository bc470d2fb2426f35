#pragma once
// The kind of drive a folder lies on, from the mounted volumes: removable,
// fixed, network, CD-ROM, RAM disk, or no such drive. The folder window and
// the folder choices of System Preferences accept or refuse a drive by its
// kind and name it in their messages.

#include <QByteArray>
#include <QString>
#include <QStringList>

enum DriveType : int {
    DriveUnknown = 0,
    DriveNoRoot = 1,
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveNetwork = 4,
    DriveCdRom = 5,
    DriveRamDisk = 6,
};

// The kind of a mounted volume from its file system type, its device and
// whether the kernel marks that device removable.
DriveType ClassifyVolume(const QByteArray &fileSystemType, const QByteArray &device, bool removableDevice);

// The kind of the volume that holds `path` ("1" when nothing is there), as
// decimal text; sets DriveDescription to text 897, the volume's root and its
// kind in brackets.
QString drvtype(const QString &path);

// The root folders of the mounted volumes a user may choose from (the
// system's own pseudo file systems left out).
QStringList MountedDriveRoots();
