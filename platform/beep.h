#pragma once

namespace brisvane::platform {

// The platform's default beep, once.
void DefaultBeep();

}  // namespace brisvane::platform
