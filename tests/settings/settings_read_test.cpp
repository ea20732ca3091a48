// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/settings_files.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace brisvane {
namespace {

using testing::ScratchFolder;
using testing::WriteBytes;

using namespace std::string_literals;

struct LineCase {
    const char* name;
    std::string content;
    std::string value;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineRule : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRule, FirstLineEndsAtTheFirstCarriageReturnOrLineFeed) {
    ScratchFolder folder;
    WriteBytes(folder.Path() / kSongFile, GetParam().content);
    const std::string value = SettingsStore(folder.Path()).ReadSetting(kSongFile);
    // Sizes first, so a long case that fails does not print megabytes.
    ASSERT_EQ(value.size(), GetParam().value.size());
    EXPECT_EQ(value, GetParam().value);
}

// Lines up to the longest value are read; a longer one, with or without a
// line end after it, gives the empty text.
const std::string kLongest(kMaxSettingLength, 'x');
const std::string kTooLong(kMaxSettingLength + 1, 'x');

const LineCase kLineCases[] = {
    {"TwoLines", "first\r\nsecond\r\n", "first"},
    {"CrLf", "value\r\n", "value"},
    {"CrAlone", "first\rsecond\r\n", "first"},
    {"LfAlone", "value\nsecond\n", "value"},
    {"LfBeforeCr", "a\nb\r\nnext", "a"},
    {"LfCr", "first\n\rsecond", "first"},
    {"NoLineEndWholeContent", "a b\tc", "a b\tc"},
    {"EmptyFile", "", ""},
    {"EmptyLine", "\r\n", ""},
    {"EmptyLineThenMore", "\r\nsecond\r\n", ""},
    {"NulBytes", "a\0b\0\r\nc"s, "a\0b\0"s},
    {"LongestLineThenCr", kLongest + "\r\ntail", kLongest},
    {"LongestLineThenLf", kLongest + "\ntail", kLongest},
    {"LongestLineWithoutCr", kLongest, kLongest},
    {"TooLongThenCr", kTooLong + "\r\n", ""},
    {"TooLongWithoutCr", kTooLong, ""},
    {"FiveMegabytesWithoutCr", std::string(5 * 1024 * 1024, 'y'), ""},
    {"ShortLineThenMegabytes", "short\r\n" + std::string(5 * 1024 * 1024, 'y'), "short"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineRule, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             return info.param.name;
                         });

TEST(ReadSetting, GivesTheEmptyTextForFilesThatCannotBeRead) {
    ScratchFolder folder;
    const SettingsStore store(folder.Path());
    EXPECT_EQ(store.ReadSetting("missing.txt"), "");

    std::filesystem::create_directory(folder.Path() / kSongFile);
    EXPECT_EQ(store.ReadSetting(kSongFile), "");

#ifndef _WIN32
    // The superuser reads the file whatever its permissions say.
    if (::geteuid() != 0) {
        WriteBytes(folder.Path() / kPlayerDirFile, "secret\r\n");
        ::chmod((folder.Path() / kPlayerDirFile).c_str(), 0);
        EXPECT_EQ(store.ReadSetting(kPlayerDirFile), "");
    }
#endif
}

#ifndef _WIN32
struct NotAFileCase {
    const char* name;
    const char* target;  // what the settings file links to; empty: a FIFO in its place
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

class NotARegularFile : public ::testing::TestWithParam<NotAFileCase> {};

// A settings file that is a FIFO, a device or a pseudo-file of /proc gives the
// empty text at once, as a missing one does: start-up never waits on it.
TEST_P(NotARegularFile, GivesTheEmptyTextWithoutWaiting) {
    ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / kSongFile;
    int writer = -1;
    if (GetParam().target[0] == '\0') {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        // A writer that never writes: a blocking read would wait for ever.
        writer = ::open(file.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(writer, 0);
    } else {
        if (::access(GetParam().target, R_OK) != 0) GTEST_SKIP() << GetParam().target;
        std::filesystem::create_symlink(GetParam().target, file);
    }
    // Read on a thread of its own, so a read that hangs fails the test.
    auto read = std::make_shared<std::promise<std::string>>();
    std::future<std::string> value = read->get_future();
    std::thread([read, store = SettingsStore(folder.Path())] {
        read->set_value(store.ReadSetting(kSongFile));
    }).detach();
    const bool done = value.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!done && writer >= 0) (void)!::write(writer, "x\r\n", 3);  // frees the reader
    if (writer >= 0) ::close(writer);
    ASSERT_TRUE(done) << "the read did not return";
    EXPECT_EQ(value.get(), "");
}

const NotAFileCase kNotAFileCases[] = {
    {"Fifo", ""},
    {"CharacterDevice", "/dev/urandom"},
    {"ProcFile", "/proc/self/status"},
    {"KernelLog", "/proc/kmsg"},  // blocks when read; readable by the superuser
};

INSTANTIATE_TEST_SUITE_P(Cases, NotARegularFile, ::testing::ValuesIn(kNotAFileCases),
                         [](const ::testing::TestParamInfo<NotAFileCase>& info) {
                             return info.param.name;
                         });
#endif  // _WIN32

TEST(LoadSettings, ReadsEachFileIntoItsField) {
    ScratchFolder folder;
    WriteBytes(folder.Path() / "mp3song.txt", "song\r\n");
    WriteBytes(folder.Path() / "mp3loc.txt", "directory/file\r\n");
    WriteBytes(folder.Path() / "mp3dir.txt", "directory/\r\n");
    WriteBytes(folder.Path() / "mp3file.txt", "file\r\n");

    const SavedSettings saved = SettingsStore(folder.Path()).LoadSettings();
    EXPECT_EQ(saved.Song, "song");
    EXPECT_EQ(saved.PlayerLocation, "directory/file");
    EXPECT_EQ(saved.PlayerDir, "directory/");
    EXPECT_EQ(saved.PlayerFile, "file");
}

struct PlayerCase {
    const char* name;
    SavedSettings saved;
    bool kept;  // the folder and file name reach the caller; else both are empty
};

void PrintTo(const PlayerCase& c, std::ostream* out) { *out << c.name; }

class PlayerChoice : public ::testing::TestWithParam<PlayerCase> {};

// The player is saved location first: a folder and file name that do not
// name the saved location are halves of two choices, and none is taken.
TEST_P(PlayerChoice, IsTakenOnlyWhenTheFolderAndFileNameNameTheLocation) {
    ScratchFolder folder;
    const SavedSettings& saved = GetParam().saved;
    WriteBytes(folder.Path() / kSongFile, "/music/wake.mp3\r\n");
    WriteBytes(folder.Path() / kPlayerLocationFile, saved.PlayerLocation + "\r\n");
    WriteBytes(folder.Path() / kPlayerDirFile, saved.PlayerDir + "\r\n");
    WriteBytes(folder.Path() / kPlayerFileFile, saved.PlayerFile + "\r\n");

    std::string notices;
    const SavedSettings loaded = SettingsStore(folder.Path()).LoadSettings(notices);
    EXPECT_EQ(loaded.Song, "/music/wake.mp3");
    EXPECT_EQ(loaded.PlayerLocation, saved.PlayerLocation);
    EXPECT_EQ(loaded.PlayerDir, GetParam().kept ? saved.PlayerDir : "");
    EXPECT_EQ(loaded.PlayerFile, GetParam().kept ? saved.PlayerFile : "");
    if (GetParam().kept) {
        EXPECT_EQ(notices, "");
    } else {
        EXPECT_EQ(notices, "brisvane: the saved player folder \"" + saved.PlayerDir +
                               "\" and file \"" + saved.PlayerFile +
                               "\" do not name the saved player \"" + saved.PlayerLocation +
                               "\", as when a save is cut short; no player is set until "
                               "one is chosen again\n");
    }
}

const PlayerCase kPlayerCases[] = {
    {"OneChoice", {"", "/opt/player/play", "/opt/player/", "play"}, true},
    {"NoLocation", {"", "", "/opt/player/", "play"}, true},
    {"NothingSaved", {"", "", "", ""}, true},
    {"NewLocationOnly", {"", "/opt/new/vlc", "/opt/player/", "play"}, false},
    {"NewLocationAndFolder", {"", "/opt/new/vlc", "/opt/new/", "play"}, false},
    {"OtherNameInTheFolder", {"", "/opt/player/vlc", "/opt/player/", "play"}, false},
    {"FirstSaveCutShort", {"", "/opt/new/vlc", "", ""}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlayerChoice, ::testing::ValuesIn(kPlayerCases),
                         [](const ::testing::TestParamInfo<PlayerCase>& info) {
                             return info.param.name;
                         });

// A player folder written by hand without its closing separator names the
// same folder: the player is kept, the folder given with the separator.
TEST(LoadSettings, TakesAHandWrittenPlayerFolderWithoutItsSeparator) {
#ifdef _WIN32
    const std::string separator = "\\";
#else
    const std::string separator = "/";
#endif
    const std::string location = "/opt/player" + separator + "play";
    const struct {
        std::string folder;
        std::string loaded;
    } cases[] = {
        {"/opt/player", "/opt/player" + separator},
        {"/opt/player" + separator, "/opt/player" + separator},
        {"/opt/play", ""},  // no separator makes another folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ScratchFolder folder;
        WriteBytes(folder.Path() / kPlayerLocationFile, location + "\n");
        WriteBytes(folder.Path() / kPlayerDirFile, c.folder + "\n");
        WriteBytes(folder.Path() / kPlayerFileFile, "play\n");
        std::string notices;
        const SavedSettings loaded = SettingsStore(folder.Path()).LoadSettings(notices);
        EXPECT_EQ(loaded.PlayerDir, c.loaded);
    }
}

TEST(LoadSettings, AStoreWithoutAFolderReadsNothingFromTheCurrentOne) {
    ScratchFolder folder;
    WriteBytes(folder.Path() / kSongFile, "relative\r\n");
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const SavedSettings saved = SettingsStore({}).LoadSettings();
    std::filesystem::current_path(start);
    EXPECT_EQ(saved.Song, "");
}

TEST(LoadSettings, GivesEmptyValuesWhenTheFolderDoesNotExist) {
    ScratchFolder folder;
    const SavedSettings saved = SettingsStore(folder.Path() / "nowhere").LoadSettings();
    EXPECT_EQ(saved.Song, "");
    EXPECT_EQ(saved.PlayerLocation, "");
    EXPECT_EQ(saved.PlayerDir, "");
    EXPECT_EQ(saved.PlayerFile, "");
}

}  // namespace
}  // namespace brisvane
