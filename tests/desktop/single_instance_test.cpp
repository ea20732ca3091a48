// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/single_instance.h"

#include "support/application_suite.h"
#include "support/scoped_environment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <QLocalSocket>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#else
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace brisvane::desktop {
namespace {

constexpr int kWaitMilliseconds = 20000;
const QString kApplicationId = QStringLiteral("org.example.Brisvane");

// Where the name is: a socket in the user's runtime folder or an abstract
// name on Linux, a named pipe on Windows.
enum class Kind { RuntimeFolder, AbstractName, Pipe };

std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
    switch (info.param) {
        case Kind::RuntimeFolder:
            return "RuntimeFolder";
        case Kind::AbstractName:
            return "AbstractName";
        case Kind::Pipe:
            return "Pipe";
    }
    return "";
}

// Writes a request as a client does and closes its end; when the request
// is a whole line, waits until the program has taken it (and closed its
// end). On a thread of its own, since the program answers on this one.
void Ask(const QString& name, const QByteArray& request) {
    std::unique_ptr<QThread> client(QThread::create([name, request] {
#ifdef _WIN32
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(kWaitMilliseconds)) return;
        socket.write(request);
        socket.waitForBytesWritten(kWaitMilliseconds);
        if (request.endsWith('\n')) socket.waitForDisconnected(kWaitMilliseconds);
        socket.disconnectFromServer();
#else
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const bool abstract = name.startsWith(QLatin1Char('@'));
        const QByteArray path = abstract ? name.mid(1).toUtf8() : QFile::encodeName(name);
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.constData(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            (void)!::write(fd, request.constData(), request.size());
            ::shutdown(fd, SHUT_WR);
            char byte = 0;
            (void)!::read(fd, &byte, 1);
        }
        ::close(fd);
#endif
    }));
    client->start();
    const QDeadlineTimer deadline(kWaitMilliseconds);
    while (!client->isFinished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    client->wait();
}

// Each test has a runtime folder of its own, so the socket is the test's.
class SingleInstanceTest : public testing::ApplicationSuite<>,
                           public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        environment_.Set("XDG_RUNTIME_DIR", runtime_.path().toStdString());
        const QString own = QFileInfo(runtime_.path()).fileName();
        switch (GetParam()) {
            case Kind::RuntimeFolder:
                socketName_ = SingleInstance::UserSocketName(kApplicationId);
                break;
            case Kind::AbstractName:
                // Abstract names are the machine's: each test takes one of its own.
                socketName_ = QStringLiteral("@%1-test-%2").arg(kApplicationId, own);
                break;
            case Kind::Pipe:
                // So are pipe names.
                socketName_ =
                    SingleInstance::UserSocketName(kApplicationId) + QStringLiteral("-") + own;
                break;
        }
    }

    std::unique_ptr<SingleInstance> Start(SingleInstance::Start expected) {
        auto instance = std::make_unique<SingleInstance>(socketName_);
        QString problem;
        EXPECT_EQ(instance->Claim(&problem), expected) << problem.toStdString();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        if (expected == SingleInstance::Start::First) {
            instance->Listen(&problem);
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        }
        return instance;
    }

    QTemporaryDir runtime_;
    QString socketName_;

private:
    testing::ScopedEnvironment environment_;
};

// Each later start asks the first to come to the front; once the first has
// ended, the next start is the first again.
TEST_P(SingleInstanceTest, LaterStartsAskTheFirstToComeToTheFront) {
    auto first = Start(SingleInstance::Start::First);
    QSignalSpy raised(first.get(), &SingleInstance::raiseRequested);
    QSignalSpy quit(first.get(), &SingleInstance::quitRequested);

    Start(SingleInstance::Start::AlreadyRunning);
    ASSERT_TRUE(raised.wait(kWaitMilliseconds));
    Start(SingleInstance::Start::AlreadyRunning);
    ASSERT_TRUE(raised.size() == 2 || raised.wait(kWaitMilliseconds));
    EXPECT_EQ(raised.size(), 2);
    EXPECT_EQ(quit.size(), 0);

    first.reset();
    auto next = Start(SingleInstance::Start::First);
    QSignalSpy nextRaised(next.get(), &SingleInstance::raiseRequested);
    Start(SingleInstance::Start::AlreadyRunning);
    EXPECT_TRUE(nextRaised.wait(kWaitMilliseconds));
}

// What a client writes: "quit" ends the program, "raise" or nothing brings
// it to the front; another line, or one too long, does nothing.
TEST_P(SingleInstanceTest, AClientsRequestIsTaken) {
    struct Case {
        QByteArray request;
        int quits;
        int raises;
    };
    const Case cases[] = {
        {"quit\n", 1, 0},     {"raise\n", 0, 1},       {"", 0, 1},
        {"quit", 1, 0},       {"quit\nraise\n", 1, 0}, {"hello\n", 0, 0},
        {"quitting\n", 0, 0}, {"Quit\n", 0, 0},        {QByteArray(100, 'q'), 0, 0},
    };
    auto first = Start(SingleInstance::Start::First);
    for (const Case& c : cases) {
        QSignalSpy raised(first.get(), &SingleInstance::raiseRequested);
        QSignalSpy quit(first.get(), &SingleInstance::quitRequested);
        Ask(socketName_, c.request);
        QSignalSpy& expected = c.quits > 0 ? quit : raised;
        if (c.quits + c.raises > 0 && expected.isEmpty()) expected.wait(kWaitMilliseconds);
        EXPECT_EQ(quit.size(), c.quits) << c.request.toStdString();
        EXPECT_EQ(raised.size(), c.raises) << c.request.toStdString();
    }
}

// Starts at the same moment take turns: one of them is the first. Each
// start keeps its socket until all have decided. In the runtime folder each
// round begins with a socket that a killed program left, which every start
// finds unanswered; without the turns, most rounds find two firsts.
TEST_P(SingleInstanceTest, StartsAtOnceFindOneFirst) {
    constexpr int kRounds = 5;
    constexpr int kStarts = 3;
    for (int round = 1; round <= kRounds; ++round) {
#ifndef _WIN32
        if (GetParam() == Kind::RuntimeFolder) {
            // Bound and closed without listening, as a killed program's.
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(socketName_);
            std::memcpy(address.sun_path, path.constData(), path.size() + 1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        }
#endif
        QSemaphore decided;
        QSemaphore end;
        std::atomic<int> firsts{0};
        std::atomic<int> problems{0};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int start = 0; start < kStarts; ++start) {
            threads.emplace_back(QThread::create([&] {
                SingleInstance instance(socketName_);
                QString problem;
                if (instance.Claim(&problem) == SingleInstance::Start::First) {
                    instance.Listen(&problem);
                    ++firsts;
                }
                if (!problem.isEmpty()) ++problems;
                decided.release();
                // The first serves the later starts as the program does, from
                // its event loop: a pipe takes its next client only there.
                QEventLoop loop;
                while (!end.tryAcquire(1, 5)) loop.processEvents();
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

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Names, SingleInstanceTest, ::testing::Values(Kind::Pipe), KindName);

// The claim and the pipe are the user's alone: a mutex of that name that
// another owner made is not this user's program, and the pipe admits no one
// else (no access for Everyone).
TEST_P(SingleInstanceTest, TheMutexAndThePipeAreTheUsersAlone) {
    PSECURITY_DESCRIPTOR everyones = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"O:WDD:(A;;GA;;;WD)", SDDL_REVISION_1, &everyones, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, everyones, FALSE};
    const QString mutexName = QStringLiteral("Local\\") + socketName_;
    const HANDLE squatted =
        CreateMutexW(&attributes, FALSE, reinterpret_cast<const wchar_t*>(mutexName.utf16()));
    LocalFree(everyones);
    ASSERT_NE(squatted, nullptr);
    {
        SingleInstance instance(socketName_);
        QString problem;
        EXPECT_EQ(instance.Claim(&problem), SingleInstance::Start::First);
        EXPECT_TRUE(problem.contains(QStringLiteral("another user's"))) << problem.toStdString();
    }
    CloseHandle(squatted);

    auto first = Start(SingleInstance::Start::First);
    QLocalSocket client;
    client.connectToServer(socketName_);
    ASSERT_TRUE(client.waitForConnected(kWaitMilliseconds));
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(
        GetSecurityInfo(reinterpret_cast<HANDLE>(client.socketDescriptor()), SE_KERNEL_OBJECT,
                        DACL_SECURITY_INFORMATION, nullptr, nullptr, &access, nullptr, &descriptor),
        static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_NE(access, nullptr) << "no access list: open to everyone";
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    for (DWORD i = 0; i < access->AceCount; ++i) {
        ACE_HEADER* ace = nullptr;
        ASSERT_TRUE(GetAce(access, i, reinterpret_cast<void**>(&ace)));
        if (ace->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        const auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
        EXPECT_FALSE(EqualSid(const_cast<DWORD*>(&allowed->SidStart), everyone))
            << "Everyone may use the pipe";
    }
    FreeSid(everyone);
    LocalFree(descriptor);
}

TEST(SingleInstanceNameTest, ThePipeIsTheUsers) {
    const QString name = SingleInstance::UserSocketName(kApplicationId);
    EXPECT_TRUE(name.startsWith(QStringLiteral("org.example.Brisvane-"))) << name.toStdString();
    EXPECT_GT(name.size(), QStringLiteral("org.example.Brisvane-").size());
}
#else
INSTANTIATE_TEST_SUITE_P(Names, SingleInstanceTest,
                         ::testing::Values(Kind::RuntimeFolder, Kind::AbstractName), KindName);

// The socket in the runtime folder is for its user alone.
class SingleInstanceSocketTest : public SingleInstanceTest {};
INSTANTIATE_TEST_SUITE_P(Names, SingleInstanceSocketTest, ::testing::Values(Kind::RuntimeFolder),
                         KindName);

// A program killed with SIGKILL leaves its socket behind; nobody answers on
// it, and the next start takes its place. The socket is its user's alone,
// and the program removes it when it ends.
TEST_P(SingleInstanceSocketTest, ASocketLeftByAKilledProgramDoesNotStopTheNextStart) {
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

    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(socketName_).constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_uid, ::geteuid());
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(socketName_));
}

// A runtime folder whose path is too long for a socket address: the
// program runs, and says why a later start may run beside it.
TEST_P(SingleInstanceSocketTest, ANameTooLongForASocketIsTold) {
    SingleInstance instance(runtime_.filePath(QString(200, QLatin1Char('x'))));
    QString problem;
    EXPECT_EQ(instance.Claim(&problem), SingleInstance::Start::First);
    EXPECT_TRUE(problem.contains(QStringLiteral("too long"))) << problem.toStdString();
}

// The runtime folder is $XDG_RUNTIME_DIR when it is the user's alone, else
// Qt's, which it makes in the temporary folder and checks; with neither, or
// a path too long for a socket, an abstract name with the user's id.
TEST(SingleInstanceNameTest, TheSocketIsInAFolderOfTheUsersAlone) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    testing::ScopedEnvironment environment;
    environment.Set("TMPDIR", scratch.path().toStdString());
    const QDir folder(scratch.path());
    const QString socket = QStringLiteral("/org.example.Brisvane.instance");
    ASSERT_TRUE(folder.mkdir(QStringLiteral("own")));
    ASSERT_TRUE(folder.mkdir(QStringLiteral("open")));
    ::chmod(QFile::encodeName(folder.filePath(QStringLiteral("own"))).constData(), 0700);
    ::chmod(QFile::encodeName(folder.filePath(QStringLiteral("open"))).constData(), 0755);
    QFile(folder.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    const QString qts = folder.filePath(
        QStringLiteral("runtime-%1").arg(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name)));

    struct Case {
        const char* what;
        std::optional<QString> runtime;
        QString expected;
    };
    std::vector<Case> cases = {
        {"the user's own", folder.filePath(QStringLiteral("own")),
         folder.filePath(QStringLiteral("own")) + socket},
        {"unset", std::nullopt, qts + socket},
        {"empty", QString(), qts + socket},
        {"a file", folder.filePath(QStringLiteral("file")), qts + socket},
        {"open to others", folder.filePath(QStringLiteral("open")), qts + socket},
    };
    if (::geteuid() == 0) {
        ASSERT_TRUE(folder.mkdir(QStringLiteral("nobody's")));
        const QByteArray nobodys = QFile::encodeName(folder.filePath(QStringLiteral("nobody's")));
        ::chmod(nobodys.constData(), 0700);
        ASSERT_EQ(::chown(nobodys.constData(), 65534, 65534), 0);
        cases.push_back(
            {"another user's", folder.filePath(QStringLiteral("nobody's")), qts + socket});
    }
    for (const Case& c : cases) {
        environment.Set(
            "XDG_RUNTIME_DIR",
            c.runtime ? std::optional<std::string>(c.runtime->toStdString()) : std::nullopt);
        EXPECT_EQ(SingleInstance::UserSocketName(kApplicationId), c.expected) << c.what;
    }
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(qts).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    // A folder too deep for a socket's path.
    const QString deep = folder.filePath(QString(100, QLatin1Char('d')));
    ASSERT_TRUE(folder.mkdir(QString(100, QLatin1Char('d'))));
    ::chmod(QFile::encodeName(deep).constData(), 0700);
    environment.Set("XDG_RUNTIME_DIR", deep.toStdString());
    EXPECT_EQ(SingleInstance::UserSocketName(kApplicationId),
              QStringLiteral("@org.example.Brisvane-%1").arg(::geteuid()));

    // Qt's taken by something that is no folder of the user's.
    ASSERT_TRUE(QDir(qts).removeRecursively());
    ASSERT_TRUE(QFile(qts).open(QIODevice::WriteOnly));
    environment.Set("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(SingleInstance::UserSocketName(kApplicationId),
              QStringLiteral("@org.example.Brisvane-%1").arg(::geteuid()));
}

// Another user's process, run as nobody (only root may start one).
class OtherUser {
public:
    explicit OtherUser(const QString& script, const QStringList& arguments) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(
            QStringLiteral("/usr/bin/setpriv"),
            QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                        QStringLiteral("--clear-groups"), QStringLiteral("/usr/bin/python3"),
                        QStringLiteral("-c"), script} +
                arguments);
    }
    // Its first line of output, waited for in the event loop.
    QByteArray Line() {
        const QDeadlineTimer deadline(kWaitMilliseconds);
        while (!process_.canReadLine() && process_.state() != QProcess::NotRunning &&
               !deadline.hasExpired()) {
            process_.waitForReadyRead(10);
            QCoreApplication::processEvents();
        }
        return process_.readLine().trimmed();
    }
    ~OtherUser() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kWaitMilliseconds)) process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

// The abstract name is open to all users: another user's requests are none,
// and another user's socket is not taken for this user's program.
class SingleInstanceOtherUserTest : public SingleInstanceTest {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can run a process as another user";
        SingleInstanceTest::SetUp();
    }
};
INSTANTIATE_TEST_SUITE_P(Names, SingleInstanceOtherUserTest, ::testing::Values(Kind::AbstractName),
                         KindName);

TEST_P(SingleInstanceOtherUserTest, AnotherUsersRequestIsRefused) {
    auto first = Start(SingleInstance::Start::First);
    QSignalSpy raised(first.get(), &SingleInstance::raiseRequested);
    QSignalSpy quit(first.get(), &SingleInstance::quitRequested);
    {
        // Connects, asks to quit, and says whether the program closed the
        // connection (unread, it is reset) rather than answer.
        OtherUser other(QStringLiteral("import socket, sys\n"
                                       "s = socket.socket(socket.AF_UNIX)\n"
                                       "s.connect('\\0' + sys.argv[1][1:])\n"
                                       "s.sendall(b'quit\\n')\n"
                                       "s.shutdown(socket.SHUT_WR)\n"
                                       "try:\n"
                                       "    answer = s.recv(1)\n"
                                       "except ConnectionResetError:\n"
                                       "    answer = b''\n"
                                       "print('answered' if answer else 'closed', flush=True)\n"),
                        {socketName_});
        EXPECT_EQ(other.Line(), QByteArray("closed"));
    }
    // This user's own request after it is taken.
    Ask(socketName_, "raise\n");
    ASSERT_TRUE(raised.size() == 1 || raised.wait(kWaitMilliseconds));
    EXPECT_EQ(quit.size(), 0);
    EXPECT_EQ(raised.size(), 1);
}

TEST_P(SingleInstanceOtherUserTest, AnotherUsersSocketIsNotThisUsersProgram) {
    OtherUser other(QStringLiteral("import socket, sys\n"
                                   "s = socket.socket(socket.AF_UNIX)\n"
                                   "s.bind('\\0' + sys.argv[1][1:])\n"
                                   "s.listen()\n"
                                   "print('listening', flush=True)\n"
                                   "sys.stdin.read()\n"),
                    {socketName_});
    ASSERT_EQ(other.Line(), QByteArray("listening"));

    SingleInstance instance(socketName_);
    QString problem;
    EXPECT_EQ(instance.Claim(&problem), SingleInstance::Start::First);
    EXPECT_TRUE(problem.contains(QStringLiteral("another user's"))) << problem.toStdString();
}
#endif

}  // namespace
}  // namespace brisvane::desktop
