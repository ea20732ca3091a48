#include "ui/homepage.h"

namespace brisvane::ui {

void RunHomepageCommand(QWidget* /*parent*/, const WindowServices& /*services*/) {}

}  // namespace brisvane::ui
