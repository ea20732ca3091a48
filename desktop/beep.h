#pragma once

namespace brisvane::desktop {

// The platform's default beep, once.
void DefaultBeep();

}  // namespace brisvane::desktop
