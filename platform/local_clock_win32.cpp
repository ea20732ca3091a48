#include "platform/local_clock.h"

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX 1  // as the C++ library defines it
#include <windows.h>

namespace brisvane::platform {

LocalTime LocalClock::Now() const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {DayNumberOf(now.wYear, now.wMonth, now.wDay),
            now.wHour * 3600 + now.wMinute * 60 + now.wSecond, now.wMilliseconds};
}

}  // namespace brisvane::platform
