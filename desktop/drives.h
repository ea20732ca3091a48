// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace brisvane::desktop {

// One mounted file system as the system reports it.
struct MountedVolume {
    QString mountPath;
    QByteArray device;
    QByteArray fileSystemType;
    bool isDirectory = true;  // false for a file mounted over a file, as containers do
};

// Whether `path` is `directory` or lies inside it. Paths are Qt's: "/" between
// the parts, a root ending in "/"; compared without case on Windows.
bool IsSameOrInside(const QString& path, const QString& directory);

// The mounts a user would browse, by mount path, the root first: the root and
// file systems on real devices (or real network and pool file systems), but no
// proc, sys, run, tmpfs, overlay, snap image or other pseudo file systems.
QStringList BrowsableMounts(const QList<MountedVolume>& volumes);

// The drives a user would browse, by mount path (the root first). Windows: every
// drive letter, ready or not; elsewhere BrowsableMounts of the mounted volumes.
QStringList BrowsableDrives();

// The drives the locators offer: the system's, or a test's.
class Drives {
public:
    virtual ~Drives() = default;
    // As BrowsableDrives.
    virtual QStringList Browsable() const = 0;
};

class SystemDrives final : public Drives {
public:
    QStringList Browsable() const override { return BrowsableDrives(); }
};

}  // namespace brisvane::desktop
