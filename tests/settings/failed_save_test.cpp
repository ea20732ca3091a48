// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves that fail part-way: each step of a save made to fail through the
// store's hook, and, where this process may mount one, a full disk.

#include "settings/settings_files.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace brisvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

const char* StepName(SaveStep step) {
    switch (step) {
        case SaveStep::Open:
            return "Open";
        case SaveStep::Write:
            return "Write";
        case SaveStep::Flush:
            return "Flush";
        case SaveStep::Sync:
            return "Sync";
        case SaveStep::Rename:
            return "Rename";
        case SaveStep::FlushFolder:
            return "FlushFolder";
    }
    return "?";
}

// Records each step of the store's saves as "Step name", the file's or the
// folder's last part, and fails one step with a reason of its own.
class StepRecorder {
public:
    StepRecorder() = default;
    StepRecorder(SaveStep step, std::string name) : failing_(Line(step, name)) {}

    static std::string Line(SaveStep step, const std::string& name) {
        return std::string(StepName(step)) + " " + name;
    }

    SaveStepHook Hook() {
        return [this](SaveStep step, const fs::path& file) {
            steps.push_back(Line(step, file.filename().string()));
            return steps.back() == failing_ ? std::string(kReason) : std::string();
        };
    }

    static constexpr const char* kReason = "No space left on device (made to fail)";
    std::vector<std::string> steps;

private:
    std::string failing_;
};

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> kPlayerFiles = {kPlayerDirFile, kPlayerFileFile,
                                               kPlayerLocationFile};

// What every save of the player takes: the three written and on disk first,
// then the three renamed, the location first, then their folder flushed, so
// that the renames outlive a power cut.
TEST(SaveSteps, ThePlayerIsWrittenWholeBeforeAnyRenameAndTheFolderIsFlushedAfterTheRenames) {
    ScratchFolder folder;
    const fs::path settings = folder.Path() / "settings";
    StepRecorder recorder;
    const SettingsStore store(settings, {}, recorder.Hook());
    store.WritePlayer("/opt/player/play", "/opt/player/", "play");

    std::vector<std::string> expected;
    for (const char* name : {kPlayerLocationFile, kPlayerDirFile, kPlayerFileFile}) {
        for (const SaveStep step :
             {SaveStep::Open, SaveStep::Write, SaveStep::Flush, SaveStep::Sync}) {
            expected.push_back(StepRecorder::Line(step, name));
        }
    }
    for (const char* name : {kPlayerLocationFile, kPlayerDirFile, kPlayerFileFile}) {
        expected.push_back(StepRecorder::Line(SaveStep::Rename, name));
    }
    expected.push_back(StepRecorder::Line(SaveStep::FlushFolder, "settings"));
    EXPECT_EQ(recorder.steps, expected);
    EXPECT_EQ(ReadBytes(settings / kPlayerDirFile), "/opt/player/\r\n");
}

#ifndef _WIN32
// A save through a link renames in the target's folder, which is the one
// flushed.
TEST(SaveSteps, ASaveThroughALinkFlushesTheFolderOfItsTarget) {
    ScratchFolder folder;
    const fs::path settings = folder.Path() / "settings";
    fs::create_directories(settings);
    fs::create_directories(folder.Path() / "dotfiles");
    fs::create_symlink("../dotfiles/song.txt", settings / kSongFile);
    StepRecorder recorder;
    SettingsStore(settings, {}, recorder.Hook()).WriteSetting(kSongFile, "song");

    EXPECT_EQ(recorder.steps, (std::vector<std::string>{
                                  "Open song.txt", "Write song.txt", "Flush song.txt",
                                  "Sync song.txt", "Rename song.txt", "FlushFolder dotfiles"}));
}
#endif

struct FailedStepCase {
    const char* name;
    SaveStep step;
    const char* file;  // the one whose step fails; for FlushFolder, the folder
    // After the failure: the choice that loads at the next start.
    enum { OldChoice, NoChoice, NewChoice } loads;
    const char* named;  // the file the failure names
};

void PrintTo(const FailedStepCase& c, std::ostream* out) { *out << c.name; }

class FailedPlayerSave : public ::testing::TestWithParam<FailedStepCase> {};

// A step that fails is reported naming the file and the reason, and the
// player stays one choice: the old one while nothing was renamed, none when
// only the location was, and the new one once all three were.
TEST_P(FailedPlayerSave, IsReportedAndLeavesOneWholeChoiceOrNone) {
    const FailedStepCase& c = GetParam();
    ScratchFolder folder;
    const fs::path settings = folder.Path() / "settings";
    SettingsStore(settings).WritePlayer("/opt/old/old", "/opt/old/", "old");
    StepRecorder recorder(c.step, c.file);
    const SettingsStore store(settings, {}, recorder.Hook());
    try {
        store.WritePlayer("/opt/new/new", "/opt/new/", "new");
        ADD_FAILURE() << "the save did not fail";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Could not write the settings file " +
                                                 (settings / c.named).string() + ": " +
                                                 StepRecorder::kReason);
    }
    EXPECT_EQ(NamesIn(settings), kPlayerFiles);

    std::string notices;
    const SavedSettings loaded = SettingsStore(settings).LoadSettings(notices);
    switch (c.loads) {
        case FailedStepCase::OldChoice:
            EXPECT_EQ(ReadBytes(settings / kPlayerLocationFile), "/opt/old/old\r\n");
            EXPECT_EQ(ReadBytes(settings / kPlayerDirFile), "/opt/old/\r\n");
            EXPECT_EQ(ReadBytes(settings / kPlayerFileFile), "old\r\n");
            break;
        case FailedStepCase::NoChoice:
            EXPECT_EQ(loaded.PlayerLocation, "/opt/new/new");
            EXPECT_EQ(loaded.PlayerDir, "");
            EXPECT_EQ(loaded.PlayerFile, "");
            EXPECT_NE(notices.find("do not name the saved player"), std::string::npos);
            break;
        case FailedStepCase::NewChoice:
            EXPECT_EQ(loaded.PlayerLocation, "/opt/new/new");
            EXPECT_EQ(loaded.PlayerDir, "/opt/new/");
            EXPECT_EQ(loaded.PlayerFile, "new");
            break;
    }
}

const FailedStepCase kFailedStepCases[] = {
    {"OpenOfTheLocation", SaveStep::Open, kPlayerLocationFile, FailedStepCase::OldChoice,
     kPlayerLocationFile},
    {"WriteOfTheFolder", SaveStep::Write, kPlayerDirFile, FailedStepCase::OldChoice,
     kPlayerDirFile},
    {"FlushOfTheFileName", SaveStep::Flush, kPlayerFileFile, FailedStepCase::OldChoice,
     kPlayerFileFile},
    {"SyncOfTheFolder", SaveStep::Sync, kPlayerDirFile, FailedStepCase::OldChoice, kPlayerDirFile},
    {"RenameOfTheLocation", SaveStep::Rename, kPlayerLocationFile, FailedStepCase::OldChoice,
     kPlayerLocationFile},
    {"RenameOfTheFolder", SaveStep::Rename, kPlayerDirFile, FailedStepCase::NoChoice,
     kPlayerDirFile},
    {"RenameOfTheFileName", SaveStep::Rename, kPlayerFileFile, FailedStepCase::NoChoice,
     kPlayerFileFile},
    {"FlushOfTheFolder", SaveStep::FlushFolder, "settings", FailedStepCase::NewChoice,
     kPlayerLocationFile},
};

INSTANTIATE_TEST_SUITE_P(Steps, FailedPlayerSave, ::testing::ValuesIn(kFailedStepCases),
                         [](const ::testing::TestParamInfo<FailedStepCase>& info) {
                             return info.param.name;
                         });

// The song's save failing at each step before its rename keeps the old song
// byte for byte.
TEST(FailedSongSave, KeepsTheOldSongAndSaysWhy) {
    for (const SaveStep step :
         {SaveStep::Open, SaveStep::Write, SaveStep::Flush, SaveStep::Sync, SaveStep::Rename}) {
        SCOPED_TRACE(StepName(step));
        ScratchFolder folder;
        SettingsStore(folder.Path()).WriteSetting(kSongFile, "/music/old.mp3");
        StepRecorder recorder(step, kSongFile);
        try {
            SettingsStore(folder.Path(), {}, recorder.Hook()).WriteSetting(kSongFile, "/new.mp3");
            ADD_FAILURE() << "the save did not fail";
        } catch (const SettingsWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Could not write the settings file " +
                                                     (folder.Path() / kSongFile).string() + ": " +
                                                     StepRecorder::kReason);
        }
        EXPECT_EQ(ReadBytes(folder.Path() / kSongFile), "/music/old.mp3\r\n");
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{kSongFile});
    }
}

#ifndef _WIN32
// A small file system of its own mounted on the settings folder, which this
// process may fill; Mounted() is false, with Why(), where it may not mount.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& folder) : folder_(folder) {
        fs::create_directories(folder);
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           "size=64k,mode=0755") == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

    // Fills the disk with a file of its own, then frees `spareBlocks` blocks
    // of it again.
    void Fill(int spareBlocks = 0) const {
        const int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(kBlock, 'f');
        off_t size = 0;
        while (::write(fd, block.data(), block.size()) == kBlock) size += kBlock;
        EXPECT_EQ(errno, ENOSPC);
        ASSERT_EQ(::ftruncate(fd, size - spareBlocks * kBlock), 0);
        ::close(fd);
    }

private:
    static constexpr ssize_t kBlock = 4096;  // a page: tmpfs gives out no less
    fs::path folder_;
    bool mounted_ = false;
    std::string why_;
};

#define SKIP_WITHOUT_A_SMALL_DISK(disk)                                                     \
    if (!(disk).Mounted())                                                                  \
    GTEST_SKIP() << "no tmpfs may be mounted here (" << (disk).Why()                        \
                 << "); a write failing in Qt's buffer is tested under a file size limit, " \
                 << "and each step of a save through the store's hook"

TEST(FullDisk, ASongSaveKeepsTheOldSongByteForByteAndSaysTheDiskIsFull) {
    ScratchFolder folder;
    const fs::path settings = folder.Path() / "settings";
    const SmallDisk disk(settings);
    SKIP_WITHOUT_A_SMALL_DISK(disk);
    const SettingsStore store(settings);
    store.WriteSetting(kSongFile, "/music/old song.mp3");
    disk.Fill();

    try {
        store.WriteSetting(kSongFile, "/music/new.mp3");
        ADD_FAILURE() << "the save did not fail";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Could not write the settings file " +
                                                 (settings / kSongFile).string() +
                                                 ": No space left on device");
    }
    EXPECT_EQ(ReadBytes(settings / kSongFile), "/music/old song.mp3\r\n");
    EXPECT_EQ(NamesIn(settings), (std::vector<std::string>{"filler", kSongFile}));
}

// With room for one file's content, the location's is written and the
// folder's is not: the old choice stays whole, and the room is free again.
TEST(FullDisk, APlayerSaveThatRunsOutOfRoomPartWayKeepsTheOldChoiceWhole) {
    ScratchFolder folder;
    const fs::path settings = folder.Path() / "settings";
    const SmallDisk disk(settings);
    SKIP_WITHOUT_A_SMALL_DISK(disk);
    const SettingsStore store(settings);
    store.WritePlayer("/opt/old/old", "/opt/old/", "old");
    disk.Fill(1);

    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            store.WritePlayer("/opt/new/new", "/opt/new/", "new");
            ADD_FAILURE() << "the save did not fail";
        } catch (const SettingsWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Could not write the settings file " +
                                                     (settings / kPlayerDirFile).string() +
                                                     ": No space left on device");
        }
    }
    EXPECT_EQ(ReadBytes(settings / kPlayerLocationFile), "/opt/old/old\r\n");
    EXPECT_EQ(ReadBytes(settings / kPlayerDirFile), "/opt/old/\r\n");
    EXPECT_EQ(ReadBytes(settings / kPlayerFileFile), "old\r\n");
    std::vector<std::string> expected = kPlayerFiles;
    expected.insert(expected.begin(), "filler");
    EXPECT_EQ(NamesIn(settings), expected);
}
#endif  // _WIN32

}  // namespace
}  // namespace brisvane
