#pragma once

#include "ui/window_services.h"

class QWidget;

namespace brisvane::ui {

// The homepage command: opens the homepage's index.html in the user's
// browser without waiting; a browser that cannot be started is reported.
void RunHomepageCommand(QWidget* parent, const WindowServices& services);

}  // namespace brisvane::ui
