// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace brisvane::desktop {
namespace {

#ifdef _WIN32
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

const QString kRoot = QStringLiteral("/");

// Mount points that hold the system's own views of itself, never a user's files.
bool IsSystemMountPath(const QString& path) {
    for (const char16_t* system : {u"/proc", u"/sys", u"/dev", u"/snap"}) {
        if (IsSameOrInside(path, QString::fromUtf16(system))) return true;
    }
    // /run is memory, but removable discs are mounted under /run/media on some systems.
    return IsSameOrInside(path, QStringLiteral("/run")) &&
           !path.startsWith(QStringLiteral("/run/media/"));
}

// File systems that live on no device and yet hold real files.
bool IsDevicelessRealFileSystem(const QByteArray& type) {
    for (const char* real : {"zfs", "nfs", "nfs4", "cifs", "smb3"}) {
        if (type == real) return true;
    }
    return false;
}

bool IsBrowsable(const MountedVolume& volume) {
    if (!volume.isDirectory || IsSystemMountPath(volume.mountPath)) return false;
    // Compressed read-only images: snap packages and live systems.
    if (volume.fileSystemType == "squashfs") return false;
    return volume.device.startsWith("/dev/") || IsDevicelessRealFileSystem(volume.fileSystemType);
}

}  // namespace

bool IsSameOrInside(const QString& path, const QString& directory) {
    if (path.compare(directory, kPathCase) == 0) return true;
    const QString prefix = directory.endsWith(u'/') ? directory : directory + u'/';
    return path.startsWith(prefix, kPathCase);
}

QStringList BrowsableMounts(const QList<MountedVolume>& volumes) {
    QStringList mounts{kRoot};
    for (const MountedVolume& volume : volumes) {
        if (IsBrowsable(volume) && !mounts.contains(volume.mountPath)) mounts << volume.mountPath;
    }
    std::sort(mounts.begin(), mounts.end());
    return mounts;
}

QStringList BrowsableDrives() {
#ifdef _WIN32
    // Every drive letter, without touching the drives: an empty disc drive is
    // listed and snaps back when picked.
    QStringList drives;
    for (const QFileInfo& drive : QDir::drives()) drives << drive.filePath();
    return drives;
#else
    QList<MountedVolume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        volumes.append({storage.rootPath(), storage.device(), storage.fileSystemType(),
                        QFileInfo(storage.rootPath()).isDir()});
    }
    return BrowsableMounts(volumes);
#endif
}

}  // namespace brisvane::desktop
