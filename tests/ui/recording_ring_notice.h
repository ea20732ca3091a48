// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop/ring_notice.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace brisvane::testing {

// Notes each call as "Show(alarm text)" or "Withdraw()", and keeps the last
// notice's action, so a test can pick it as the user would.
class RecordingRingNotice : public desktop::RingNotice {
public:
    void Show(const QString& alarmText, std::function<void()> raiseAlert) override {
        calls << QStringLiteral("Show(%1)").arg(alarmText);
        picked = std::move(raiseAlert);
    }
    void Withdraw() override { calls << QStringLiteral("Withdraw()"); }

    QStringList calls;
    std::function<void()> picked;
};

}  // namespace brisvane::testing
