#pragma once

#include <exception>
#include <functional>

class QWidget;

namespace brisvane::desktop {
class MessageBox;
}

namespace brisvane::ui {

// Runs a handler; a failure escaping it is reported in a message box that
// names what failed and why, and the program goes on with its alarm armed.
// Returns false when the handler failed.
bool RunReportingFailures(QWidget* parent, const desktop::MessageBox& messages,
                          const std::function<void()>& handler);

}  // namespace brisvane::ui
