// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/time_of_day.h"

#include <cctype>

namespace brisvane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Reads one or two decimal digits at `pos`; advances `pos` past them.
std::optional<int> ReadNumber(const std::string& text, std::size_t& pos) {
    std::size_t digits = 0;
    int value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        if (++digits > 2) return std::nullopt;
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<TimeOfDay> ParseTimeText(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;

    // The designator: the last two characters, AM or PM in any case.
    if (end - begin < 2) return std::nullopt;
    const char first = Upper(text[end - 2]);
    if ((first != 'A' && first != 'P') || Upper(text[end - 1]) != 'M') return std::nullopt;
    const bool pm = first == 'P';
    end -= 2;
    while (end > begin && IsBlank(text[end - 1])) --end;

    // What stands before it must be exactly H[:MM[:SS]]; anything else (a
    // second designator, a date, another separator, words) is rejected.
    const std::string body = text.substr(begin, end - begin);
    std::size_t pos = 0;
    const std::optional<int> hour = ReadNumber(body, pos);
    if (!hour) return std::nullopt;
    int parts[2] = {0, 0};
    for (int& part : parts) {
        if (pos == body.size()) break;
        if (body[pos] != ':') return std::nullopt;
        ++pos;
        const std::optional<int> value = ReadNumber(body, pos);
        if (!value || *value > 59) return std::nullopt;
        part = *value;
    }
    if (pos != body.size()) return std::nullopt;

    int hour24 = *hour;
    if (hour24 > 23) return std::nullopt;
    if (hour24 >= 1 && hour24 <= 12) {
        // The usual 12-hour reading: 12 AM is midnight, 12 PM noon.
        hour24 = (hour24 % 12) + (pm ? 12 : 0);
    }
    // Hours 0 and 13 to 23 exist only on the 24-hour clock: the designator is ignored.
    return hour24 * 3600 + parts[0] * 60 + parts[1];
}

}  // namespace brisvane
