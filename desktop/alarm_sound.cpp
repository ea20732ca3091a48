// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/alarm_sound.h"

#include <QThread>

#include <utility>

namespace brisvane::desktop {

AlarmSound::AlarmSound(QString applicationName, QString applicationId,
                       std::function<void()> platformBeep, std::chrono::milliseconds startBound,
                       QObject* parent)
    : QObject(parent),
      applicationName_(std::move(applicationName)),
      applicationId_(std::move(applicationId)),
      platformBeep_(std::move(platformBeep)) {
    startBound_.setSingleShot(true);
    // A coarse timer may end up to 5 % early, before the bound is over.
    startBound_.setTimerType(Qt::PreciseTimer);
    startBound_.setInterval(startBound);
}

}  // namespace brisvane::desktop
