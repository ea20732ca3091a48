#pragma once

#include <QStringList>

namespace brisvane::platform {

// The drives a user would browse, by mount path (the root first).
QStringList BrowsableDrives();

}  // namespace brisvane::platform
