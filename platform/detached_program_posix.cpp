// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Programs are started with glibc's posix_spawn rather than with
// QProcess::startDetached: that takes QStrings, and the player's file, folder
// and song reach the system changed where their bytes are not valid UTF-8 (a
// Latin-1 song name arrives altered), while the saved bytes must arrive as
// they are. It also reports neither why an exec failed nor how the program
// ended, which the launch reports and the browser's opener (xdg-open ends
// with 3 when it found no browser) needs. posix_spawn returns the exec's own
// error, and the program, a child of this one, is reaped from the event loop
// when its pidfd says it has ended. One fault of glibc's (2.36) spawn is
// mended below: it starts programs with two signals ignored.

#include "platform/detached_program.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

// glibc 2.36's header lacks the C linkage its functions have (2.37 adds it).
extern "C" {
#include <sys/pidfd.h>
}

extern char** environ;

namespace brisvane::platform {
namespace {

// Where pidfds are missing (kernels before 5.3) or none can be opened, the
// program's end is looked for this often.
constexpr int kReapPollMilliseconds = 500;

// Calls `done` from the event loop, after StartDetached has returned.
void AnswerLater(const DetachedDone& done, DetachedEnd end) {
    if (!done) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done, end] { done(end); }, Qt::QueuedConnection);
}

// Waits, from the event loop, for the program's end, so that it leaves no
// zombie, and reports its status when asked to.
class EndWatch : public QObject {
public:
    EndWatch(pid_t child, DetachedDone done)
        : QObject(QCoreApplication::instance()),
          child_(child),
          done_(std::move(done)),
          pidfd_(::pidfd_open(child, 0)) {
        if (pidfd_ >= 0) {
            auto* notifier = new QSocketNotifier(pidfd_, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, &EndWatch::Reap);
        } else {
            auto* poll = new QTimer(this);
            connect(poll, &QTimer::timeout, this, &EndWatch::Reap);
            poll->start(kReapPollMilliseconds);
        }
    }
    ~EndWatch() override {
        if (pidfd_ >= 0) ::close(pidfd_);
    }

private:
    void Reap() {
        // The pidfd stays readable until the watch is gone.
        if (ended_) return;
        int status = 0;
        pid_t reaped = 0;
        while ((reaped = ::waitpid(child_, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (reaped == 0) return;  // still running
        // Gone without a status (reaped elsewhere): nothing more to learn.
        if (reaped < 0) status = 0;
        ended_ = true;
        deleteLater();
        if (done_) done_(DetachedEnd{DetachedEnd::Failed::Nothing, 0, status});
    }

    const pid_t child_;
    const DetachedDone done_;
    const int pidfd_;
    bool ended_ = false;
};

// The spawn's settings: a session of the program's own, so that a hang-up or
// a Ctrl-C at this program's terminal does not reach it; no signal blocked
// and every signal's action the default, whatever this program changed.
class SpawnAttributes {
public:
    SpawnAttributes() { error = ::posix_spawnattr_init(&attributes_); }
    ~SpawnAttributes() {
        if (error == 0) ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    int Set() {
        if (error != 0) return error;
        sigset_t none;
        sigemptyset(&none);
        // sigfillset leaves out glibc's two internal signals, which glibc's
        // spawn then sets to be ignored, and an ignored signal stays ignored
        // through the exec. The set is copied as it is, and every bit in it
        // gives the default.
        sigset_t all;
        std::memset(&all, 0xff, sizeof all);
        if (const int e = ::posix_spawnattr_setsigmask(&attributes_, &none); e != 0) return e;
        if (const int e = ::posix_spawnattr_setsigdefault(&attributes_, &all); e != 0) return e;
        return ::posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    const posix_spawnattr_t* get() const { return &attributes_; }

    int error = 0;

private:
    posix_spawnattr_t attributes_;
};

// What the program's process does before the exec: enters its folder (opened
// here already, so a missing one is told apart from a missing program) and
// closes every descriptor above 2, whether it has close-on-exec or not.
class FileActions {
public:
    FileActions() { error = ::posix_spawn_file_actions_init(&actions_); }
    ~FileActions() {
        if (error == 0) ::posix_spawn_file_actions_destroy(&actions_);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    int Set(int folder) {
        if (error != 0) return error;
        if (folder >= 0) {
            if (const int e = ::posix_spawn_file_actions_addfchdir_np(&actions_, folder); e != 0)
                return e;
        }
        return ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

    int error = 0;

private:
    posix_spawn_file_actions_t actions_;
};

// The folder the program is to run in, open for its fchdir, once it is
// known that the program may enter it.
class Folder {
public:
    explicit Folder(const std::string& path) {
        if (path.empty()) return;
        fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::faccessat(fd, ".", X_OK, 0) != 0) error = errno;
    }
    ~Folder() {
        if (fd >= 0) ::close(fd);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int fd = -1;
    int error = 0;
};

}  // namespace

int StartDetached(const DetachedProgram& program, DetachedDone done) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.path.c_str()));
    for (const std::string& argument : program.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const Folder folder(program.directory);
    if (folder.error != 0) {
        AnswerLater(done, {DetachedEnd::Failed::Folder, folder.error, 0});
        return 0;
    }
    SpawnAttributes attributes;
    FileActions actions;
    if (const int error = attributes.Set(); error != 0) return error;
    if (const int error = actions.Set(folder.fd); error != 0) return error;

    pid_t child = 0;
    if (const int error = ::posix_spawn(&child, program.path.c_str(), actions.get(),
                                        attributes.get(), argv.data(), environ);
        error != 0) {
        AnswerLater(done, {DetachedEnd::Failed::Exec, error, 0});
        return 0;
    }
    if (program.reportEnd) {
        new EndWatch(child, std::move(done));
    } else {
        new EndWatch(child, nullptr);
        AnswerLater(done, {});
    }
    return 0;
}

}  // namespace brisvane::platform
