// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/player_launch.h"
#include "support/test_fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace brisvane {
namespace {

using Outcome = LaunchResult::Outcome;
using testing::RecordingLauncher;

// One row of the table: the three texts are copied into the state, and result is what the fake
// launcher is told to answer.
struct LaunchCase {
    const char* name;
    std::string playerFile, songPath, playerDir;
    LaunchResult result;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported by
// its name instead of a dump of its bytes.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class StartDocTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(StartDocTest, HandsTheStoredTextsToTheLauncherUnchangedAndPassesItsAnswerOn) {
    const LaunchCase& c = GetParam();
    AlarmState state;
    state.PlayerFile = c.playerFile;
    state.SongPath = c.songPath;
    state.PlayerDir = c.playerDir;
    RecordingLauncher launcher;
    // Set before StartDoc, because this launcher answers during the call, and the checks below
    // expect the answer as soon as StartDoc returns.
    launcher.result = c.result;

    // The document name is not used: the song comes from the state.
    std::vector<PlayerStart> answers;
    StartDoc(state, launcher, "other.mp3", [&](const PlayerStart& s) { answers.push_back(s); });

    // An ASSERT, since the lines after it index element 0 and must not run on an empty vector.
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].file, c.playerFile);
    EXPECT_EQ(launcher.launches[0].parameters, c.songPath);
    EXPECT_EQ(launcher.launches[0].directory, c.playerDir);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].launch.outcome, c.result.outcome);
    EXPECT_EQ(answers[0].launch.reason, c.result.reason);
    // Holds for the row with an empty song too: the flag tells of a song that was dropped, not of
    // one that was never set.
    EXPECT_FALSE(answers[0].songLeftOut);
}

const LaunchCase kLaunchCases[] = {
    {"AllEmptyIsStillAttempted", "", "", "", LaunchResult::Failed(Outcome::NoSuchProgram)},
    {"ShortPaths", "player.exe", "C:\\MUSIC\\WAKEUP~1.MP3", "C:\\PROGRA~1\\PLAYER\\",
     LaunchResult()},
    {"SpacesAndShellCharacters", "My Player.exe", "C:\\My Music\\wake up $(rm -rf x); `id`.mp3",
     "C:\\Program Files\\My Player\\", LaunchResult::OtherFailure("it is in use")},
};

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, StartDocTest, ::testing::ValuesIn(kLaunchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartDocTest, AnAnswerThatComesLaterIsPassedOnThen) {
    RecordingLauncher launcher;
    launcher.answerLater = true;
    std::optional<PlayerStart> answer;
    StartDoc(AlarmState(), launcher, "", [&](const PlayerStart& s) { answer = s; });
    EXPECT_FALSE(answer);

    ASSERT_EQ(launcher.launches.size(), 1u);
    // By now StartDoc has returned and the temporary AlarmState is gone, so the stored callback
    // has to work without either. The captured answer is still in scope.
    launcher.launches[0].done(LaunchResult::Failed(Outcome::NotExecutable));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->launch.outcome, Outcome::NotExecutable);
}

// The system would cut a name at a NUL byte and find another file: a player
// whose file or folder holds one is not started, and a song holding one is
// left out, the player started without it.
TEST(StartDocTest, ANameHoldingANulByteNamesNoFile) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL: "rec\0order"s has nine characters, while a plain
    // literal converted to std::string would stop at "rec".
    const struct {
        const char* name;
        std::string playerFile, songPath, playerDir;
        bool started;
    } cases[] = {
        {"InThePlayerFile", "rec\0order"s, "/music/wake.mp3", "/opt/player/", false},
        {"InThePlayerFolder", "play", "/music/wake.mp3", "/opt/\0player/"s, false},
        {"InTheSong", "play", "/music/wa\0ke.mp3"s, "/opt/player/", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlarmState state;
        state.PlayerFile = c.playerFile;
        state.SongPath = c.songPath;
        state.PlayerDir = c.playerDir;
        RecordingLauncher launcher;
        std::vector<PlayerStart> answers;
        StartDoc(state, launcher, "", [&](const PlayerStart& s) { answers.push_back(s); });

        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].launch.Started(), c.started);
        // The two flags agree in these rows because the one player that starts is the one whose
        // song holds the NUL byte; the refused rows have an ordinary song.
        EXPECT_EQ(answers[0].songLeftOut, c.started);
        if (c.started) {
            ASSERT_EQ(launcher.launches.size(), 1u);
            EXPECT_EQ(launcher.launches[0].file, c.playerFile);
            // The song is dropped whole, not cut to "/music/wa", which could name another file.
            EXPECT_EQ(launcher.launches[0].parameters, "");
            EXPECT_EQ(launcher.launches[0].directory, c.playerDir);
        } else {
            // The refusal comes from StartDoc itself, before the launcher is asked.
            EXPECT_TRUE(launcher.launches.empty());
            EXPECT_EQ(LaunchFailureReason(answers[0].launch),
                      "the saved player name holds a NUL byte");
        }
    }
}

// Throws whatever the test gives it, a standard exception or not, after
// answering or before.
class ThrowingLauncher : public ProgramLauncher {
public:
    ThrowingLauncher(bool answerFirst, std::function<void()> thrower)
        : answerFirst_(answerFirst), thrower_(std::move(thrower)) {}
    void Open(const std::string&, const std::string&, const std::string&,
              LaunchDone done) const override {
        // Answering first puts the exception after a completed answer, where reporting it as a
        // failure would answer a second time.
        if (answerFirst_) done(LaunchResult());
        thrower_();
    }

private:
    bool answerFirst_;
    std::function<void()> thrower_;
};

TEST(StartDocFailureTest, ALauncherThatThrowsIsAnsweredOnceAndNothingEscapes) {
    // The thrown 5 is not a std::exception, so a handler for that type alone would let it through.
    // The third launcher has already answered when it throws.
    const ThrowingLauncher launchers[] = {
        ThrowingLauncher(false, [] { throw std::runtime_error("no shell"); }),
        ThrowingLauncher(false, [] { throw 5; }),
        ThrowingLauncher(true, [] { throw std::runtime_error("after the answer"); }),
    };
    for (const ThrowingLauncher& launcher : launchers) {
        std::vector<PlayerStart> answers;
        EXPECT_NO_THROW(StartDoc(AlarmState(), launcher, "",
                                 [&](const PlayerStart& s) { answers.push_back(s); }));
        // Exactly one catches both mistakes: 0 if the exception swallowed the answer, 2 if it
        // added another to the one already given.
        ASSERT_EQ(answers.size(), 1u);
    }
}

// Here the launcher behaves and the caller's own callback throws, so the exception starts on the
// other side of StartDoc.
TEST(StartDocFailureTest, AnAnswerThatThrowsDoesNotEscape) {
    RecordingLauncher launcher;
    EXPECT_NO_THROW(StartDoc(AlarmState(), launcher, "",
                             [](const PlayerStart&) { throw std::runtime_error("report"); }));
}

}  // namespace
}  // namespace brisvane
