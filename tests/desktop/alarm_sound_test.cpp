#include "desktop/alarm_sound.h"

#include "support/scoped_environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace brisvane::desktop {
namespace {

int argc = 1;
char programName[] = "alarm_sound_test";
char* argv[] = {programName, nullptr};

// How long a test waits for the sound thread's answer before it fails.
constexpr int kAnswerMilliseconds = 10000;

// The sound goes to a PulseAudio server at a path of the test's choosing and
// to no other kind of output, and the client starts no server of its own.
class AlarmSoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            application_ = std::make_unique<QCoreApplication>(argc, argv);
        }
    }
    static void TearDownTestSuite() { application_.reset(); }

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

    std::unique_ptr<AlarmSound> MakeSound() {
        return std::make_unique<AlarmSound>(
            QStringLiteral("Brisvane"), QStringLiteral("org.example.Brisvane"), [this] {
                ++beeps;
                beepedOnMainThread =
                    QThread::currentThread() == QCoreApplication::instance()->thread();
            });
    }

    int beeps = 0;
    bool beepedOnMainThread = false;

private:
    static inline std::unique_ptr<QCoreApplication> application_;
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

// The tick goes on while the server says nothing; once it hangs up, the ring
// beeps instead.
TEST_F(AlarmSoundTest, ASoundServerThatHangsHoldsUpNothing) {
    SilentServer server(ServerPath());
    ASSERT_TRUE(server.listening);
    const std::unique_ptr<AlarmSound> sound = MakeSound();
    QSignalSpy fellBack(sound.get(), &AlarmSound::fellBack);

    sound->Play();
    ASSERT_TRUE(server.AwaitClient());
    EXPECT_EQ(beeps, 0);
    server.Close();
    ASSERT_TRUE(fellBack.wait(kAnswerMilliseconds));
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
