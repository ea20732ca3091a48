// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop/sleep_inhibitor.h"

#include <QString>
#include <QStringList>

namespace brisvane::testing {

// Notes each call as "Hold(why)" or "Release()".
class RecordingSleepInhibitor : public desktop::SleepInhibitor {
public:
    void Hold(const QString& why) override { calls << QStringLiteral("Hold(%1)").arg(why); }
    void Release() override { calls << QStringLiteral("Release()"); }

    QStringList calls;
};

}  // namespace brisvane::testing
