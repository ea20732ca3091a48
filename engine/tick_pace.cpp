#include "engine/tick_pace.h"

namespace brisvane {

int MillisecondsToNextTick(int millisecond) {
    const int nextHalf = (millisecond / kTickMilliseconds + 1) * kTickMilliseconds;
    return nextHalf + kTickLagMilliseconds - millisecond;
}

}  // namespace brisvane
