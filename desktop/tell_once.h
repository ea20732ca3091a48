// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstdio>
#include <functional>
#include <utility>

namespace brisvane::desktop {

// Tells of a problem the program works around once a run: every ring or
// arming that meets it again would say the same. The message goes to
// `report` when one is given (the tests take it), else to standard error.
class TellOnce {
public:
    using Report = std::function<void(const QString& message)>;

    explicit TellOnce(Report report = nullptr) : report_(std::move(report)) {}

    void operator()(const QString& message) {
        if (told_) return;
        told_ = true;
        if (report_) {
            report_(message);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(message));
        }
    }

private:
    Report report_;
    bool told_ = false;
};

}  // namespace brisvane::desktop
