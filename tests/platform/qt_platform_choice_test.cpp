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

#include <cstdio>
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
    std::optional<std::string> whileStarting;
};

class QtPlatformChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// Asked for while the application object is made, and the user's own value,
// or its absence, for everything after.
TEST_P(QtPlatformChoiceTest, TheUsersOwnValueWinsAndComesBackAfterTheStart) {
    testing::ScopedEnvironment environment;
    environment.Set(QtPlatformChoice::kVariable, GetParam().user);

    QtPlatformChoice choice;
    EXPECT_EQ(Variable(), GetParam().whileStarting);
    choice.Withdraw();
    EXPECT_EQ(Variable(), GetParam().user);
}

INSTANTIATE_TEST_SUITE_P(Cases, QtPlatformChoiceTest,
                         ::testing::Values(ChoiceCase{"Unset", std::nullopt, "xcb;wayland"},
                                           ChoiceCase{"Empty", "", "xcb;wayland"},
                                           ChoiceCase{"Wayland", "wayland", "wayland"},
                                           ChoiceCase{"Offscreen", "offscreen", "offscreen"}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
                             return std::string(info.param.name);
                         });

// Run by the test below in a copy of this program: the start as the program
// makes it, then the platform Qt took and the variable the programs started
// later see.
TEST(QtPlatformChoiceChild, StartsTheApplication) {
    if (!qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "run by the test below";
    QtPlatformChoice choice;
    int argc = 1;
    char name[] = "qt_platform_choice_child";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    choice.Withdraw();
    std::printf("platform=%s variable=%s\n", qPrintable(QGuiApplication::platformName()),
                Variable().value_or("(unset)").c_str());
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

    // What the copy of this program saw.
    std::string RunChild() {
        QProcess child;
        QProcessEnvironment environment = environment_;
        environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral("/proc/self/exe"),
                    {QStringLiteral("--gtest_filter=QtPlatformChoiceChild.*")});
        if (!child.waitForFinished(kWaitMilliseconds)) return "no end";
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        for (const QString& line : output.split(u'\n')) {
            if (line.startsWith(QStringLiteral("platform="))) return line.toStdString();
        }
        return "no answer: " + child.readAllStandardError().toStdString();
    }

    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
    QProcess weston_;
    QProcess xserver_;
};

TEST_F(QtPlatformFallbackTest, WithoutAnXServerTheProgramRunsOnWayland) {
    EXPECT_EQ(RunChild(), "platform=wayland variable=(unset)");
}

TEST_F(QtPlatformFallbackTest, WithAnXServerTheProgramRunsOnX11) {
    ASSERT_TRUE(StartXServer());
    EXPECT_EQ(RunChild(), "platform=xcb variable=(unset)");
}

}  // namespace
}  // namespace brisvane::platform
