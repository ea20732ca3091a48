// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/sleep_inhibitor.h"

#include "desktop/power_calls_win32.h"
#include "desktop/tell_once.h"

#include <utility>

namespace brisvane::desktop {
namespace {

// Windows keeps no lock object: a thread states what it needs, and the
// system honours it while the thread lives.
class ExecutionStateLock final : public SleepInhibitor {
public:
    ExecutionStateLock(QString who, SystemSleepInhibitor::What what, PowerCalls& calls,
                       SystemSleepInhibitor::Report report)
        : who_(std::move(who)), what_(what), calls_(calls), tell_(std::move(report)) {}

    ~ExecutionStateLock() override { Release(); }

    void Hold(const QString& /*why*/) override {
        if (held_) return;
        if (what_ == SystemSleepInhibitor::What::Sleep) {
            // Continuous until stated otherwise; the display may still go off.
            if (State(ES_CONTINUOUS | ES_SYSTEM_REQUIRED)) {
                held_ = true;
            } else {
                Tell(QStringLiteral("the machine may sleep while the alarm is set"));
            }
        } else {
            // Not continuous: turns the display on and restarts its idle
            // count, once, as a key press would.
            held_ = true;
            if (!State(ES_DISPLAY_REQUIRED)) {
                Tell(QStringLiteral("the display may stay off while the alarm rings"));
            }
        }
    }

    void Release() override {
        if (!held_) return;
        held_ = false;
        // The display's one-off call left nothing to take back.
        if (what_ == SystemSleepInhibitor::What::Sleep) State(ES_CONTINUOUS);
    }

private:
    bool State(EXECUTION_STATE flags) {
        if (calls_.SetThreadExecutionState(flags) != 0) return true;
        error_ = calls_.LastError();
        return false;
    }

    void Tell(const QString& what) {
        tell_(QStringLiteral("%1: %2: %3")
                  .arg(who_, what, CallFailure("SetThreadExecutionState", error_)));
    }

    const QString who_;
    const SystemSleepInhibitor::What what_;
    PowerCalls& calls_;
    TellOnce tell_;
    DWORD error_ = ERROR_SUCCESS;
    bool held_ = false;
};

}  // namespace

std::unique_ptr<SleepInhibitor> MakeExecutionStateLock(const QString& who,
                                                       SystemSleepInhibitor::What what,
                                                       PowerCalls& calls,
                                                       SystemSleepInhibitor::Report report) {
    return std::make_unique<ExecutionStateLock>(who, what, calls, std::move(report));
}

class SystemSleepInhibitor::Lock {
public:
    std::unique_ptr<SleepInhibitor> state;
};

SystemSleepInhibitor::SystemSleepInhibitor(QString who, What what, QString /*busAddress*/,
                                           Report report, std::chrono::milliseconds /*busRetry*/)
    : lock_(std::make_unique<Lock>(
          Lock{MakeExecutionStateLock(who, what, SystemPowerCalls(), std::move(report))})) {}

SystemSleepInhibitor::~SystemSleepInhibitor() = default;

void SystemSleepInhibitor::Hold(const QString& why) { lock_->state->Hold(why); }

void SystemSleepInhibitor::Release() { lock_->state->Release(); }

}  // namespace brisvane::desktop
