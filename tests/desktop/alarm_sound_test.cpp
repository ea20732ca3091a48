// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/alarm_sound.h"

#include "support/application_suite.h"
#include "support/scoped_environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brisvane::desktop {
namespace {

using namespace std::chrono_literals;

// How long a test waits for the sound thread's answer before it fails, and
// the bound of the tests that want the server's own answer.
constexpr int kAnswerMilliseconds = 10000;
constexpr std::chrono::milliseconds kLongBound{kAnswerMilliseconds};

// The sound goes to a PulseAudio server at a path of the test's choosing and
// to no other kind of output, and the client starts no server of its own.
class AlarmSoundTest : public testing::ApplicationSuite<> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        const QString config = folder_.filePath(QStringLiteral("client.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("autospawn = no\n");
        file.close();
        environment_.Set("PULSE_CLIENTCONFIG", config.toStdString());
        environment_.Set("PULSE_SERVER", "unix:" + ServerPath().toStdString());
        environment_.Set("CANBERRA_DRIVER", "pulse");
        environment_.Set("CANBERRA_DEVICE", std::nullopt);
    }

    QString ServerPath() const { return folder_.filePath(QStringLiteral("native")); }

    std::unique_ptr<AlarmSound> MakeSound(std::chrono::milliseconds bound = kLongBound) {
        return std::make_unique<AlarmSound>(
            QStringLiteral("Brisvane"), QStringLiteral("org.example.Brisvane"),
            [this] {
                ++beeps;
                beepedOnMainThread =
                    QThread::currentThread() == QCoreApplication::instance()->thread();
            },
            bound);
    }

    int beeps = 0;
    bool beepedOnMainThread = false;

private:
    QTemporaryDir folder_;
    testing::ScopedEnvironment environment_;
};

// Each ring tries the server afresh and, finding none, beeps once, on the
// thread that rang; Play itself returns before any of that.
TEST_F(AlarmSoundTest, WithNoSoundServerEachRingSoundsThePlatformBeep) {
    const std::unique_ptr<AlarmSound> sound = MakeSound();
    QSignalSpy fellBack(sound.get(), &AlarmSound::fellBack);

    for (int ring = 1; ring <= 2; ++ring) {
        sound->Play();
        EXPECT_EQ(beeps, ring - 1);
        ASSERT_TRUE(fellBack.wait(kAnswerMilliseconds)) << "ring " << ring;
        EXPECT_EQ(beeps, ring);
        EXPECT_TRUE(beepedOnMainThread);
    }
    EXPECT_FALSE(fellBack.at(0).at(0).toString().isEmpty());
}

// A server that takes the connection and never answers.
class SilentServer {
public:
    explicit SilentServer(const QString& path) { listening = server_.listen(path); }
    bool AwaitClient() {
        return server_.hasPendingConnections() || server_.waitForNewConnection(kAnswerMilliseconds);
    }
    // Hangs up on every client.
    void Close() {
        while (QLocalSocket* client = server_.nextPendingConnection()) client->abort();
        server_.close();
    }

    bool listening = false;

private:
    QLocalServer server_;
};

// A server that hangs: the ring beeps at the bound while the server still
// says nothing, and the answer that comes after it beeps no second time.
TEST_F(AlarmSoundTest, AHungSoundServerGivesThePlatformBeepAtTheBound) {
    auto server = std::make_unique<SilentServer>(ServerPath());
    ASSERT_TRUE(server->listening);
    // No bound at all: the server's answer can never come first.
    const std::unique_ptr<AlarmSound> sound = MakeSound(0ms);
    QSignalSpy fellBack(sound.get(), &AlarmSound::fellBack);

    sound->Play();
    EXPECT_EQ(beeps, 0);
    ASSERT_TRUE(fellBack.wait(kAnswerMilliseconds));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(fellBack.at(0).at(0).toString(),
              QStringLiteral("the sound server did not start the sound within 0 ms"));
    ASSERT_TRUE(server->AwaitClient());

    // The hung call fails once the server hangs up; the next ring finds a
    // new silent server, so the first ring's late answer is on its way.
    server->Close();
    server.reset();
    server = std::make_unique<SilentServer>(ServerPath());
    ASSERT_TRUE(server->listening);
    sound->Play();
    ASSERT_TRUE(server->AwaitClient());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fellBack.size() >= 2; }, kAnswerMilliseconds));
    QCoreApplication::processEvents();
    ASSERT_EQ(fellBack.size(), 2);
    EXPECT_EQ(fellBack.at(1).at(0).toString().toStdString(),
              fellBack.at(0).at(0).toString().toStdString());
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(beepedOnMainThread);
    server->Close();
}

// A PulseAudio server of the test's own with a sink that plays into nothing.
class SoundServer {
public:
    explicit SoundServer(const QString& socket) : socket_(socket) {}
    ~SoundServer() { Stop(); }

    bool Start() {
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.setStandardOutputFile(QProcess::nullDevice());
        // As root, PulseAudio warns that it is meant for a user; it runs all the same.
        server_.start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
             QStringLiteral("--use-pid-file=no"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--log-level=error"), QStringLiteral("-L"),
             QStringLiteral("module-null-sink sink_name=test"), QStringLiteral("-L"),
             QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_});
        if (!server_.waitForStarted(kAnswerMilliseconds)) return false;
        return QTest::qWaitFor(
            [this] {
                QLocalSocket probe;
                probe.connectToServer(socket_);
                return probe.waitForConnected(100);
            },
            kAnswerMilliseconds);
    }

    void Stop() {
        server_.kill();
        server_.waitForFinished(kAnswerMilliseconds);
        QFile::remove(socket_);
    }

private:
    const QString socket_;
    QProcess server_;
};

// A server that goes away breaks the connection for good; the next ring
// connects afresh, so a server that comes back plays the sound again.
TEST_F(AlarmSoundTest, ARingAfterTheServerCameBackPlaysTheSound) {
    SoundServer server(ServerPath());
    ASSERT_TRUE(server.Start());
    const std::unique_ptr<AlarmSound> sound = MakeSound();
    QSignalSpy started(sound.get(), &AlarmSound::started);
    QSignalSpy fellBack(sound.get(), &AlarmSound::fellBack);

    sound->Play();
    ASSERT_TRUE(started.wait(kAnswerMilliseconds))
        << (fellBack.isEmpty() ? "" : fellBack.at(0).at(0).toString().toStdString());
    server.Stop();
    sound->Play();
    ASSERT_TRUE(fellBack.wait(kAnswerMilliseconds));
    ASSERT_TRUE(server.Start());
    sound->Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.size() + fellBack.size() == 3; },
                                kAnswerMilliseconds));

    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(beeps, 1);
}

// The end of the program does not wait for a server that hangs.
TEST_F(AlarmSoundTest, TheProgramEndsWhileTheSoundServerHangs) {
    SilentServer server(ServerPath());
    ASSERT_TRUE(server.listening);
    std::unique_ptr<AlarmSound> sound = MakeSound();
    sound->Play();
    ASSERT_TRUE(server.AwaitClient());

    sound.reset();
    EXPECT_EQ(beeps, 0);
    server.Close();
}

}  // namespace
}  // namespace brisvane::desktop
