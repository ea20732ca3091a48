// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/settings_files.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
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

// Every byte but CR and LF, which would end the line, and NUL.
std::string AllOtherBytes() {
    std::string bytes;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
    }
    return bytes;
}

// The names in a folder, sorted; no temporary file may be among them.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WriteSetting, StoresTheValueThenCrLfAndReadsItBackByteForByte) {
    ScratchFolder folder;
    const SettingsStore store(folder.Path());
    for (const std::string& value : {
             std::string(""),
             std::string("C:\\PROGRA~1\\WINAMP\\"),
             std::string("/home/zoë/Müsik/ça va.mp3"),  // UTF-8
             std::string("caf\xE9 \xFC\xFF\x80\xA0"),   // high Latin-1
             AllOtherBytes(),
         }) {
        store.WriteSetting(kSongFile, value);
        EXPECT_EQ(ReadBytes(folder.Path() / kSongFile), value + "\r\n");
        EXPECT_EQ(store.ReadSetting(kSongFile), value);
    }
    // The last, longest value was replaced by the short one, not overwritten in place.
    store.WriteSetting(kSongFile, "short");
    EXPECT_EQ(ReadBytes(folder.Path() / kSongFile), "short\r\n");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{kSongFile});
}

// The longest value a file holds is written whole; one byte more is refused.
TEST(WriteSetting, StoresTheLongestValueAndRefusesALongerOne) {
    ScratchFolder folder;
    const SettingsStore store(folder.Path());
    const std::string longest(kMaxSettingLength, 'x');
    store.WriteSetting(kSongFile, longest);
    EXPECT_EQ(store.ReadSetting(kSongFile), longest);

    EXPECT_THROW(store.WriteSetting(kSongFile, longest + "x"), SettingsWriteError);
    EXPECT_EQ(store.ReadSetting(kSongFile), longest);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{kSongFile});
}

struct RefusedCase {
    const char* name;
    std::string value;
    const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedValue : public ::testing::TestWithParam<RefusedCase> {};

// A CR or LF would end the value early when it is read back, and a NUL
// would cut a file name short where it is used, so such a value is refused
// with an error naming the file, and nothing is written.
TEST_P(RefusedValue, IsReportedNamingTheFileAndWritesNothing) {
    ScratchFolder folder;
    const SettingsStore store(folder.Path());
    store.WriteSetting(kPlayerFileFile, "old player");
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "over an existing file" : "no file yet");
        const char* name = existing ? kPlayerFileFile : kSongFile;
        try {
            store.WriteSetting(name, GetParam().value);
            ADD_FAILURE() << "the value was not refused";
        } catch (const SettingsWriteError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find((folder.Path() / name).string()), std::string::npos) << text;
            EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
            EXPECT_NE(text.find("nothing was written"), std::string::npos) << text;
        }
    }
    EXPECT_EQ(ReadBytes(folder.Path() / kPlayerFileFile), "old player\r\n");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{kPlayerFileFile});
}

const char kCarriageReturn[] = "carriage return (CR)";
const char kLineFeed[] = "line feed (LF)";
const char kNul[] = "NUL byte";
const char kTooLong[] = "more than the 65536 a settings file holds";

const RefusedCase kRefusedCases[] = {
    {"CrInside", "/music/wake\rup.mp3", kCarriageReturn},
    {"CrAlone", "\r", kCarriageReturn},
    {"CrLast", "/music/wake.mp3\r", kCarriageReturn},
    {"CrLfInside", "first\r\nsecond", kCarriageReturn},
    {"LfInside", "/music/wake\nup.mp3", kLineFeed},
    {"LfLast", "/music/wake.mp3\n", kLineFeed},
    {"NulInside", std::string("rec\0order", 9), kNul},
    {"NulAlone", std::string(1, '\0'), kNul},
    {"LongerThanAnyValue", std::string(kMaxSettingLength + 1, 'x'), kTooLong},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedValue, ::testing::ValuesIn(kRefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             return info.param.name;
                         });

TEST(WriteSetting, AStoreWithoutAFolderRefusesToWriteAndWritesNothingHere) {
    ScratchFolder folder;
    const fs::path start = fs::current_path();
    fs::current_path(folder.Path());
    try {
        SettingsStore({}).WriteSetting(kSongFile, "song");
        ADD_FAILURE() << "the write should have failed";
    } catch (const SettingsWriteError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(std::string("settings file ") + kSongFile + ": no folder"),
                  std::string::npos)
            << text;
    }
    fs::current_path(start);
    EXPECT_TRUE(NamesIn(folder.Path()).empty());
}

TEST(WriteSetting, CreatesTheFolder) {
    ScratchFolder folder;
    const fs::path settings = folder.Path() / "config" / "brisvane";
    SettingsStore(settings).WriteSetting(kPlayerFileFile, "player");
    EXPECT_EQ(ReadBytes(settings / "mp3file.txt"), "player\r\n");
}

#ifndef _WIN32
// These failures are made with POSIX means and carry POSIX reasons.

// Lowers the limit on the size of files this process writes, as a full disk
// would; the superuser is bound by it too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // fail with EFBIG instead of dying
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldSignal_)(int) = nullptr;
};

// A value short enough to wait in Qt's buffer until the save's end, and one
// written at once.
TEST(WriteSetting, AWriteCutShortKeepsTheOldFileAndLeavesNoTemporaryFile) {
    for (const std::size_t size : {std::size_t{100}, std::size_t{60000}}) {
        SCOPED_TRACE(size);
        ScratchFolder folder;
        const SettingsStore store(folder.Path());
        store.WriteSetting(kSongFile, "old song");
        try {
            const FileSizeLimit limit(64);
            store.WriteSetting(kSongFile, std::string(size, 'n'));
            ADD_FAILURE() << "the write should have failed";
        } catch (const SettingsWriteError& error) {
            EXPECT_NE(std::string(error.what()).find(std::strerror(EFBIG)), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(ReadBytes(folder.Path() / kSongFile), "old song\r\n");
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{kSongFile});
    }
}

#endif  // _WIN32

TEST(WriteSetting, AFailedRenameKeepsWhatStoodThereAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    const fs::path inTheWay = folder.Path() / kSongFile;
    fs::create_directory(inTheWay);
    WriteBytes(inTheWay / "keep", "kept");

    EXPECT_THROW(SettingsStore(folder.Path()).WriteSetting(kSongFile, "song"), SettingsWriteError);
    EXPECT_EQ(ReadBytes(inTheWay / "keep"), "kept");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{kSongFile});
}

#ifndef _WIN32
void ExpectWriteErrorNaming(const fs::path& settings, int reason,
                            const char* fileName = kPlayerDirFile) {
    try {
        SettingsStore(settings).WriteSetting(fileName, "dir");
        ADD_FAILURE() << "the write should have failed";
    } catch (const SettingsWriteError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find((settings / fileName).string()), std::string::npos) << text;
        EXPECT_NE(text.find(std::strerror(reason)), std::string::npos) << text;
    }
}

TEST(WriteSetting, AFolderThatCannotBeWrittenGivesAnErrorNamingTheFileAndTheReason) {
    ScratchFolder folder;
    // A regular file where a folder must go stops the superuser as well.
    WriteBytes(folder.Path() / "plain-file", "");
    ExpectWriteErrorNaming(folder.Path() / "plain-file" / "brisvane", ENOTDIR);

    // Permissions stop everyone else.
    if (::geteuid() != 0) {
        const fs::path readOnly = folder.Path() / "read-only";
        fs::create_directory(readOnly);
        ::chmod(readOnly.c_str(), 0555);
        ExpectWriteErrorNaming(readOnly, EACCES);
        ::chmod(readOnly.c_str(), 0755);
    }
}

mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

// Sets the process's umask for one test.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(saved_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t saved_;
};

TEST(WriteSetting, AnExistingFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    ScratchFolder folder;
    const ScopedUmask umask(027);
    const SettingsStore store(folder.Path());
    for (const mode_t mode : {mode_t{0600}, mode_t{0644}, mode_t{0606}, mode_t{0660}}) {
        SCOPED_TRACE(mode);
        WriteBytes(folder.Path() / kPlayerDirFile, "old\r\n");
        ::chmod((folder.Path() / kPlayerDirFile).c_str(), mode);
        store.WriteSetting(kPlayerDirFile, "new");
        EXPECT_EQ(ReadBytes(folder.Path() / kPlayerDirFile), "new\r\n");
        EXPECT_EQ(ModeOf(folder.Path() / kPlayerDirFile), mode);
    }
    store.WriteSetting(kSongFile, "fresh");
    EXPECT_EQ(ModeOf(folder.Path() / kSongFile), mode_t{0640});
}

// A user who made a settings file read-only pinned it: the save is refused
// and the file stays as it was, also behind a link and for the superuser.
TEST(WriteSetting, AReadOnlyFileIsRefusedAndKept) {
    ScratchFolder folder;
    const SettingsStore store(folder.Path());
    WriteBytes(folder.Path() / "pinned.txt", "pinned\r\n");
    fs::create_symlink("pinned.txt", folder.Path() / kPlayerDirFile);
    for (const char* name : {kSongFile, kPlayerDirFile}) {
        for (const mode_t mode : {mode_t{0444}, mode_t{0400}, mode_t{0555}}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(mode));
            if (name == kSongFile) WriteBytes(folder.Path() / kSongFile, "pinned\r\n");
            ::chmod((folder.Path() / name).c_str(), mode);
            try {
                store.WriteSetting(name, "new");
                ADD_FAILURE() << "the save was not refused";
            } catch (const SettingsWriteError& error) {
                EXPECT_NE(
                    std::string(error.what())
                        .find((folder.Path() / name).string() + ": the settings file is read-only; "
                                                                "nothing was written"),
                    std::string::npos)
                    << error.what();
            }
            EXPECT_EQ(ReadBytes(folder.Path() / name), "pinned\r\n");
            EXPECT_EQ(ModeOf(fs::canonical(folder.Path() / name)), mode);
            ::chmod((folder.Path() / name).c_str(), 0644);
        }
    }
    EXPECT_TRUE(fs::is_symlink(folder.Path() / kPlayerDirFile));
}

// A folder whose name is no valid UTF-8, such as a home named in Latin-1,
// is written byte for byte like any other.
TEST(WriteSetting, AFolderNamedInAnotherEncodingIsWrittenThere) {
    ScratchFolder folder;
    const fs::path latin1 = folder.Path() / "caf\xE9" / "brisvane";
    const SettingsStore store(latin1);
    store.WriteSetting(kSongFile, "old");
    store.WriteSetting(kSongFile, "/music/caf\xE9.mp3");
    EXPECT_EQ(ReadBytes(latin1 / kSongFile), "/music/caf\xE9.mp3\r\n");
    EXPECT_EQ(store.ReadSetting(kSongFile), "/music/caf\xE9.mp3");
    EXPECT_EQ(NamesIn(latin1), std::vector<std::string>{kSongFile});
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"caf\xE9"});
}

// The player's three files are checked before any is written, so a refusal
// never leaves half of a choice.
TEST(WritePlayer, WritesTheThreeFilesOrNone) {
    ScratchFolder folder;
    const SettingsStore store(folder.Path());
    store.WritePlayer("/opt/player/play", "/opt/player/", "play");
    EXPECT_EQ(ReadBytes(folder.Path() / kPlayerLocationFile), "/opt/player/play\r\n");
    EXPECT_EQ(ReadBytes(folder.Path() / kPlayerDirFile), "/opt/player/\r\n");
    EXPECT_EQ(ReadBytes(folder.Path() / kPlayerFileFile), "play\r\n");

    EXPECT_THROW(store.WritePlayer("/opt/new/vl\nc", "/opt/new/", "vl\nc"), SettingsWriteError);
    ::chmod((folder.Path() / kPlayerFileFile).c_str(), 0444);
    EXPECT_THROW(store.WritePlayer("/opt/new/vlc", "/opt/new/", "vlc"), SettingsWriteError);
    EXPECT_EQ(ReadBytes(folder.Path() / kPlayerLocationFile), "/opt/player/play\r\n");
    EXPECT_EQ(ReadBytes(folder.Path() / kPlayerDirFile), "/opt/player/\r\n");
}

struct LinkCase {
    const char* name;
    // What each link holds, from the settings file on, relative to the
    // link's folder; the last one names the real file.
    std::vector<std::string> chain;
    bool targetExists;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkedSettingsFile : public ::testing::TestWithParam<LinkCase> {};

// A settings file that is a symbolic link is written through to the file it
// names: the links stay links, the file keeps its permissions, and no
// temporary file is left beside either.
TEST_P(LinkedSettingsFile, IsWrittenThroughToItsTargetWhichKeepsItsPermissions) {
    ScratchFolder folder;
    const fs::path settings = folder.Path() / "settings";
    const fs::path elsewhere = folder.Path() / "dotfiles";
    fs::create_directories(settings);
    fs::create_directories(elsewhere / "deeper");

    // Each link lies where the one before it points. A link beginning with
    // "/" is absolute, inside the scratch folder.
    const auto linked = [&folder](const std::string& to) {
        return to[0] == '/' ? folder.Path() / to.substr(1) : fs::path(to);
    };
    fs::path link = settings / kSongFile;
    for (const std::string& to : GetParam().chain) {
        fs::create_symlink(linked(to), link);
        link = link.parent_path() / linked(to);
    }
    const fs::path target = fs::weakly_canonical(link);
    if (GetParam().targetExists) {
        WriteBytes(target, "old song\r\n");
        ::chmod(target.c_str(), 0640);
    }

    const SettingsStore store(settings);
    store.WriteSetting(kSongFile, "new song");

    EXPECT_TRUE(fs::is_symlink(settings / kSongFile));
    EXPECT_EQ(ReadBytes(target), "new song\r\n");
    EXPECT_EQ(store.ReadSetting(kSongFile), "new song");
    if (GetParam().targetExists) {
        EXPECT_EQ(ModeOf(target), mode_t{0640});
    }
    EXPECT_EQ(NamesIn(settings), std::vector<std::string>{kSongFile});
    for (const auto& entry : fs::recursive_directory_iterator(elsewhere)) {
        EXPECT_EQ(entry.path().filename().string().find(".brisvane-tmp-"), std::string::npos)
            << entry.path();
    }
}

const LinkCase kLinkCases[] = {
    {"Relative", {"../dotfiles/song.txt"}, true},
    {"Absolute", {"/dotfiles/song.txt"}, true},
    {"ChainOfTwo", {"../dotfiles/link.txt", "deeper/song.txt"}, true},
    {"ToAFileNotThereYet", {"../dotfiles/song.txt"}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, LinkedSettingsFile, ::testing::ValuesIn(kLinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) {
                             return info.param.name;
                         });

TEST(WriteSetting, ALinkLoopIsReportedAndWritesNothing) {
    ScratchFolder folder;
    fs::create_symlink("mp3loc.txt", folder.Path() / kSongFile);
    fs::create_symlink("mp3song.txt", folder.Path() / kPlayerLocationFile);
    ExpectWriteErrorNaming(folder.Path(), ELOOP, kSongFile);
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{kPlayerLocationFile, kSongFile}));
}

// A relative link in a folder reached through a link is followed from the
// folder's real place, as the system does, not from the name it was given.
TEST(WriteSetting, ALinkInALinkedFolderIsFollowedFromTheFoldersRealPlace) {
    ScratchFolder folder;
    const fs::path real = folder.Path() / "real";
    fs::create_directories(real / "brisvane");
    fs::create_directories(real / "dotfiles");
    fs::create_directory_symlink("real/brisvane", folder.Path() / "linked");
    fs::create_symlink("../dotfiles/song.txt", real / "brisvane" / kSongFile);

    SettingsStore(folder.Path() / "linked").WriteSetting(kSongFile, "new song");
    EXPECT_EQ(ReadBytes(real / "dotfiles" / "song.txt"), "new song\r\n");
    EXPECT_TRUE(fs::is_symlink(real / "brisvane" / kSongFile));
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"linked", "real"}));
}

#endif  // _WIN32

}  // namespace
}  // namespace brisvane
