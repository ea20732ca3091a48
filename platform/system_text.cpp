#include "platform/system_text.h"

namespace brisvane::platform {

QString FromSystemText(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToSystemText(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace brisvane::platform
