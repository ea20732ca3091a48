// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace brisvane::desktop {

// Tells the desktop that the alarm is ringing, beside the alert window: a
// notification that shows above whatever window the user is working in.
class RingNotice {
public:
    virtual ~RingNotice() = default;

    // Sends the notice for the alarm whose time the displays show as
    // `alarmText`, and returns at once. `raiseAlert` runs, from the event
    // loop, when the user picks the notice's default action.
    virtual void Show(const QString& alarmText, std::function<void()> raiseAlert) = 0;
    // Withdraws the notice last shown, if it is still there.
    virtual void Withdraw() = 0;
};

// On Linux, the desktop's notification server on the session bus
// (org.freedesktop.Notifications): a critical notice "WAKE UP !!!" with the
// alarm's time, which stays until it is withdrawn, clicked or closed. Every
// call goes out without waiting for the server's answer; the bus is first
// reached at the first ring. Without a session bus or a notification server
// the ring goes on without the notice, and standard error is told once. On
// Windows there is no notice: the alert's flash stands in for it.
class DesktopRingNotice : public RingNotice {
public:
    // Says why no notice was shown.
    using Report = std::function<void(const QString& message)>;

    // `applicationName` names the sender; `applicationId` is the desktop
    // entry's name, which is also the icon's. Tests pass the address of a bus
    // of their own and take the message; by default the notice goes through
    // the session bus and the message to standard error.
    DesktopRingNotice(QString applicationName, QString applicationId,
                      QString busAddress = QString(), Report report = nullptr);
    ~DesktopRingNotice() override;
    DesktopRingNotice(const DesktopRingNotice&) = delete;
    DesktopRingNotice& operator=(const DesktopRingNotice&) = delete;

    void Show(const QString& alarmText, std::function<void()> raiseAlert) override;
    void Withdraw() override;

private:
    class Notice;
    std::unique_ptr<Notice> notice_;
};

}  // namespace brisvane::desktop
