// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/time_of_day.h"

#include <memory>
#include <string>

namespace brisvane::platform {

// The user's long time format, always with hours, minutes and seconds and
// never with a time-zone name. Texts come out in the system's 8-bit encoding.
class LocaleTimeFormat : public TimeFormat {
public:
    // The locale the environment names for times (LC_ALL, LC_TIME, LANG).
    // Windows: the user's locale and long time format.
    LocaleTimeFormat();
    // A named locale such as "en_US" or "de_DE"; "C" or "" for the C locale.
    // Windows also takes "en-US"; "C", "" and unknown names give the
    // invariant locale's HH:mm:ss.
    explicit LocaleTimeFormat(const std::string& localeName);
    ~LocaleTimeFormat() override;

    std::string FormatTimeOfDay(TimeOfDay t) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brisvane::platform
