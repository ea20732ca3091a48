#include "platform/web_browser.h"

namespace brisvane::platform {

bool OpenInBrowser(const QString& /*url*/) { return false; }

}  // namespace brisvane::platform
