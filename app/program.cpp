// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program.h"

#include "desktop/sleep_inhibitor.h"
#include "desktop/wake_timer.h"
#include "platform/system_text.h"

namespace brisvane::app {

Program::Program(const ProgramServices& services, QObject* parent)
    : QObject(parent),
      services_(services),
      alarm_(*services.windows.clock, *services.windows.format),
      window_(alarm_, services.windows),
      ring_(alarm_, window_, services, this) {
    connect(&alarm_, &AlarmClock::armedChanged, this, &Program::FollowArmed);
    connect(&window_, &ui::MainWindow::programEnded, this, &Program::ended);
}

Program::~Program() = default;

void Program::Start() {
    alarm_.Start();
    window_.show();
}

void Program::FollowArmed(const QDateTime& nextRing) {
    if (nextRing.isValid()) {
        // One lock however often the alarm is set: it keeps the time it was
        // first taken for.
        services_.sleepLock->Hold(QStringLiteral("Alarm set for ") +
                                  platform::FromSystemText(alarm_.State().AlarmText));
        services_.wakeTimer->WakeAt(nextRing);
    } else {
        services_.sleepLock->Release();
        services_.wakeTimer->Cancel();
    }
}

}  // namespace brisvane::app
