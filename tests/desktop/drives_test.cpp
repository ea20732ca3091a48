// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/drives.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brisvane::desktop {
namespace {

// Checks which mounts are offered for browsing and when one path counts as lying inside another.
// The mount cases hand BrowsableMounts made-up volumes and compare its whole answer, so their
// outcome doesn't depend on what is mounted where they run. The last test asks the running machine
// instead, and so checks only that the root comes first.
struct DrivesCase {
    const char* name;
    QList<MountedVolume> volumes;
    // Order counts, since the lists are compared element by element. The root leads in every row,
    // even where no volume is mounted on it.
    QStringList expected;
};

// Test names carry the case's name, not its bytes.
void PrintTo(const DrivesCase& drivesCase, std::ostream* out) { *out << drivesCase.name; }

// Only the rows about files mounted over files pass false for isDirectory.
MountedVolume Mount(const char* path, const char* device, const char* type,
                    bool isDirectory = true) {
    // Device and type arrive as the same pointer type, so swapping them would still compile.
    return {QString::fromUtf8(path), device, type, isDirectory};
}

class BrowsableMountsTest : public ::testing::TestWithParam<DrivesCase> {};

TEST_P(BrowsableMountsTest, OffersTheRootAndRealFileSystemsByMountPath) {
    EXPECT_EQ(BrowsableMounts(GetParam().volumes), GetParam().expected);
}

const QString kRoot = QStringLiteral("/");

// Several rows differ in one point to pin a rule down: an overlay counts at / but not under
// /var/lib/docker, and a device mount is dropped at /run/lock but kept at /run/media/ann/DISC. In
// the sorting row /media/ann/USB STICK precedes /mnt/backup because "e" sorts before "n".
// GoogleTest needs each row's name to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Mounts, BrowsableMountsTest,
    ::testing::Values(
        DrivesCase{"NothingMountedStillOffersTheRoot", {}, {kRoot}},
        DrivesCase{"ContainerRootOnOverlayIsOffered", {Mount("/", "overlay", "overlay")}, {kRoot}},
        DrivesCase{"DeviceMountsSortedByPath",
                   {Mount("/mnt/backup", "/dev/sdc1", "ext4"), Mount("/", "/dev/sda2", "ext4"),
                    Mount("/home", "/dev/sda3", "btrfs"),
                    Mount("/media/ann/USB STICK", "/dev/sdb1", "vfat")},
                   {kRoot, QStringLiteral("/home"), QStringLiteral("/media/ann/USB STICK"),
                    QStringLiteral("/mnt/backup")}},
        DrivesCase{"PseudoAndMemoryFileSystemsLeftOut",
                   {Mount("/proc", "proc", "proc"), Mount("/sys", "sysfs", "sysfs"),
                    Mount("/dev", "devtmpfs", "devtmpfs"), Mount("/run", "tmpfs", "tmpfs"),
                    Mount("/tmp", "tmpfs", "tmpfs"), Mount("/run/user/1000", "tmpfs", "tmpfs"),
                    Mount("/var/lib/docker/overlay2/x/merged", "overlay", "overlay")},
                   {kRoot}},
        DrivesCase{"DeviceMountsInsideSystemFoldersLeftOut",
                   {Mount("/dev/shm", "/dev/shm", "ext4"), Mount("/run/lock", "/dev/sda9", "ext4"),
                    Mount("/sys/firmware/efi/efivars", "/dev/sda1", "efivarfs")},
                   {kRoot}},
        DrivesCase{"SnapImagesLeftOut",
                   {Mount("/snap/core/1", "/dev/loop3", "squashfs"),
                    Mount("/media/cdrom", "/dev/loop4", "squashfs")},
                   {kRoot}},
        DrivesCase{"RemovableDiscUnderRunMediaOffered",
                   {Mount("/run/media/ann/DISC", "/dev/sr0", "iso9660")},
                   {kRoot, QStringLiteral("/run/media/ann/DISC")}},
        DrivesCase{
            "NetworkAndPoolFileSystemsOffered",
            {Mount("/srv/pool", "tank/pool", "zfs"), Mount("/net/music", "nas:/music", "nfs4"),
             Mount("/mnt/share", "//nas/share", "cifs")},
            {kRoot, QStringLiteral("/mnt/share"), QStringLiteral("/net/music"),
             QStringLiteral("/srv/pool")}},
        DrivesCase{"FilesMountedOverFilesLeftOut",
                   {Mount("/etc/hosts", "/dev/vda", "ext4", false),
                    Mount("/etc/hostname", "/dev/vda", "ext4", false)},
                   {kRoot}},
        DrivesCase{"ThePathMountedTwiceOfferedOnce",
                   {Mount("/", "/dev/vda", "ext4"), Mount("/data", "/dev/vdb", "xfs"),
                    Mount("/data", "/dev/vdb", "xfs")},
                   {kRoot, QStringLiteral("/data")}}),
    [](const ::testing::TestParamInfo<DrivesCase>& info) { return info.param.name; });

// Windows compares paths without case.
#ifdef _WIN32
constexpr bool kCaseMatters = false;
#else
// Negated in the /home/Ann row: here that path is expected outside /home/ann, on Windows inside
// it.
constexpr bool kCaseMatters = true;
#endif

// A bare prefix comparison would fail here: /home/anna begins with /home/ann, but the next
// character is "a", not a slash. Always adding a slash to the directory would fail too, as / would
// become // and no longer match /home/ann/Music.
TEST(IsSameOrInsideTest, TheDirectoryAndWhatLiesBelowItButNoNeighbourSharingItsName) {
    const struct {
        const char* path;
        const char* directory;
        bool inside;
    } cases[] = {
        {"/home/ann", "/home/ann", true},
        {"/home/ann/Music", "/home/ann", true},
        {"/home/ann/Music", "/", true},
        {"/", "/", true},
        {"/home/anna", "/home/ann", false},
        {"/home", "/home/ann", false},
        {"/home/Ann", "/home/ann", !kCaseMatters},
    };
    for (const auto& c : cases) {
        // A failed row doesn't end the loop, so the message names the pair it belongs to.
        EXPECT_EQ(IsSameOrInside(QString::fromUtf8(c.path), QString::fromUtf8(c.directory)),
                  c.inside)
            << c.path << " in " << c.directory;
    }
}

TEST(BrowsableDrivesTest, ThisMachineOffersItsRootFirst) {
    const QStringList drives = BrowsableDrives();
    // Must stop the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.front(), kRoot);
}

}  // namespace
}  // namespace brisvane::desktop
