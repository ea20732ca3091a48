// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace brisvane::desktop {

// Keeps the machine from idling into sleep while an alarm is armed. Tests
// pass a recording one.
class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;
    // Holds the one lock, naming `why`. A lock already held, or being taken,
    // is kept as it is: there is never a second one.
    virtual void Hold(const QString& why) = 0;
    // Lets the machine sleep again.
    virtual void Release() = 0;
};

// On Linux, logind's inhibitor lock on the system bus: what "sleep:idle",
// mode "block", taken without waiting for the bus's answer and held as long
// as its descriptor is open. The bus is first reached at the first Hold.
// Without a system bus or logind, or when logind refuses, the program goes on
// without the lock and says so once on standard error. A lock lost while the
// alarm is armed is taken again: when logind comes back (a restart ends every
// lock it held), and when a system bus that went away is there again. On
// Windows, the GUI thread's execution state (SetThreadExecutionState).
class SystemSleepInhibitor : public SleepInhibitor {
public:
    // Says why the machine is not kept awake.
    using Report = std::function<void(const QString& message)>;

    // How often a bus that went away is looked for while the alarm is armed.
    static constexpr std::chrono::milliseconds kBusRetry{10000};

    // What the lock keeps from happening.
    enum class What {
        // While an alarm is armed: sleep on its own ("sleep:idle"; on Windows
        // the system kept required for as long as the lock is held).
        Sleep,
        // From a ring until it is answered: the lid's suspend, which a machine
        // woken for the ring with its lid closed would otherwise go back to
        // ("handle-lid-switch"; on Windows the display turned on once).
        LidSwitch,
    };

    // `who` names the program in the lock. Tests pass the address of a bus of
    // their own, take the message and look for a lost bus more often; by
    // default the lock goes through the system bus and the message to
    // standard error.
    explicit SystemSleepInhibitor(QString who, What what = What::Sleep,
                                  QString busAddress = QString(), Report report = nullptr,
                                  std::chrono::milliseconds busRetry = kBusRetry);
    ~SystemSleepInhibitor() override;
    SystemSleepInhibitor(const SystemSleepInhibitor&) = delete;
    SystemSleepInhibitor& operator=(const SystemSleepInhibitor&) = delete;

    void Hold(const QString& why) override;
    void Release() override;

private:
    class Lock;
    std::unique_ptr<Lock> lock_;
};

}  // namespace brisvane::desktop
