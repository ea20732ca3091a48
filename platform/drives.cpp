/*
 * Gives a fixed one-entry list without querying the system's mounts.
 */
#include "platform/drives.h"

namespace brisvane::platform {

QStringList BrowsableDrives() { return {QStringLiteral("/")}; }

}  // namespace brisvane::platform
