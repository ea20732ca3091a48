#include "ui/failure_report.h"

#include "desktop/message_box.h"

#include <QString>

namespace brisvane::ui {

bool RunReportingFailures(QWidget* parent, const desktop::MessageBox& messages,
                          const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& failure) {
        messages.Show(parent, QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        messages.Show(parent, QStringLiteral("An unexpected failure occurred."));
    }
    return false;
}

}  // namespace brisvane::ui
