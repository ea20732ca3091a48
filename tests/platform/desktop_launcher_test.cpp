// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/desktop_launcher.h"

#include "support/application_suite.h"
#include "support/scoped_environment.h"
#include "support/scratch_folder.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace brisvane::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using Outcome = LaunchResult::Outcome;
constexpr auto kPatience = 10s;

// Waits a bounded time for a file that a started program writes.
bool WaitForFile(const fs::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    return fs::exists(file);
}

// Opens and waits, from the event loop, for the launcher's answer.
Outcome OpenAndWait(const std::string& file, const std::string& parameters,
                    const std::string& directory) {
    std::optional<LaunchResult> answer;
    DesktopLauncher().Open(file, parameters, directory,
                           [&answer](const LaunchResult& result) { answer = result; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000)) {
        ADD_FAILURE() << "no answer for " << file;
        return Outcome::Other;
    }
    return answer->outcome;
}

// What one run of the recorder saw.
struct PlayerRun {
    std::string program;  // its $0, the path it was started by
    std::vector<std::string> arguments;
    std::string workingDirectory;
    std::string session;                   // its session's id
    std::vector<std::string> descriptors;  // what its open descriptors name
};

// Starts real processes: a recorder script stands in for the player. Each
// run leaves one record file, written whole under a temporary name first.
class DesktopLauncherTest : public testing::ApplicationSuite<> {
protected:
    void SetUp() override {
        root_ = fs::canonical(folder_.Path());
        playerDir_ = root_ / "player dir";
        binDir_ = root_ / "bin";
        records_ = root_ / "records";
        for (const fs::path& dir : {playerDir_, binDir_, records_}) fs::create_directory(dir);
        environment_.Set("PATH", "/usr/bin:/bin");
    }

    void WriteRecorder(const fs::path& file) const {
        std::ofstream(file) << "#!/bin/sh\n"
                            << "record='" << records_.string() << "/run-'$$\n"
                            << "{ printf '%s\\n' \"$0\" \"$#\"\n"
                            << "  for arg in \"$@\"; do printf '%s\\n' \"$arg\"; done\n"
                            << "  pwd -P\n"
                            << "  cut -d' ' -f6 /proc/$$/stat\n"
                            << "  for fd in /proc/$$/fd/*; do readlink \"$fd\"; done\n"
                            << "} > \"$record.part\"\n"
                            << "mv \"$record.part\" \"$record\"\n"
                            << "if [ -p '" << Hold().string() << "' ]; then\n"
                            << "  read line < '" << Hold().string() << "'\n"
                            << "fi\n"
                            << ": > '" << (root_ / "finished").string() << "'\n";
        fs::permissions(file,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    }

    // Waits until `count` runs have left their records and reads them.
    std::vector<PlayerRun> WaitForRuns(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (RecordFiles().size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        std::vector<PlayerRun> runs;
        for (const fs::path& file : RecordFiles()) runs.push_back(ReadRecord(file));
        return runs;
    }

    void ForgetRuns() const {
        for (const fs::path& file : RecordFiles()) fs::remove(file);
    }

    fs::path Hold() const { return root_ / "hold"; }

    testing::ScratchFolder folder_;
    testing::ScopedEnvironment environment_;
    fs::path root_, playerDir_, binDir_, records_;

private:
    std::vector<fs::path> RecordFiles() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(records_)) {
            if (entry.path().extension() != ".part") files.push_back(entry.path());
        }
        return files;
    }

    static PlayerRun ReadRecord(const fs::path& file) {
        std::ifstream in(file);
        PlayerRun run;
        std::string count;
        std::getline(in, run.program);
        std::getline(in, count);
        for (int i = 0; i < std::stoi(count); ++i) {
            std::getline(in, run.arguments.emplace_back());
        }
        std::getline(in, run.workingDirectory);
        std::getline(in, run.session);
        for (std::string line; std::getline(in, line);) run.descriptors.push_back(line);
        return run;
    }
};

TEST_F(DesktopLauncherTest, StartsThePlayerInItsDirectoryWithTheSongAsOneArgument) {
    WriteRecorder(playerDir_ / "player");
    WriteRecorder(binDir_ / "player");  // the directory's copy wins over PATH
    environment_.Set("PATH", binDir_.string() + ":/usr/bin:/bin");

    const std::string songs[] = {
        "/home/sleeper/My Music/wake up song.mp3",
        "$(touch pwned); touch pwned2 `touch pwned3` | touch pwned4 & touch pwned5 > pwned6 *",
        "'single' \"double\" \\back\\slash\\",
        "-flag-looking song.mp3",
        "Müsik/ça va.mp3",
    };
    for (const std::string& song : songs) {
        ForgetRuns();
        EXPECT_EQ(OpenAndWait("player", song, playerDir_.string() + "/"), Outcome::Started);
        const std::vector<PlayerRun> runs = WaitForRuns(1);
        ASSERT_EQ(runs.size(), 1u) << song;
        EXPECT_EQ(runs[0].program, (playerDir_ / "player").string());
        EXPECT_EQ(runs[0].arguments, std::vector<std::string>{song});
        EXPECT_EQ(runs[0].workingDirectory, playerDir_.string());
    }
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        EXPECT_EQ(entry.path().filename().string().find("pwned"), std::string::npos)
            << entry.path();
    }
}

TEST_F(DesktopLauncherTest, FindsABareNameOnPathWhenTheDirectoryLacksIt) {
    WriteRecorder(binDir_ / "player");
    environment_.Set("PATH", "/nonexistent:" + binDir_.string() + ":/usr/bin:/bin");

    EXPECT_EQ(OpenAndWait("player", "song.mp3", playerDir_.string()), Outcome::Started);
    const std::vector<PlayerRun> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, (binDir_ / "player").string());
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{"song.mp3"});
    EXPECT_EQ(runs[0].workingDirectory, playerDir_.string());
}

TEST_F(DesktopLauncherTest, AnEmptySongPassesNoArgument) {
    WriteRecorder(playerDir_ / "player");
    EXPECT_EQ(OpenAndWait("player", "", playerDir_.string()), Outcome::Started);
    const std::vector<PlayerRun> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{});
    EXPECT_EQ(runs[0].workingDirectory, playerDir_.string());
}

// The texts go to the system as the bytes they are: a Latin-1 name in a
// UTF-8 system, which no text conversion would keep, arrives unchanged.
TEST_F(DesktopLauncherTest, PassesTheFolderAndTheSongByteForByte) {
    const fs::path folder = root_ / "caf\xE9 player";
    fs::create_directory(folder);
    WriteRecorder(folder / "pl\xE4yer");
    const std::string song = "/music/caf\xE9 \xFF\x80.mp3";

    EXPECT_EQ(OpenAndWait("pl\xE4yer", song, folder.string() + "/"), Outcome::Started);
    const std::vector<PlayerRun> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, (folder / "pl\xE4yer").string());
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{song});
    EXPECT_EQ(runs[0].workingDirectory, folder.string());
}

TEST_F(DesktopLauncherTest, APlayerThatCannotBeStartedStartsNothingAndSaysWhy) {
    WriteRecorder(binDir_ / "player");
    WriteRecorder(binDir_ / "sentinel");
    std::ofstream(playerDir_ / "notes.txt") << "echo started\n";  // a file, but not a program
    std::ofstream(playerDir_ / "garbage") << "\177ELF but not really\n";
    fs::permissions(playerDir_ / "garbage", fs::perms::owner_all);
    std::ofstream(playerDir_ / "orphan") << "#!/nonexistent/interpreter\n";
    fs::permissions(playerDir_ / "orphan", fs::perms::owner_all);
    std::ofstream(root_ / "plain file") << "not a folder\n";
    environment_.Set("PATH", binDir_.string() + ":/usr/bin:/bin");

    struct Failing {
        const char* name;
        std::string file, directory;
        Outcome result;
    };
    const Failing cases[] = {
        {"NotThere", "no-such-player", playerDir_.string(), Outcome::NoSuchProgram},
        {"EmptyFile", "", playerDir_.string(), Outcome::NoSuchProgram},
        {"AllEmpty", "", "", Outcome::NoSuchProgram},
        {"NotExecutable", "notes.txt", playerDir_.string(), Outcome::NotExecutable},
        {"NoProgramInside", "garbage", playerDir_.string(), Outcome::Other},
        {"InterpreterMissing", "orphan", playerDir_.string(), Outcome::Other},
        {"DirectoryMissing", "player", (root_ / "gone").string(), Outcome::NoSuchFolder},
        {"DirectoryIsAFile", "player", (root_ / "plain file").string(), Outcome::NoSuchFolder},
        // The missing folder is what is wrong, not the program that is found
        // nowhere else.
        {"DirectoryMissingAndNotOnPath", "no-such-player", (root_ / "gone").string(),
         Outcome::NoSuchFolder},
    };
    for (const Failing& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetRuns();
        EXPECT_EQ(OpenAndWait(c.file, "song.mp3", c.directory), c.result);
        // Whatever the failed launch had started would have written its record
        // before the one started after it.
        EXPECT_EQ(OpenAndWait("sentinel", "after", playerDir_.string()), Outcome::Started);
        const std::vector<PlayerRun> runs = WaitForRuns(1);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].arguments, std::vector<std::string>{"after"});
    }
}

// The launch returns once the program's process has tried to run it, never
// waiting for the program, so a ring is not held up: what the system said
// comes later, from the event loop, as the other answers do.
TEST_F(DesktopLauncherTest, TheSystemsAnswerComesAfterOpenHasReturned) {
    WriteRecorder(playerDir_ / "player");
    std::ofstream(playerDir_ / "garbage") << "\177ELF but not really\n";
    fs::permissions(playerDir_ / "garbage", fs::perms::owner_all);
    for (const char* file : {"player", "garbage"}) {
        SCOPED_TRACE(file);
        std::optional<LaunchResult> answer;
        DesktopLauncher().Open(file, "", playerDir_.string(),
                               [&answer](const LaunchResult& result) { answer = result; });
        EXPECT_FALSE(answer);
        EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000));
    }
}

// Descriptors this program has without close-on-exec, as a library may
// leave them, do not reach the player: neither the lowest a leak can have, 3,
// nor one far above. Those below the test's own belong to others (Qt's event
// loop holds 3 here): they are made inheritable for the launch, so that a
// start that left 3 open shows it.
TEST_F(DesktopLauncherTest, NoDescriptorOfThisProgramsReachesThePlayer) {
    WriteRecorder(playerDir_ / "player");
    const fs::path leaked = root_ / "leaked";
    const int low = ::open(leaked.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(low, 3);
    const int high = ::fcntl(low, F_DUPFD, 200);
    ASSERT_GE(high, 200);
    std::vector<std::pair<int, int>> flagsBefore;
    std::vector<std::string> ours;
    for (int fd = 3; fd <= low; ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags < 0) continue;
        flagsBefore.emplace_back(fd, flags);
        ASSERT_EQ(::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC), 0);
        ours.push_back(fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string());
    }
    ASSERT_EQ(flagsBefore.front().first, 3);

    const Outcome outcome = OpenAndWait("player", "song.mp3", playerDir_.string());
    for (const auto& [fd, flags] : flagsBefore) ::fcntl(fd, F_SETFD, flags);
    ::close(low);
    ::close(high);
    EXPECT_EQ(outcome, Outcome::Started);
    const std::vector<PlayerRun> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].descriptors.empty());
    for (const std::string& target : runs[0].descriptors) {
        for (const std::string& our : ours) EXPECT_NE(target, our);
    }
}

// The player is detached from this program's terminal: a Ctrl-C or a hang-up
// there, which goes to this program's session, does not reach the player.
TEST_F(DesktopLauncherTest, ThePlayerRunsInASessionOfItsOwn) {
    WriteRecorder(playerDir_ / "player");
    EXPECT_EQ(OpenAndWait("player", "", playerDir_.string()), Outcome::Started);
    const std::vector<PlayerRun> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0].session, std::to_string(::getsid(0)));
    EXPECT_NE(runs[0].session, "");
}

// A signal this program blocks or ignores is the player's as for any program
// started afresh: a player that writes to a closed pipe ends, and a player
// told to stop hears it.
TEST_F(DesktopLauncherTest, ThePlayerStartsWithNoSignalBlockedOrIgnored) {
    sigset_t blocked;
    sigset_t before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction pipeBefore {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &pipeBefore), 0);

    const fs::path recorder = BRISVANE_SIGNAL_RECORDER;
    const fs::path record = root_ / "signals";
    const Outcome outcome =
        OpenAndWait(recorder.filename().string(), record.string(), recorder.parent_path().string());
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(SIGPIPE, &pipeBefore, nullptr);
    EXPECT_EQ(outcome, Outcome::Started);
    ASSERT_TRUE(WaitForFile(record));
    std::ifstream in(record);
    const std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

// Opens the hold for writing once the held player has opened it for reading,
// which lets the player go on and end.
bool ReleaseHold(const fs::path& hold) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::open(hold.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            const bool written = ::write(fd, "\n", 1) == 1;
            ::close(fd);
            return written;
        }
        if (errno != ENXIO) return false;  // ENXIO: no reader yet
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Whether this program has a child, running or ended and not yet reaped.
bool HasChildren() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

TEST_F(DesktopLauncherTest, AnswersWhileThePlayerRunsAndLeavesNoChildBehind) {
    WriteRecorder(playerDir_ / "player");
    ASSERT_EQ(::mkfifo(Hold().c_str(), 0600), 0);

    // The player cannot end before the test releases it, so a launcher that
    // waited for it would never answer.
    EXPECT_EQ(OpenAndWait("player", "song.mp3", playerDir_.string()), Outcome::Started);
    const std::vector<PlayerRun> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_TRUE(ReleaseHold(Hold()));

    // Once the player has ended, the event loop reaps it: nothing of it is
    // left as our child, not even a zombie (looked for without reaping it).
    ASSERT_TRUE(WaitForFile(root_ / "finished"));
    EXPECT_TRUE(QTest::qWaitFor([] { return !HasChildren(); }, 10000));
}

// Where no pidfd can be had (an old kernel, or no descriptor left), the
// program's end is still noticed, and it leaves no zombie.
TEST_F(DesktopLauncherTest, WithoutAPidfdThePlayerIsReapedAllTheSame) {
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    struct rlimit none = before;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    std::optional<LaunchResult> answer;
    DesktopLauncher().Open("true", "", "",
                           [&answer](const LaunchResult& result) { answer = result; });
    ::setrlimit(RLIMIT_NOFILE, &before);

    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000));
    EXPECT_EQ(answer->outcome, Outcome::Started);
    EXPECT_TRUE(QTest::qWaitFor([] { return !HasChildren(); }, 10000));
}

}  // namespace
}  // namespace brisvane::platform
