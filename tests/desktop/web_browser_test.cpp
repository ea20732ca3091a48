#include "desktop/web_browser.h"

#include "support/scoped_environment.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brisvane::desktop {
namespace {

const QString kAddress = QStringLiteral("https://brisvane.example.org/index.html");

// The web address goes through the desktop's platform services, which the
// offscreen platform lacks; these tests run on a private X server of their own.
class PrivateDisplay {
public:
    bool Start() {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty()) return false;
        // -displayfd 1: the server picks a free display and writes its number to stdout.
        xvfb_.start(server,
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("640x480x24")});
        if (!xvfb_.waitForStarted(10000)) return false;
        while (!xvfb_.canReadLine()) {
            if (!xvfb_.waitForReadyRead(10000)) return false;
        }
        const QByteArray display = ':' + xvfb_.readLine().trimmed();
        environment_.Set("DISPLAY", display.toStdString());
        environment_.Set("QT_QPA_PLATFORM", "xcb");
        return true;
    }

    ~PrivateDisplay() {
        xvfb_.kill();
        xvfb_.waitForFinished(5000);
    }

private:
    QProcess xvfb_;
    testing::ScopedEnvironment environment_;
};

int argc = 1;
char programName[] = "desktop_tests";
char* argv[] = {programName, nullptr};

// A folder put on PATH, optionally holding an xdg-open that records its
// arguments. The recorder first waits for the test's go-ahead, so it records
// the address only when the caller did not wait for it to finish.
class OpenInBrowserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display_ = std::make_unique<PrivateDisplay>();
        if (display_->Start()) application_ = std::make_unique<QGuiApplication>(argc, argv);
    }

    static void TearDownTestSuite() {
        application_.reset();
        display_.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(application_) << "could not start Xvfb for a private display";
        ASSERT_TRUE(folder_.isValid());
        environment_.Set("BROWSER", std::nullopt);
        environment_.Set("DEFAULT_BROWSER", std::nullopt);
    }

    void SetPath(const QByteArray& path) { environment_.Set("PATH", path.toStdString()); }
    QByteArray Folder() const { return QFile::encodeName(folder_.path()); }

    void WriteRecorder() {
        QFile script(folder_.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\n"
            "dir=$(dirname \"$0\")\n"
            "i=0\n"
            "while [ ! -e \"$dir/go\" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done\n"
            "if [ -e \"$dir/go\" ]; then printf '%s\\n' \"$@\" > \"$dir/record.part\"; "
            "else echo 'the caller waited' > \"$dir/record.part\"; fi\n"
            "mv \"$dir/record.part\" \"$dir/record\"\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QString FilePath(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

    static inline std::unique_ptr<PrivateDisplay> display_;
    static inline std::unique_ptr<QGuiApplication> application_;
    const QByteArray path_ = qgetenv("PATH");
    QTemporaryDir folder_;
    testing::ScopedEnvironment environment_;
};

// First: Qt keeps the browser it found for the rest of the process.
TEST_F(OpenInBrowserTest, FalseWhenNoBrowserCanBeStarted) {
    SetPath(Folder());
    EXPECT_FALSE(OpenInBrowser(kAddress));
}

TEST_F(OpenInBrowserTest, HandsTheAddressToXdgOpenAndDoesNotWait) {
    WriteRecorder();
    SetPath(Folder() + ':' + path_);

    ASSERT_TRUE(OpenInBrowser(kAddress));

    QFile go(FilePath("go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(FilePath("record")); }, 30000));
    QFile record(FilePath("record"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(record.readAll()), kAddress + u'\n');
}

}  // namespace
}  // namespace brisvane::desktop
