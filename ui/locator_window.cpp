/*
 * Holds the location text of one locator window, whose kind picks its object name at construction.
 * The alarm state and the services are kept by reference, so both must outlive the window.
 */
#include "ui/locator_window.h"

#include "engine/alarm_state.h"

namespace brisvane::ui {

LocatorWindow::LocatorWindow(LocatorKind kind, AlarmState& state, const WindowServices& services,
                             std::function<void()> showMain, QWidget* parent)
    : QWidget(parent, Qt::Window),
      kind_(kind),
      state_(state),
      services_(services),
      showMain_(std::move(showMain)) {
    setObjectName(kind_ == LocatorKind::Player ? QStringLiteral("Form3") : QStringLiteral("Form4"));
}

LocatorWindow::~LocatorWindow() = default;

void LocatorWindow::SetLocation(const QString& location) { location_ = location; }

QString LocatorWindow::Location() const { return location_; }

}  // namespace brisvane::ui
