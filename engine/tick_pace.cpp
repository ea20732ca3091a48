#include "engine/tick_pace.h"

namespace brisvane {

int MillisecondsToNextTick(int millisecond) {
    return kTickMilliseconds + kTickLagMilliseconds - millisecond;
}

}  // namespace brisvane
