// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/wake_timer.h"

#include "desktop/power_calls_win32.h"
#include "desktop/tell_once.h"

#include <utility>

namespace brisvane::desktop {
namespace {

// FILETIME counts 100-nanosecond ticks from 1601-01-01, 11644473600 seconds
// before the Unix epoch.
constexpr qint64 kEpochOffsetMs = Q_INT64_C(11644473600000);
constexpr qint64 kTicksPerMs = 10000;

// What a timer set without its wake-up leaves as the error: Windows says
// ERROR_NOT_SUPPORTED, wine passes on the kernel's own answer as
// ERROR_TIMER_RESUME_IGNORED, which mingw-w64's headers do not name.
constexpr DWORD kTimerResumeIgnored = 722;
bool SetWithoutWakeUp(DWORD error) {
    return error == ERROR_NOT_SUPPORTED || error == kTimerResumeIgnored;
}

// One waitable timer that resumes the machine when it falls due. Nothing waits
// on it: the wake-up alone is its work, and the tick rings once the machine runs.
class ResumeTimer final : public WakeTimer {
public:
    ResumeTimer(PowerCalls& calls, SystemWakeTimer::Report report)
        : calls_(calls), tell_(std::move(report)) {}

    ~ResumeTimer() override {
        if (timer_ == nullptr) return;
        calls_.CancelWaitableTimer(timer_);
        calls_.CloseHandle(timer_);
    }

    ResumeTimer(const ResumeTimer&) = delete;
    ResumeTimer& operator=(const ResumeTimer&) = delete;

    void WakeAt(const QDateTime& when) override {
        if (!when.isValid()) {
            Cancel();
            return;
        }
        if (timer_ == nullptr) timer_ = calls_.CreateWaitableTimer();
        if (timer_ == nullptr) {
            Tell(CallFailure("CreateWaitableTimerW", calls_.LastError()));
            return;
        }
        // A timer already set is set anew: its earlier due time is gone.
        const BOOL set = calls_.SetWaitableTimer(timer_, DueTimeOf(when), TRUE);
        const DWORD error = calls_.LastError();
        // Set without its wake-up, it still falls due while the machine runs.
        if (!set) {
            Tell(CallFailure("SetWaitableTimer", error));
        } else if (SetWithoutWakeUp(error)) {
            Tell(QStringLiteral("SetWaitableTimer: the timer is set, but the system cannot "
                                "resume from sleep for it (error %1)")
                     .arg(error));
        }
    }

    void Cancel() override {
        if (timer_ != nullptr) calls_.CancelWaitableTimer(timer_);
    }

private:
    void Tell(const QString& reason) {
        tell_(QStringLiteral("Brisvane: this machine cannot wake itself for the alarm, which "
                             "rings when the machine is next awake: %1")
                  .arg(reason));
    }

    PowerCalls& calls_;
    TellOnce tell_;
    HANDLE timer_ = nullptr;
};

}  // namespace

LARGE_INTEGER DueTimeOf(const QDateTime& when) {
    LARGE_INTEGER due;
    due.QuadPart = (when.toMSecsSinceEpoch() + kEpochOffsetMs) * kTicksPerMs;
    return due;
}

std::unique_ptr<WakeTimer> MakeResumeTimer(PowerCalls& calls, SystemWakeTimer::Report report) {
    return std::make_unique<ResumeTimer>(calls, std::move(report));
}

class SystemWakeTimer::Timer {
public:
    std::unique_ptr<WakeTimer> resume;
};

SystemWakeTimer::SystemWakeTimer(QString /*applicationId*/, QString /*busAddress*/, Report report)
    : timer_(
          std::make_unique<Timer>(Timer{MakeResumeTimer(SystemPowerCalls(), std::move(report))})) {}

SystemWakeTimer::~SystemWakeTimer() = default;

void SystemWakeTimer::WakeAt(const QDateTime& when) { timer_->resume->WakeAt(when); }

void SystemWakeTimer::Cancel() { timer_->resume->Cancel(); }

}  // namespace brisvane::desktop
