// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt_platform_choice.h"

#include "support/scoped_environment.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace brisvane::platform {
namespace {

constexpr int kWaitMilliseconds = 10000;
// Set for the copy of this test program that starts a real application.
constexpr char kChildVariable[] = "BRISVANE_QT_PLATFORM_CHILD";

std::optional<std::string> Variable() {
    if (!qEnvironmentVariableIsSet(QtPlatformChoice::kVariable)) return std::nullopt;
    return qgetenv(QtPlatformChoice::kVariable).toStdString();
}

struct ChoiceCase {
    const char* name;
    std::optional<std::string> user;
    DesktopSession session;
    std::optional<std::string> whileStarting;
    bool found;
};

class QtPlatformChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// Asked for while the application object is made, and the user's own value,
// or its absence, for everything after.
TEST_P(QtPlatformChoiceTest, TheUsersOwnValueWinsAndComesBackAfterTheStart) {
    testing::ScopedEnvironment environment;
    environment.Set(QtPlatformChoice::kVariable, GetParam().user);

    QtPlatformChoice choice(GetParam().session);
    EXPECT_EQ(Variable(), GetParam().whileStarting);
    EXPECT_EQ(choice.Found(), GetParam().found);
    choice.Withdraw();
    EXPECT_EQ(Variable(), GetParam().user);
}

constexpr DesktopSession kNothing{false, false};
constexpr DesktopSession kX11{true, false};
constexpr DesktopSession kWayland{false, true};
constexpr DesktopSession kBoth{true, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, QtPlatformChoiceTest,
    ::testing::Values(
        ChoiceCase{"UnsetOnX11", std::nullopt, kX11, "xcb;wayland", true},
        ChoiceCase{"UnsetOnWaylandWithXWayland", std::nullopt, kBoth, "xcb;wayland", true},
        ChoiceCase{"UnsetOnWaylandAlone", std::nullopt, kWayland, "wayland", true},
        ChoiceCase{"UnsetWithNoDesktop", std::nullopt, kNothing, std::nullopt, false},
        ChoiceCase{"EmptyOnX11", "", kX11, "xcb;wayland", true},
        ChoiceCase{"EmptyOnWaylandAlone", "", kWayland, "wayland", true},
        ChoiceCase{"EmptyWithNoDesktop", "", kNothing, "", false},
        ChoiceCase{"Wayland", "wayland", kX11, "wayland", true},
        ChoiceCase{"Xcb", "xcb", kWayland, "xcb", true},
        // Qt decides whether the user's own platform can start.
        ChoiceCase{"OffscreenWithNoDesktop", "offscreen", kNothing, "offscreen", true}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// Images go to the X server without shared memory while the application
// object is made, unless the user said otherwise; afterwards the user's own
// value, or its absence, is back.
TEST(QtPlatformChoiceImages, NoSharedMemoryUnlessTheUserChose) {
    const auto value = []() -> std::optional<std::string> {
        if (!qEnvironmentVariableIsSet(QtPlatformChoice::kNoSharedImages)) return std::nullopt;
        return qgetenv(QtPlatformChoice::kNoSharedImages).toStdString();
    };
    for (const std::optional<std::string>& user :
         {std::optional<std::string>(), std::optional<std::string>("0"),
          std::optional<std::string>("")}) {
        SCOPED_TRACE(user ? "\"" + *user + "\"" : "unset");
        testing::ScopedEnvironment environment;
        environment.Set(QtPlatformChoice::kNoSharedImages, user);
        QtPlatformChoice choice(kX11);
        EXPECT_EQ(value(), user ? user : std::optional<std::string>("1"));
        choice.Withdraw();
        EXPECT_EQ(value(), user);
    }
}

// A Unix socket that listens until the object ends; `abstract` puts it in
// Linux's abstract namespace, as X servers do.
class ListeningSocket {
public:
    ListeningSocket(const std::string& path, bool abstract) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        listening = fd_ >= 0 &&
                    ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                    ::listen(fd_, 1) == 0;
    }
    ~ListeningSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    bool listening = false;

private:
    int fd_ = -1;
};

// The sockets a desktop session leaves: an X server on a display number of
// the test's own, in the abstract namespace (no file of the machine's is
// touched), and Wayland compositors in a runtime folder of the test's.
class DesktopSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        for (int number = 7000 + ::getpid() % 1000; number < 9000 && !x11_; ++number) {
            auto socket = std::make_unique<ListeningSocket>(
                "/tmp/.X11-unix/X" + std::to_string(number), true);
            if (socket->listening) {
                x11_ = std::move(socket);
                display_ = ":" + std::to_string(number);
            }
        }
        ASSERT_TRUE(x11_);
        wayland_ = std::make_unique<ListeningSocket>(Runtime("wayland-test"), false);
        ASSERT_TRUE(wayland_->listening);
        // A compositor that ended and left its socket behind.
        ASSERT_TRUE(ListeningSocket(Runtime("wayland-gone"), false).listening);
        environment_.Set("XDG_RUNTIME_DIR", runtime_.path().toStdString());
        environment_.Set("WAYLAND_SOCKET", std::nullopt);
    }

    std::string Runtime(const char* name) const {
        return runtime_.filePath(QString::fromLatin1(name)).toStdString();
    }

    QTemporaryDir runtime_;
    testing::ScopedEnvironment environment_;
    std::unique_ptr<ListeningSocket> x11_;
    std::string display_;
    std::unique_ptr<ListeningSocket> wayland_;
};

TEST_F(DesktopSessionTest, FindsTheServersTheEnvironmentNamesThatListen) {
    struct Case {
        const char* name;
        std::optional<std::string> display, waylandDisplay;
        bool x11, wayland;
    };
    const std::string gone = Runtime("wayland-gone");
    const Case cases[] = {
        {"Nothing", std::nullopt, std::nullopt, false, false},
        {"EmptyValues", "", "", false, false},
        {"X11", display_, std::nullopt, true, false},
        {"X11WithScreen", display_ + ".0", std::nullopt, true, false},
        {"X11ByUnixHost", "unix" + display_, std::nullopt, true, false},
        {"X11Stopped", ":6999", std::nullopt, false, false},
        {"X11Malformed", display_ + "x", std::nullopt, false, false},
        {"X11NoNumber", "localhost:", std::nullopt, false, false},
        // Over the network (ssh's forwarding): not tried here.
        {"X11Remote", "localhost:10.0", std::nullopt, true, false},
        {"Wayland", std::nullopt, "wayland-test", false, true},
        {"WaylandByPath", std::nullopt, Runtime("wayland-test"), false, true},
        {"WaylandGone", std::nullopt, "wayland-gone", false, false},
        {"WaylandGoneByPath", std::nullopt, gone, false, false},
        {"WaylandNotThere", std::nullopt, "wayland-9", false, false},
        {"Both", display_, "wayland-test", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScopedEnvironment environment;
        environment.Set("DISPLAY", c.display);
        environment.Set("WAYLAND_DISPLAY", c.waylandDisplay);
        const DesktopSession found = FindDesktopSession();
        EXPECT_EQ(found.x11, c.x11);
        EXPECT_EQ(found.wayland, c.wayland);
    }
}

// Without WAYLAND_DISPLAY, Wayland's client library tries wayland-0, and
// without a runtime folder it finds nothing.
TEST_F(DesktopSessionTest, WaylandsDefaultNameAndRuntimeFolder) {
    environment_.Set("DISPLAY", std::nullopt);
    environment_.Set("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_FALSE(FindDesktopSession().wayland);
    ListeningSocket defaultName(Runtime("wayland-0"), false);
    ASSERT_TRUE(defaultName.listening);
    EXPECT_TRUE(FindDesktopSession().wayland);
    environment_.Set("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_FALSE(FindDesktopSession().wayland);
    environment_.Set("WAYLAND_SOCKET", "3");
    EXPECT_TRUE(FindDesktopSession().wayland);
}

// Run by the test below in a copy of this program: the start as the program
// makes it, then the platform Qt took and the variable the programs started
// later see.
TEST(QtPlatformChoiceChild, StartsTheApplication) {
    if (!qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "run by the test below";
    QtPlatformChoice choice;
    if (!choice.Found()) {
        std::printf("platform=(none)\n");
        return;
    }
    int argc = 1;
    char name[] = "qt_platform_choice_child";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    choice.Withdraw();
    std::printf("platform=%s variable=%s\n", qPrintable(QGuiApplication::platformName()),
                Variable().value_or("(unset)").c_str());
}

// What a copy of this program saw, started in `environment`, and what Qt
// said on its standard error.
struct ChildRun {
    std::string platform;
    std::string errors;
};

ChildRun RunChild(QProcessEnvironment environment) {
    QProcess child;
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--gtest_filter=QtPlatformChoiceChild.*")});
    if (!child.waitForFinished(kWaitMilliseconds)) return {"no end", ""};
    ChildRun run{"no answer", child.readAllStandardError().toStdString()};
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    for (const QString& line : output.split(u'\n')) {
        if (line.startsWith(QStringLiteral("platform="))) run.platform = line.toStdString();
    }
    return run;
}

// With no window system at all, the program is told so before Qt is
// started, and a user's own platform still starts.
TEST(QtPlatformChoiceWithoutDesktop, NoServerIsFoundUnlessTheUserChoseAPlatform) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    EXPECT_EQ(RunChild(environment).platform, "platform=(none)");
    environment.insert(QString::fromLatin1(QtPlatformChoice::kVariable),
                       QStringLiteral("offscreen"));
    EXPECT_EQ(RunChild(environment).platform, "platform=offscreen variable=offscreen");
}

// A Wayland desktop (weston, headless) with an X server or without one: the
// program takes X11 where there is one, and Wayland, Qt's own fallback in
// the list, where there is none.
class QtPlatformFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment_.remove(QString::fromLatin1(QtPlatformChoice::kVariable));
        environment_.remove(QStringLiteral("DISPLAY"));
        environment_.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-test"));

        weston_.setProcessEnvironment(environment_);
        weston_.setStandardOutputFile(runtime_.filePath(QStringLiteral("weston.log")));
        weston_.setStandardErrorFile(runtime_.filePath(QStringLiteral("weston.log")));
        weston_.start(QStringLiteral("weston"),
                      {QStringLiteral("--backend=headless-backend.so"),
                       QStringLiteral("--socket=wayland-test"), QStringLiteral("--idle-time=0")});
        ASSERT_TRUE(weston_.waitForStarted(kWaitMilliseconds));
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return QFileInfo::exists(runtime_.filePath(QStringLiteral("wayland-test"))); },
            kWaitMilliseconds));
    }

    void TearDown() override {
        for (QProcess* process : {&weston_, &xserver_}) {
            process->kill();
            process->waitForFinished(kWaitMilliseconds);
        }
    }

    bool StartXServer() {
        xserver_.start(QStringLiteral("Xvfb"), {QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-displayfd"), QStringLiteral("1")});
        if (!xserver_.waitForStarted(kWaitMilliseconds)) return false;
        while (!xserver_.canReadLine()) {
            if (!xserver_.waitForReadyRead(kWaitMilliseconds)) return false;
        }
        environment_.insert(QStringLiteral("DISPLAY"),
                            QStringLiteral(":") + QString::fromUtf8(xserver_.readLine().trimmed()));
        return true;
    }

    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
    QProcess weston_;
    QProcess xserver_;
};

// Qt is not sent to look for an X server first, which it would say it
// could not find at every start.
TEST_F(QtPlatformFallbackTest, WithoutAnXServerTheProgramRunsOnWaylandWithoutComplaint) {
    const ChildRun run = RunChild(environment_);
    EXPECT_EQ(run.platform, "platform=wayland variable=(unset)");
    EXPECT_EQ(run.errors.find("qt.qpa"), std::string::npos) << run.errors;
}

TEST_F(QtPlatformFallbackTest, WithAnXServerTheProgramRunsOnX11) {
    ASSERT_TRUE(StartXServer());
    const ChildRun run = RunChild(environment_);
    EXPECT_EQ(run.platform, "platform=xcb variable=(unset)");
    EXPECT_EQ(run.errors.find("qt.qpa"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace brisvane::platform
