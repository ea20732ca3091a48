/*
 * Constructs a window that stays top-level even when it has a parent, and takes over `showMain` by
 * move.
 */
#include "ui/credits_window.h"

namespace brisvane::ui {

CreditsWindow::CreditsWindow(const WindowServices& services, std::function<void()> showMain,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services), showMain_(std::move(showMain)) {
    setObjectName(QStringLiteral("Form5"));
}

CreditsWindow::~CreditsWindow() = default;

}  // namespace brisvane::ui
