#pragma once

#include <QString>

#include <functional>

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

}  // namespace brisvane::desktop
