// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/ring_notice.h"

namespace brisvane::desktop {

// Windows: the alert's flash and the foreground are the notice.
class DesktopRingNotice::Notice {};

DesktopRingNotice::DesktopRingNotice(QString /*applicationName*/, QString /*applicationId*/,
                                     QString /*busAddress*/, Report /*report*/) {}

DesktopRingNotice::~DesktopRingNotice() = default;

void DesktopRingNotice::Show(const QString& /*alarmText*/, std::function<void()> /*raiseAlert*/) {}

void DesktopRingNotice::Withdraw() {}

}  // namespace brisvane::desktop
