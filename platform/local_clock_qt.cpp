#include "platform/local_clock.h"

#include <QTime>

namespace brisvane::platform {

TimeOfDay LocalClock::CurrentTimeOfDay() const {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

}  // namespace brisvane::platform
