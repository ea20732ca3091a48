// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "alarm/next_ring.h"

#include <QTimeZone>

#include <array>

namespace brisvane {
namespace {

// The local clock's offset from UTC at `utc`, in seconds.
int OffsetAt(qint64 utc) { return QDateTime::fromSecsSinceEpoch(utc).offsetFromUtc(); }

}  // namespace

QDateTime NextRingMoment(const AlarmState& state) {
    if (!state.AlarmTime || !state.RungDay) return QDateTime();
    // The occurrence after the latest one that needs no ring (alarm_state.h),
    // as the seconds its wall-clock reading would have in UTC.
    const QDate date = QDate::fromJulianDay(*state.RungDay + 1);
    const qint64 wall =
        QDateTime(date, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() + *state.AlarmTime;

    // The local clock shows the reading at `wall - offset` for each offset it
    // has around then; the earliest of those is the first time it shows it.
    constexpr qint64 kHalfDay = 12 * 3600;
    const std::array<int, 2> offsets = {OffsetAt(wall - kHalfDay), OffsetAt(wall + kHalfDay)};
    qint64 first = 0;
    bool shown = false;
    for (const int offset : offsets) {
        const qint64 utc = wall - offset;
        if (OffsetAt(utc) != offset || (shown && utc >= first)) continue;
        first = utc;
        shown = true;
    }
    if (shown) return QDateTime::fromSecsSinceEpoch(first);

    // The clock skips the reading: it rings at the skip, which lies between
    // the reading at the earlier offset and at the later.
    qint64 before = wall - offsets[1];
    qint64 after = wall - offsets[0];
    while (after - before > 1) {
        const qint64 middle = before + (after - before) / 2;
        (OffsetAt(middle) == offsets[0] ? before : after) = middle;
    }
    return QDateTime::fromSecsSinceEpoch(after);
}

}  // namespace brisvane
