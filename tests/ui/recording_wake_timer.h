// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop/wake_timer.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace brisvane::testing {

// Notes each call as "WakeAt(2026-12-23T06:30:00Z)" or "Cancel()".
class RecordingWakeTimer : public desktop::WakeTimer {
public:
    void WakeAt(const QDateTime& when) override {
        calls << QStringLiteral("WakeAt(%1)").arg(when.toUTC().toString(Qt::ISODate));
    }
    void Cancel() override { calls << QStringLiteral("Cancel()"); }

    QStringList calls;
};

}  // namespace brisvane::testing
