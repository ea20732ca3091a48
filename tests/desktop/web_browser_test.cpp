// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/web_browser.h"

#include "support/application_suite.h"
#include "support/scoped_environment.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>

// Failures show texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace brisvane::desktop {
namespace {

const QString kAddress = QStringLiteral("https://brisvane.example.org/index.html");

// True once no child of this process is left, running or ended: the opener's
// helper has been waited for. Reaps nothing itself.
bool NoChildLeft() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

// A folder put on PATH, optionally holding an xdg-open that records its
// arguments and ends with a given status. It first waits for the test's
// go-ahead, so it records the address only when the caller did not wait for it.
class OpenInBrowserTest : public testing::ApplicationSuite<QGuiApplication> {
protected:
    static void SetUpTestSuite() {
        platform_ = std::make_unique<testing::ScopedEnvironment>();
        if (std::getenv("QT_QPA_PLATFORM") == nullptr)
            platform_->Set("QT_QPA_PLATFORM", "offscreen");
        ApplicationSuite::SetUpTestSuite();
    }

    static void TearDownTestSuite() {
        ApplicationSuite::TearDownTestSuite();
        platform_.reset();
    }

    // Only this folder on PATH: no xdg-open unless the test writes one.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        environment_.Set("BROWSER", std::nullopt);
        environment_.Set("DEFAULT_BROWSER", std::nullopt);
        environment_.Set("PATH", Folder().toStdString());
    }

    QByteArray Folder() const { return QFile::encodeName(folder_.path()); }

    void WriteOpener(int status) {
        QFile script(folder_.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\n"
            "PATH=/usr/bin:/bin\n"
            "dir=$(dirname \"$0\")\n"
            "i=0\n"
            "while [ ! -e \"$dir/go\" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done\n"
            "if [ -e \"$dir/go\" ]; then printf '%s\\n' \"$#\" \"$@\" > \"$dir/record.part\"; "
            "else echo 'the caller waited' > \"$dir/record.part\"; fi\n"
            "mv \"$dir/record.part\" \"$dir/record\"\n"
            "exit " +
            QByteArray::number(status) + "\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Lets the opener go on, then waits for what it recorded and for its end.
    QString Record() {
        QFile go(FilePath("go"));
        EXPECT_TRUE(go.open(QIODevice::WriteOnly));
        go.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(FilePath("record")); }, 30000));
        QFile record(FilePath("record"));
        EXPECT_TRUE(record.open(QIODevice::ReadOnly));
        return QString::fromUtf8(record.readAll());
    }

    QString FilePath(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

    // Opens the address, noting every failure reported.
    void Open() {
        OpenInBrowser(kAddress, [this](const QString& reason) { failures_ << reason; });
    }

    static inline std::unique_ptr<testing::ScopedEnvironment> platform_;
    QTemporaryDir folder_;
    testing::ScopedEnvironment environment_;
    QStringList failures_;
};

TEST_F(OpenInBrowserTest, ReportsAtOnceWhenNoBrowserCanBeStarted) {
    Open();
    EXPECT_EQ(failures_, QStringList{QStringLiteral("no web browser could be started")});
}

TEST_F(OpenInBrowserTest, HandsTheAddressToXdgOpenWithoutWaitingAndReportsNothingWhenItOpens) {
    WriteOpener(0);
    Open();
    // The opener is still waiting for its go-ahead here.
    EXPECT_TRUE(failures_.isEmpty());

    EXPECT_EQ(Record(), QStringLiteral("1\n") + kAddress + u'\n');
    ASSERT_TRUE(QTest::qWaitFor(NoChildLeft, 30000)) << "the opener's helper was never waited for";
    QTest::qWait(0);
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(u'|').toStdString();
}

struct EndCase {
    const char* name;
    int status;
    const char* reason;
};

void PrintTo(const EndCase& endCase, std::ostream* out) { *out << endCase.name; }

class OpenerEndTest : public OpenInBrowserTest, public ::testing::WithParamInterface<EndCase> {};

// xdg-open hands the address on and ends; its status says whether a browser
// took it. The report comes from the event loop, once it has ended.
TEST_P(OpenerEndTest, ReportsAnOpenerThatEndsWithoutABrowser) {
    WriteOpener(GetParam().status);
    Open();
    EXPECT_TRUE(failures_.isEmpty()) << "reported before the opener ended";

    EXPECT_EQ(Record(), QStringLiteral("1\n") + kAddress + u'\n');
    ASSERT_TRUE(QTest::qWaitFor([this] { return !failures_.isEmpty(); }, 30000));
    EXPECT_EQ(failures_, QStringList{QString::fromUtf8(GetParam().reason)});
    EXPECT_TRUE(NoChildLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, OpenerEndTest,
    ::testing::Values(EndCase{"NoBrowserFound", 3, "xdg-open found no web browser (exit status 3)"},
                      EndCase{"BrowserFailed", 4,
                              "the web browser could not open it (xdg-open exit status 4)"},
                      EndCase{"OtherStatus", 1, "xdg-open failed (exit status 1)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brisvane::desktop
