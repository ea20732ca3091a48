#pragma once

#include <QString>

#include <string>

namespace brisvane::platform {

// The engine and the settings files hold texts in the system's 8-bit
// encoding; the windows hold Qt strings. These convert at that border.
QString FromSystemText(const std::string& text);
std::string ToSystemText(const QString& text);

}  // namespace brisvane::platform
