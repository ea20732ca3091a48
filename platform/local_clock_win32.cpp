#include "platform/local_clock.h"

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX 1  // as the C++ library defines it
#include <windows.h>

namespace brisvane::platform {

TimeOfDay LocalClock::CurrentTimeOfDay() const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

}  // namespace brisvane::platform
