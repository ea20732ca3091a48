#include "desktop/alarm_sound.h"

#include <QThread>

namespace brisvane::desktop {

// Windows keeps its platform beep: there is no sound thread and no fallback.
class AlarmSound::Player {};

AlarmSound::~AlarmSound() = default;

void AlarmSound::Play() { platformBeep_(); }

}  // namespace brisvane::desktop
