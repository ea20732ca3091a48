// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/failure_report.h"

#include "desktop/message_box.h"

#include <utility>

namespace brisvane::ui {

// Turns exceptions into message box reports, either at once around a handler or queued as text and
// shown later in the order added.
QString FailureText(const std::exception_ptr& failure) {
    try {
        // Rethrowing lets the catch clauses sort the exception by type; `failure` must not be
        // null.
        std::rethrow_exception(failure);
    } catch (const std::exception& known) {
        return QString::fromLocal8Bit(known.what());
    } catch (...) {
    }
    // Reached only by exceptions not derived from std::exception, which carry no what() text.
    return QStringLiteral("An unexpected failure occurred.");
}

bool RunReportingFailures(QWidget* parent, const desktop::MessageBox& messages,
                          const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (...) {
        // Must stay inside the catch block: std::current_exception() is null once no exception is
        // being handled.
        messages.Show(parent, FailureText(std::current_exception()));
    }
    return false;
}

void DeferredFailures::Add(const QString& report) { pending_.append(report); }

void DeferredFailures::ReportAll(QWidget* parent, const desktop::MessageBox& messages) {
    // Taken first: ticks run while a report is open and may add more.
    const QStringList reports = std::exchange(pending_, QStringList());
    // Reports added during this loop stay in `pending_` for another ReportAll call.
    for (const QString& report : reports) messages.Show(parent, report);
}

}  // namespace brisvane::ui
