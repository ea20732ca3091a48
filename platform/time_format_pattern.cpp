// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/time_format_pattern.h"

namespace brisvane::platform {
namespace {

bool IsNoBreakSpace(QChar c) { return c == QChar(0x202F) || c == QChar(0x00A0); }
bool IsOpeningBracket(QChar c) { return c == u'(' || c == u'['; }
bool IsClosingBracket(QChar c) { return c == u')' || c == u']'; }

// What joined a zone to the rest of the format, as in "HH:mm:ss, t"; it goes
// with the zone when nothing stands on its other side.
bool IsLooseSeparator(QChar c) { return c.isSpace() || c == u','; }

// Seconds added after the minutes are set off as the minutes are from what
// stands before them: "H.mm" gives "H.mm.ss". After the hours themselves,
// a quote or the start, a colon.
QString SecondsAfter(const QString& pattern, qsizetype minutesStart) {
    const QChar before = minutesStart > 0 ? pattern[minutesStart - 1] : QChar(u':');
    const bool plain = before != u'\'' && before != u'h' && before != u'H';
    return (plain ? QString(before) : QStringLiteral(":")) + QStringLiteral("ss");
}

}  // namespace

QString ClockPattern(const QString& longFormat) {
    QString pattern;
    bool quoted = false;
    bool hasSeconds = false;
    qsizetype lastMinute = -1;    // where seconds go when they are missing
    qsizetype minutesStart = -1;  // where those minutes begin
    qsizetype openBracket = -1;   // brackets that held only the zone, "(t)", go with it
    bool zoneInBracket = false;
    for (const QChar c : longFormat) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted) {
            if (c == u't') {
                zoneInBracket = openBracket >= 0;
                continue;
            }
            if (c == u's') hasSeconds = true;
            if (IsOpeningBracket(c)) {
                openBracket = pattern.size();
                zoneInBracket = false;
            }
            if (IsClosingBracket(c) && zoneInBracket &&
                pattern.mid(openBracket + 1).trimmed().isEmpty()) {
                pattern.truncate(openBracket);
                openBracket = -1;
                zoneInBracket = false;
                continue;
            }
        }
        pattern += IsNoBreakSpace(c) ? QChar(u' ') : c;
        if (!quoted && c == u'm') {
            if (lastMinute != pattern.size() - 1) minutesStart = pattern.size() - 1;
            lastMinute = pattern.size();
        }
    }
    if (!hasSeconds && lastMinute >= 0) {
        pattern.insert(lastMinute, SecondsAfter(pattern, minutesStart));
    }
    if (!hasSeconds && lastMinute < 0) pattern = QStringLiteral("HH:mm:ss");
    while (!pattern.isEmpty() && IsLooseSeparator(pattern.back())) pattern.chop(1);
    while (!pattern.isEmpty() && IsLooseSeparator(pattern.front())) pattern.remove(0, 1);
    return pattern.simplified();
}

}  // namespace brisvane::platform
