#include "desktop/beep.h"

#include <QApplication>

namespace brisvane::desktop {

void DefaultBeep() { QApplication::beep(); }

}  // namespace brisvane::desktop
