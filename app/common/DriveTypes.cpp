/*
 * Sorts the volume under a path into a drive kind. drvtype asks QStorageInfo for the volume,
 * kernelSaysRemovable reads the disk's flag from sysfs, and ClassifyVolume decides from these
 * facts, letting the file system type outrank the device. The result leaves drvtype twice, as the
 * returned number and as the sentence in DriveDescription, which the next call overwrites.
 */
#include "DriveTypes.h"

#include "MlStringModule.h"
#include "ProgramState.h"
#include "Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// Whether the kernel marks the disk behind /dev/<name> (or its partition) removable.
bool kernelSaysRemovable(const QByteArray &device)
{
    // A volume with no device node, such as a tmpfs or a network share, has no block folder to
    // look up.
    if (!device.startsWith("/dev/"))
        return false;
    const QString name = QFileInfo(QString::fromLocal8Bit(device)).fileName();
    // A partition's own folder lies inside its disk's: /sys/class/block/sdb1/.. is sdb.
    const QString block = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    // The first flag file that opens settles it: sdb1 has none of its own, so the answer comes
    // from its parent sdb.
    for (const QString &folder : {block, QFileInfo(block).path()}) {
        QFile flag(folder + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

int kindText(DriveType type)
{
    switch (type) {
    case DriveUnknown: return 896;
    case DriveNoRoot: return 899;
    case DriveRemovable: return 905;
    case DriveFixed: return 902;
    case DriveNetwork: return 904;
    case DriveCdRom: return 901;
    case DriveRamDisk: return 903;
    }
    return 896;
}

bool isPseudo(const QByteArray &type)
{
    static const QList<QByteArray> pseudo = {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs",
                                             "debugfs", "tracefs", "pstore", "bpf", "mqueue", "hugetlbfs", "configfs",
                                             "fusectl", "binfmt_misc", "autofs", "overlay", "squashfs", "nsfs"};
    return pseudo.contains(type);
}

} // namespace

DriveType ClassifyVolume(const QByteArray &fileSystemType, const QByteArray &device, bool removableDevice)
{
    const QByteArray type = fileSystemType.toLower();
    if (Volumes::isNetworkFileSystem(type))
        return DriveNetwork;
    // Discs are told by their file system before the removable flag is looked at, so a disc in a
    // removable drive stays DriveCdRom.
    if (type == "iso9660" || type == "udf")
        return DriveCdRom;
    if (type == "tmpfs" || type == "ramfs")
        return DriveRamDisk;
    if (type.isEmpty())
        return DriveUnknown;
    if (removableDevice || device.startsWith("/dev/fd"))
        return DriveRemovable;
    return DriveFixed;
}

QString drvtype(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStorageInfo volume(existing);
    DriveType type = DriveNoRoot;
    QString root = existing;
    // When this fails, DriveNoRoot stands and the message names the cleaned path instead of a
    // volume root.
    if (!path.isEmpty() && QFileInfo::exists(existing) && volume.isValid()) {
        root = volume.rootPath();
        type = volume.isReady() ? ClassifyVolume(volume.fileSystemType(), volume.device(),
                                                 kernelSaysRemovable(volume.device()))
                                : DriveUnknown;
    }
    // A known kind ends in ") " with a blank, DriveUnknown in ")" alone.
    DriveDescription = TextByNumber(897) + ' ' + QDir::toNativeSeparators(root) + QStringLiteral(" (") +
                       TextByNumber(kindText(type)) + (type == DriveUnknown ? QStringLiteral(")") : QStringLiteral(") "));
    return QString::number(int(type));
}

QStringList MountedDriveRoots()
{
    QStringList roots;
    // A root mounted over twice is listed once.
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && !isPseudo(volume.fileSystemType()) && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    roots.sort();
    return roots;
}
