// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QWidget;

namespace brisvane::desktop {
class MessageBox;
}

namespace brisvane::ui {

// The text that reports a failure: what failed and why.
QString FailureText(const std::exception_ptr& failure);

// Runs a handler; a failure escaping it is reported in a message box that
// names what failed and why, and the program goes on with its alarm armed.
// Returns false when the handler failed.
bool RunReportingFailures(QWidget* parent, const desktop::MessageBox& messages,
                          const std::function<void()>& handler);

// Failures of the steps of one tick, kept to be reported once the tick is
// over: a message box opened inside the ring would run further ticks in its
// event loop before the ring had finished.
class DeferredFailures {
public:
    // Keeps the report of a failure of one of the ring's steps.
    void Add(const QString& report);
    // Reports what was kept, oldest first, and forgets it.
    void ReportAll(QWidget* parent, const desktop::MessageBox& messages);

private:
    QStringList pending_;
};

}  // namespace brisvane::ui
