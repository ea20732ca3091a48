// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace brisvane::desktop {

// Wakes the machine from sleep for the next ring, so that an alarm armed in
// the evening rings in the morning even when the machine was put to sleep
// meanwhile (by its lid, or by the user). There is at most one wake-up at a
// time. Every call returns at once; the system's answer comes later.
class WakeTimer {
public:
    virtual ~WakeTimer() = default;
    // Sets the wake-up for `when`, in place of any earlier one.
    virtual void WakeAt(const QDateTime& when) = 0;
    // Takes the wake-up off, if one is set.
    virtual void Cancel() = 0;
};

// The system's wake-up: on Linux a timer unit of the user's service manager
// (systemd, on the session bus) with WakeSystem=true; on Windows a waitable
// timer that resumes the machine. Where the machine cannot be woken for the
// program (no service manager, a refusal, a system without wake timers), the
// program goes on without it and says so once, through `report` (standard
// error by default).
class SystemWakeTimer : public WakeTimer {
public:
    using Report = std::function<void(const QString& message)>;

    // `applicationId` names the wake-up (the desktop entry's name). Tests
    // pass the address of a bus of their own and take the message.
    explicit SystemWakeTimer(QString applicationId, QString busAddress = QString(),
                             Report report = nullptr);
    ~SystemWakeTimer() override;
    SystemWakeTimer(const SystemWakeTimer&) = delete;
    SystemWakeTimer& operator=(const SystemWakeTimer&) = delete;

    void WakeAt(const QDateTime& when) override;
    void Cancel() override;

private:
    class Timer;
    std::unique_ptr<Timer> timer_;
};

}  // namespace brisvane::desktop
