// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Programs are started here by hand rather than with QProcess::startDetached:
// that takes QStrings, and the player's file, folder and song reach the
// system changed where their bytes are not valid UTF-8 (a Latin-1 song name
// arrives altered), while the saved bytes must arrive as they are. It also
// reports neither why an exec failed nor how the program ended, which the
// launch reports and the browser's opener (xdg-open ends with 3 when it found
// no browser) needs.

#include "platform/detached_program.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

extern char** environ;

namespace brisvane::platform {
namespace {

// What the children write into the pipe: a failed step and its errno, or the
// program's end and its wait status. Small enough to be written at once.
struct Message {
    enum Kind : int { kFork, kFolder, kExec, kEnded } kind;
    int value;
};

void Send(int pipe, Message message) {
    // Nothing more can be done when even this fails.
    [[maybe_unused]] const ssize_t ignored = ::write(pipe, &message, sizeof message);
}

[[noreturn]] void FailAndExit(int pipe, Message::Kind step) {
    Send(pipe, {step, errno});
    ::_exit(127);
}

// Everything the children need, made before the fork: after it, in a copy of
// a program with threads, they may only make system calls.
struct Prepared {
    std::vector<char*> argv;
    const char* folder;
    bool reportEnd;
    int pipe;
    int descriptorLimit;
    sigset_t noSignals;
};

// Every descriptor above 2 but the pipe, whether it has close-on-exec or not.
void CloseDescriptors(const Prepared& p) {
    const auto pipe = static_cast<unsigned>(p.pipe);
    const bool closed =
        (pipe <= 3 || ::close_range(3, pipe - 1, 0) == 0) && ::close_range(pipe + 1, ~0U, 0) == 0;
    if (closed) return;
    // Kernels before 5.9 have no close_range.
    for (int fd = 3; fd < p.descriptorLimit; ++fd) {
        if (fd != p.pipe) ::close(fd);
    }
}

[[noreturn]] void RunProgram(const Prepared& p) {
    CloseDescriptors(p);
    ::sigprocmask(SIG_SETMASK, &p.noSignals, nullptr);
    if (p.folder != nullptr && ::chdir(p.folder) != 0) FailAndExit(p.pipe, Message::kFolder);
    ::execve(p.argv[0], p.argv.data(), environ);
    FailAndExit(p.pipe, Message::kExec);
}

// The first child: leaves this program's session, so that a hang-up or a
// Ctrl-C at its terminal does not reach the program, and forks the program,
// which thereby belongs to no one here and is no session leader that a
// terminal could be given to.
[[noreturn]] void RunHelper(const Prepared& p) {
    ::setsid();
    // Signals are blocked since before the fork, so no handler of this
    // program's runs in a child; their actions go back to the default,
    // which is also what lets the helper wait for its child.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &byDefault, nullptr);

    const pid_t child = ::fork();
    if (child == 0) RunProgram(p);
    if (child < 0) FailAndExit(p.pipe, Message::kFork);
    if (p.reportEnd) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        Send(p.pipe, {Message::kEnded, status});
    }
    ::_exit(0);
}

// Reads the children's messages from the event loop. The pipe closes when
// the program has started (close-on-exec) and the helper has ended.
class DetachedWatch : public QObject {
public:
    DetachedWatch(pid_t helper, int pipe, DetachedDone done)
        : QObject(QCoreApplication::instance()),
          helper_(helper),
          pipe_(pipe),
          done_(std::move(done)),
          notifier_(new QSocketNotifier(pipe, QSocketNotifier::Read, this)) {
        connect(notifier_, &QSocketNotifier::activated, this, &DetachedWatch::Readable);
    }
    ~DetachedWatch() override { ::close(pipe_); }

private:
    void Readable() {
        Message message{};
        ssize_t got = 0;
        while ((got = ::read(pipe_, &message, sizeof message)) < 0 && errno == EINTR) {
        }
        if (got == static_cast<ssize_t>(sizeof message)) {
            Note(message);
            return;
        }
        // The pipe has closed, or cannot be read: the helper has ended or is ending.
        if (got < 0) end_ = {DetachedEnd::Failed::Fork, errno, 0};
        notifier_->setEnabled(false);
        while (::waitpid(helper_, nullptr, 0) < 0 && errno == EINTR) {
        }
        deleteLater();
        if (done_) done_(end_);
    }

    void Note(const Message& message) {
        switch (message.kind) {
            case Message::kFork:
                end_ = {DetachedEnd::Failed::Fork, message.value, 0};
                break;
            case Message::kFolder:
                end_ = {DetachedEnd::Failed::Folder, message.value, 0};
                break;
            case Message::kExec:
                end_ = {DetachedEnd::Failed::Exec, message.value, 0};
                break;
            case Message::kEnded:
                end_.status = message.value;
                break;
        }
    }

    pid_t helper_;
    int pipe_;
    DetachedDone done_;
    QSocketNotifier* notifier_;
    DetachedEnd end_;
};

int DescriptorLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(limit.rlim_cur);
}

}  // namespace

int StartDetached(const DetachedProgram& program, DetachedDone done) {
    Prepared p{};
    p.argv.push_back(const_cast<char*>(program.path.c_str()));
    for (const std::string& argument : program.arguments)
        p.argv.push_back(const_cast<char*>(argument.c_str()));
    p.argv.push_back(nullptr);
    p.folder = program.directory.empty() ? nullptr : program.directory.c_str();
    p.reportEnd = program.reportEnd;
    p.descriptorLimit = DescriptorLimit();
    sigemptyset(&p.noSignals);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    p.pipe = fds[1];
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t helper = ::fork();
    if (helper == 0) RunHelper(p);
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(fds[1]);
    if (helper < 0) {
        ::close(fds[0]);
        return forkError;
    }
    new DetachedWatch(helper, fds[0], std::move(done));
    return 0;
}

}  // namespace brisvane::platform
