#include "platform/local_clock.h"

#include <windows.h>

namespace brisvane::platform {

TimeOfDay LocalClock::CurrentTimeOfDay() const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

}  // namespace brisvane::platform
