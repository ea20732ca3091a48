// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/alarm_sound.h"

#include "support/application_suite.h"
#include "support/scoped_environment.h"

#include <QCoreApplication>
#include <QDir>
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
#include <utility>
#include <vector>

namespace brisvane::desktop {
namespace {

using namespace std::chrono_literals;

// How long a test waits for the sound thread's answer before it fails, and
// the bound of the tests that want the server's own answer.
constexpr int kAnswerMilliseconds = 10000;
constexpr std::chrono::milliseconds kLongBound{kAnswerMilliseconds};

// Writes a sound theme of the test's own, whose "alarm-clock-elapsed" is
// `seconds` of quiet, into the data folder `share`.
bool WriteTheme(const QString& share, double seconds) {
    const QString theme = share + QStringLiteral("/sounds/freedesktop");
    if (!QDir().mkpath(theme + QStringLiteral("/stereo"))) return false;
    QFile index(theme + QStringLiteral("/index.theme"));
    if (!index.open(QIODevice::WriteOnly)) return false;
    index.write("[Sound Theme]\nName=Test\nDirectories=stereo\n\n[stereo]\nOutputProfile=stereo\n");
    index.close();
    // A WAV file: 16-bit mono samples at 8 kHz after a 44-byte header.
    constexpr quint32 kRate = 8000;
    const auto samples = static_cast<quint32>(seconds * kRate);
    QByteArray wav;
    const auto put32 = [&wav](quint32 v) {
        for (int i = 0; i < 4; ++i) wav.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto put16 = [&wav](quint16 v) {
        wav.append(static_cast<char>(v & 0xff));
        wav.append(static_cast<char>(v >> 8));
    };
    wav.append("RIFF");
    put32(36 + samples * 2);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(samples * 2);
    wav.append(QByteArray(static_cast<int>(samples * 2), '\0'));
    QFile sound(theme + QStringLiteral("/stereo/alarm-clock-elapsed.wav"));
    return sound.open(QIODevice::WriteOnly) && sound.write(wav) == wav.size();
}

// The sound goes to a PulseAudio server at a path of the test's choosing and
// to no other kind of output, and the client starts no server of its own.
// The theme is the test's own, a short sound unless a test writes another.
class AlarmSoundTest : public testing::ApplicationSuite<> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(WriteTheme(Share(), 0.1));
        environment_.Set("XDG_DATA_DIRS", Share().toStdString());
        environment_.Set("XDG_DATA_HOME", folder_.filePath(QStringLiteral("home")).toStdString());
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
    QString Share() const { return folder_.filePath(QStringLiteral("share")); }

    // A sound whose repetition reads the test's clock; the beeps between the
    // repetitions follow each other at once.
    std::unique_ptr<AlarmSound> MakeSound(std::chrono::milliseconds bound = kLongBound) {
        AlarmSoundTiming timing;
        timing.startBound = bound;
        timing.beepInterval = 0ms;
        timing.now = [this] { return now; };
        return std::make_unique<AlarmSound>(
            QStringLiteral("Brisvane"), QStringLiteral("org.example.Brisvane"),
            [this] {
                ++beeps;
                beepedOnMainThread =
                    QThread::currentThread() == QCoreApplication::instance()->thread();
            },
            timing);
    }

    int beeps = 0;
    bool beepedOnMainThread = false;
    std::chrono::steady_clock::time_point now{};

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

// The end of the program ("Exit": the sound stopped, then ended) does not
// wait for a server that hangs: it is over well before the sound thread's
// call could return.
TEST_F(AlarmSoundTest, TheProgramEndsWhileTheSoundServerHangs) {
    SilentServer server(ServerPath());
    ASSERT_TRUE(server.listening);
    std::unique_ptr<AlarmSound> sound = MakeSound();
    sound->Play();
    sound->RepeatUntilStopped();
    ASSERT_TRUE(server.AwaitClient());

    const auto start = std::chrono::steady_clock::now();
    sound->Stop();
    sound.reset();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_LT(took.count(), 2000) << "the end took " << took.count() << " ms";
    EXPECT_EQ(beeps, 0);
    server.Close();
}

// The sound server's streams, one line each.
QStringList SinkInputs() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(kAnswerMilliseconds)) return {QStringLiteral("no answer")};
    return QString::fromUtf8(pactl.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// A repeating ring starts its sound again each time it has ended, never
// over itself, until it is stopped.
TEST_F(AlarmSoundTest, ARepeatingRingStartsItsSoundAgainEachTimeItEnds) {
    SoundServer server(ServerPath());
    ASSERT_TRUE(server.Start());
    const std::unique_ptr<AlarmSound> sound = MakeSound();
    QSignalSpy started(sound.get(), &AlarmSound::started);
    QSignalSpy finished(sound.get(), &AlarmSound::finished);
    QSignalSpy fellBack(sound.get(), &AlarmSound::fellBack);
    // What had started and ended at each start.
    std::vector<std::pair<int, int>> atEachStart;
    QObject::connect(sound.get(), &AlarmSound::started, sound.get(),
                     [&] { atEachStart.emplace_back(started.size(), finished.size()); });

    sound->Play();
    ASSERT_TRUE(started.wait(kAnswerMilliseconds));
    sound->RepeatUntilStopped();
    // Each end comes once the null sink has played out what it holds, 2 s;
    // on a machine busy with other tests the sound server takes longer, so
    // the two plays more are waited for as three answers would be.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.size() >= 3 || !fellBack.isEmpty(); },
                                3 * kAnswerMilliseconds));
    ASSERT_TRUE(fellBack.isEmpty()) << fellBack.at(0).at(0).toString().toStdString();
    sound->Stop();
    for (std::size_t i = 0; i < atEachStart.size(); ++i) {
        // The spy on `started` has counted this start already.
        EXPECT_EQ(atEachStart[i].second, static_cast<int>(i)) << "start " << i + 1;
    }
    EXPECT_EQ(beeps, 0);
}

// Stop ends the sound that plays at once, long before its end, and what it
// stopped is no end that repeats.
TEST_F(AlarmSoundTest, StopEndsTheSoundThatPlays) {
    ASSERT_TRUE(WriteTheme(Share(), 30));
    SoundServer server(ServerPath());
    ASSERT_TRUE(server.Start());
    const std::unique_ptr<AlarmSound> sound = MakeSound();
    QSignalSpy started(sound.get(), &AlarmSound::started);
    QSignalSpy finished(sound.get(), &AlarmSound::finished);

    sound->Play();
    sound->RepeatUntilStopped();
    ASSERT_TRUE(started.wait(kAnswerMilliseconds));
    ASSERT_EQ(SinkInputs().size(), 1);
    sound->Stop();
    EXPECT_TRUE(QTest::qWaitFor([] { return SinkInputs().isEmpty(); }, kAnswerMilliseconds));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 0);
    EXPECT_EQ(started.size(), 1);

    // A ring repeated with nothing playing starts at once.
    sound->RepeatUntilStopped();
    EXPECT_TRUE(started.wait(kAnswerMilliseconds));
    sound->Stop();
}

// Runs the event loop for a while without waiting: a timer of no interval
// that is still running fires in each round.
void RunEventRounds() {
    for (int round = 0; round < 50; ++round) QCoreApplication::processEvents();
}

// Without the sound, a repeating ring beeps on, until its bound is over or
// it is stopped; repeated with nothing sounding, it starts at once.
TEST_F(AlarmSoundTest, WithoutTheSoundARepeatingRingBeepsUntilItsBoundOrStop) {
    const std::unique_ptr<AlarmSound> sound = MakeSound();
    QSignalSpy fellBack(sound.get(), &AlarmSound::fellBack);

    sound->RepeatUntilStopped(1min);
    ASSERT_TRUE(fellBack.wait(kAnswerMilliseconds));
    ASSERT_TRUE(QTest::qWaitFor([&] { return beeps >= 4; }, kAnswerMilliseconds));
    now += 59s;
    ASSERT_TRUE(
        QTest::qWaitFor([&, more = beeps + 3] { return beeps >= more; }, kAnswerMilliseconds));
    now += 1s;
    RunEventRounds();
    const int atTheBound = beeps;
    RunEventRounds();
    EXPECT_EQ(beeps, atTheBound);
    EXPECT_EQ(fellBack.size(), 1);

    sound->RepeatUntilStopped(1min);
    ASSERT_TRUE(fellBack.wait(kAnswerMilliseconds));
    ASSERT_TRUE(
        QTest::qWaitFor([&, more = beeps + 3] { return beeps >= more; }, kAnswerMilliseconds));
    sound->Stop();
    const int atTheStop = beeps;
    RunEventRounds();
    EXPECT_EQ(beeps, atTheStop);
    EXPECT_TRUE(beepedOnMainThread);
}

}  // namespace
}  // namespace brisvane::desktop
