#include "desktop/web_browser.h"

#ifdef _WIN32
#include "platform/desktop_launcher.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#else
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

extern char** environ;
#endif

namespace brisvane::desktop {

#ifdef _WIN32

void OpenInBrowser(const QString& url, BrowserFailed failed) {
    // The shell opens the address with the user's browser and returns at once.
    const HINSTANCE code = ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(url.utf16()),
                                         nullptr, nullptr, SW_SHOWNORMAL);
    const LaunchResult result = platform::ShellExecuteResult(reinterpret_cast<INT_PTR>(code));
    if (!result.Started() && failed) failed(QString::fromStdString(LaunchFailureReason(result)));
}

#else

namespace {

// How an opener's end reads to the user.
QString OpenerEndText(int status) {
    if (WIFSIGNALED(status)) {
        return QStringLiteral("xdg-open was stopped by signal %1").arg(WTERMSIG(status));
    }
    switch (WEXITSTATUS(status)) {
        case 3:
            return QStringLiteral("xdg-open found no web browser (exit status 3)");
        case 4:
            return QStringLiteral("the web browser could not open it (xdg-open exit status 4)");
        default:
            return QStringLiteral("xdg-open failed (exit status %1)").arg(WEXITSTATUS(status));
    }
}

// Watches one opener: a helper process started it and waits for its end,
// then writes the status into a pipe and ends, so this program waits for
// nothing and the opener is nobody's child here. When this program ends
// first, the helper and the opener go on by themselves.
class OpenerWatch : public QObject {
public:
    OpenerWatch(pid_t helper, int statusPipe, BrowserFailed failed)
        : QObject(QCoreApplication::instance()),
          helper_(helper),
          pipe_(statusPipe),
          failed_(std::move(failed)),
          notifier_(new QSocketNotifier(statusPipe, QSocketNotifier::Read, this)) {
        connect(notifier_, &QSocketNotifier::activated, this, &OpenerWatch::Ended);
    }
    ~OpenerWatch() override { ::close(pipe_); }

private:
    void Ended() {
        notifier_->setEnabled(false);
        int status = 0;
        ssize_t got = 0;
        while ((got = ::read(pipe_, &status, sizeof status)) < 0 && errno == EINTR) {
        }
        // The helper ends right after writing.
        while (::waitpid(helper_, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (got != static_cast<ssize_t>(sizeof status)) {
            status = W_EXITCODE(127, 0);  // the helper could not start the opener
        }
        const bool opened = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!opened && failed_) failed_(OpenerEndText(status));
        deleteLater();
    }

    pid_t helper_;
    int pipe_;
    BrowserFailed failed_;
    QSocketNotifier* notifier_;
};

// Starts xdg-open with the address through a helper that reports its end.
// False when not even the helper could be started.
bool StartOpener(const QString& opener, const QString& url, BrowserFailed failed) {
    // Made before the fork: after it the helper may only make system calls.
    const QByteArray program = QFile::encodeName(opener);
    const QByteArray address = url.toUtf8();
    std::vector<char*> argv{const_cast<char*>(program.constData()),
                            const_cast<char*>(address.constData()), nullptr};

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    sigset_t none;
    sigemptyset(&none);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);

    const pid_t helper = ::fork();
    if (helper == 0) {
        // A session of its own, as a detached program has; and only this
        // helper's own waiting reaps its child.
        ::setsid();
        ::sigaction(SIGCHLD, &defaultAction, nullptr);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::sigaction(SIGPIPE, &defaultAction, nullptr);
            ::execve(argv[0], argv.data(), environ);
            ::_exit(127);
        }
        int status = W_EXITCODE(127, 0);
        if (child > 0) {
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        [[maybe_unused]] const ssize_t ignored = ::write(fds[1], &status, sizeof status);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (helper < 0) {
        ::close(fds[0]);
        return false;
    }
    new OpenerWatch(helper, fds[0], std::move(failed));
    return true;
}

}  // namespace

void OpenInBrowser(const QString& url, BrowserFailed failed) {
    // The desktop's own opener, watched for its answer. Without one, Qt's
    // services try the browsers they know.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty() && StartOpener(opener, url, failed)) return;
    if (!QDesktopServices::openUrl(QUrl(url)) && failed) {
        failed(QStringLiteral("no web browser could be started"));
    }
}

#endif

}  // namespace brisvane::desktop
