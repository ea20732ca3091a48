// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/single_instance.h"

#include "support/application_suite.h"
#include "support/scoped_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace brisvane::desktop {
namespace {

constexpr int kWaitMilliseconds = 10000;
const QString kApplicationId = QStringLiteral("org.example.Brisvane");

// Each test has a runtime folder of its own, so the socket is the test's.
class SingleInstanceTest : public testing::ApplicationSuite<> {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        environment_.Set("XDG_RUNTIME_DIR", runtime_.path().toStdString());
#ifdef _WIN32
        // Pipe names are the machine's: each test takes one of its own.
        socketName_ = SingleInstance::UserSocketName(kApplicationId) + QStringLiteral("-") +
                      QFileInfo(runtime_.path()).fileName();
#else
        socketName_ = SingleInstance::UserSocketName(kApplicationId);
#endif
    }

    std::unique_ptr<SingleInstance> Start(SingleInstance::Start expected) {
        auto instance = std::make_unique<SingleInstance>(socketName_);
        QString problem;
        EXPECT_EQ(instance->Claim(&problem), expected) << problem.toStdString();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        return instance;
    }

    QTemporaryDir runtime_;
    QString socketName_;

private:
    testing::ScopedEnvironment environment_;
};

// Each later start asks the first to come to the front; once the first has
// ended, the next start is the first again.
TEST_F(SingleInstanceTest, LaterStartsAskTheFirstToComeToTheFront) {
    auto first = Start(SingleInstance::Start::First);
    QSignalSpy raised(first.get(), &SingleInstance::raiseRequested);

    Start(SingleInstance::Start::AlreadyRunning);
    ASSERT_TRUE(raised.wait(kWaitMilliseconds));
    Start(SingleInstance::Start::AlreadyRunning);
    ASSERT_TRUE(raised.size() == 2 || raised.wait(kWaitMilliseconds));
    EXPECT_EQ(raised.size(), 2);

    first.reset();
    auto next = Start(SingleInstance::Start::First);
    QSignalSpy nextRaised(next.get(), &SingleInstance::raiseRequested);
    Start(SingleInstance::Start::AlreadyRunning);
    EXPECT_TRUE(nextRaised.wait(kWaitMilliseconds));
}

// Starts at the same moment take turns: one of them is the first. Each
// start keeps its socket until all have decided. Without the turns, most
// rounds find two firsts.
TEST_F(SingleInstanceTest, StartsAtOnceFindOneFirst) {
    constexpr int kRounds = 5;
    constexpr int kStarts = 3;
    for (int round = 1; round <= kRounds; ++round) {
        QSemaphore decided;
        QSemaphore end;
        std::atomic<int> firsts{0};
        std::atomic<int> problems{0};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int start = 0; start < kStarts; ++start) {
            threads.emplace_back(QThread::create([&] {
                SingleInstance instance(socketName_);
                QString problem;
                if (instance.Claim(&problem) == SingleInstance::Start::First) ++firsts;
                if (!problem.isEmpty()) ++problems;
                decided.release();
                end.acquire();
            }));
        }
        for (auto& thread : threads) thread->start();
        const bool allDecided = decided.tryAcquire(kStarts, kWaitMilliseconds);
        end.release(kStarts);
        for (auto& thread : threads) ASSERT_TRUE(thread->wait(kWaitMilliseconds));

        ASSERT_TRUE(allDecided) << "round " << round;
        EXPECT_EQ(firsts, 1) << "round " << round;
        EXPECT_EQ(problems, 0) << "round " << round;
    }
}

#ifndef _WIN32
// A program killed with SIGKILL leaves its socket behind; nobody answers on
// it, and the next start takes its place.
TEST_F(SingleInstanceTest, ASocketLeftByAKilledProgramDoesNotStopTheNextStart) {
    QProcess killed;
    killed.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import os, signal, socket, sys\n"
                                 "s = socket.socket(socket.AF_UNIX)\n"
                                 "s.bind(sys.argv[1])\n"
                                 "s.listen()\n"
                                 "os.kill(os.getpid(), signal.SIGKILL)\n"),
                  socketName_});
    ASSERT_TRUE(killed.waitForFinished(kWaitMilliseconds));
    ASSERT_EQ(killed.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(QFileInfo::exists(socketName_));

    auto first = Start(SingleInstance::Start::First);
    QSignalSpy raised(first.get(), &SingleInstance::raiseRequested);
    Start(SingleInstance::Start::AlreadyRunning);
    EXPECT_TRUE(raised.wait(kWaitMilliseconds));
}

// The socket lies in the user's runtime folder, or in the temporary folder
// with the user's id in its name.
TEST_F(SingleInstanceTest, TheSocketIsTheUsers) {
    EXPECT_EQ(socketName_, runtime_.filePath(QStringLiteral("org.example.Brisvane.instance")));

    const QString shared =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("org.example.Brisvane-%1.instance").arg(::getuid()));
    for (const char* runtime : {static_cast<const char*>(nullptr), "", "/nonexistent/runtime"}) {
        testing::ScopedEnvironment environment;
        environment.Set("XDG_RUNTIME_DIR",
                        runtime != nullptr ? std::optional<std::string>(runtime) : std::nullopt);
        EXPECT_EQ(SingleInstance::UserSocketName(kApplicationId), shared)
            << (runtime != nullptr ? runtime : "(unset)");
    }
}
#else
TEST_F(SingleInstanceTest, ThePipeIsTheUsers) {
    const QString name = SingleInstance::UserSocketName(kApplicationId);
    EXPECT_TRUE(name.startsWith(QStringLiteral("org.example.Brisvane-"))) << name.toStdString();
    EXPECT_GT(name.size(), QStringLiteral("org.example.Brisvane-").size());
}
#endif

}  // namespace
}  // namespace brisvane::desktop
