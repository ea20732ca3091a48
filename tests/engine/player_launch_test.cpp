#include "engine/player_launch.h"
#include "support/test_fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace brisvane {
namespace {

using testing::RecordingLauncher;

struct LaunchCase {
    const char* name;
    std::string playerFile, songPath, playerDir;
    std::int32_t result;
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class StartDocTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(StartDocTest, HandsTheStoredTextsToTheLauncherUnchanged) {
    const LaunchCase& c = GetParam();
    AlarmState state;
    state.PlayerFile = c.playerFile;
    state.SongPath = c.songPath;
    state.PlayerDir = c.playerDir;
    RecordingLauncher launcher;
    launcher.result = c.result;

    // The document name is not used: the song comes from the state.
    EXPECT_EQ(StartDoc(state, launcher, "other.mp3"), c.result);

    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].file, c.playerFile);
    EXPECT_EQ(launcher.launches[0].parameters, c.songPath);
    EXPECT_EQ(launcher.launches[0].directory, c.playerDir);
}

const LaunchCase kLaunchCases[] = {
    {"AllEmptyIsStillAttempted", "", "", "", 2},
    {"ShortPaths", "player.exe", "C:\\MUSIC\\WAKEUP~1.MP3", "C:\\PROGRA~1\\PLAYER\\", 42},
    {"SpacesAndShellCharacters", "My Player.exe", "C:\\My Music\\wake up $(rm -rf x); `id`.mp3",
     "C:\\Program Files\\My Player\\", 33},
};

INSTANTIATE_TEST_SUITE_P(Texts, StartDocTest, ::testing::ValuesIn(kLaunchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Throws whatever the test gives it, a standard exception or not.
class ThrowingLauncher : public ProgramLauncher {
public:
    explicit ThrowingLauncher(std::function<void()> thrower) : thrower_(std::move(thrower)) {}
    std::int32_t Open(const std::string&, const std::string&, const std::string&) const override {
        thrower_();
        return 42;
    }

private:
    std::function<void()> thrower_;
};

TEST(StartDocFailureTest, LauncherThatThrowsGivesZero) {
    const AlarmState state;
    const ThrowingLauncher launchers[] = {
        ThrowingLauncher([] { throw std::runtime_error("no shell"); }),
        ThrowingLauncher([] { throw 5; }),
    };
    for (const ThrowingLauncher& launcher : launchers) {
        std::int32_t result = -1;
        EXPECT_NO_THROW(result = StartDoc(state, launcher, ""));
        EXPECT_EQ(result, 0);
    }
}

}  // namespace
}  // namespace brisvane
