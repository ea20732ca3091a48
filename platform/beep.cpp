/*
 * Hands the beep to Qt, keeping Qt's headers out of beep.h.
 */
#include "platform/beep.h"

#include <QApplication>

namespace brisvane::platform {

void DefaultBeep() { QApplication::beep(); }

}  // namespace brisvane::platform
