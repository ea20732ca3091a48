// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A pipe rather than a signalfd: a signalfd only sees signals blocked in
// every thread, and the threads the libraries start before it (the sound's,
// the bus's) would still take a SIGTERM by its default action and end the
// program at once.

#include "platform/session_end.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace brisvane::platform {
namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe's end the handler writes into; -1 while no SessionEnd exists.
volatile sig_atomic_t writeEnd = -1;

void Handle(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe holds a signal already, which is all that is needed.
    [[maybe_unused]] const ssize_t ignored = ::write(writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

class SessionEnd::Watch {
public:
    explicit Watch(SessionEnd* end) {
        if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
            pipe_ = {-1, -1};
            return;
        }
        writeEnd = pipe_[1];
        notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, end);
        QObject::connect(notifier_, &QSocketNotifier::activated, end, [this, end] {
            unsigned char bytes[16];
            while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
            }
            end->End();
        });
        struct sigaction routed {};
        routed.sa_handler = &Handle;
        sigemptyset(&routed.sa_mask);
        // A system call that the signal interrupts goes on.
        routed.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], &routed, &before_[i]);
            // A signal ignored from the start stays so: one started with
            // nohup outlives its terminal.
            if (before_[i].sa_handler == SIG_IGN) ::sigaction(kSignals[i], &before_[i], nullptr);
        }
    }

    ~Watch() {
        if (pipe_[0] < 0) return;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], &before_[i], nullptr);
        }
        writeEnd = -1;
        delete notifier_;
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }

    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    std::array<int, 2> pipe_{-1, -1};
    std::array<struct sigaction, kSignals.size()> before_{};
    QSocketNotifier* notifier_ = nullptr;
};

SessionEnd::SessionEnd(QObject* parent) : QObject(parent), watch_(std::make_unique<Watch>(this)) {}

SessionEnd::~SessionEnd() = default;

}  // namespace brisvane::platform
