#pragma once

#include <QString>

namespace brisvane::desktop {

// Opens a web address in the user's browser without waiting for it; false
// when no browser could be started.
bool OpenInBrowser(const QString& url);

}  // namespace brisvane::desktop
