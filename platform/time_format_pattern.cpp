#include "platform/time_format_pattern.h"

namespace brisvane::platform {

QString ClockPattern(const QString& longFormat) {
    QString pattern;
    bool quoted = false;
    bool hasSeconds = false;
    qsizetype lastMinute = -1;  // where seconds go when they are missing
    for (const QChar c : longFormat) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        if (!quoted && c == u's') hasSeconds = true;
        pattern += (c == QChar(0x202F) || c == QChar(0x00A0)) ? QChar(u' ') : c;
        if (!quoted && c == u'm') lastMinute = pattern.size();
    }
    if (!hasSeconds && lastMinute >= 0) pattern.insert(lastMinute, QStringLiteral(":ss"));
    if (!hasSeconds && lastMinute < 0) pattern = QStringLiteral("HH:mm:ss");
    return pattern.simplified();
}

}  // namespace brisvane::platform
