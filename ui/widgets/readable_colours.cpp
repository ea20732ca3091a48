// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/readable_colours.h"

#include <algorithm>
#include <cmath>

namespace brisvane::ui {
namespace {

// Turns each colour into one luminance, compares two of them as a ratio, and picks a text colour
// by that ratio.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // Lighter over darker, so the order of the arguments does not matter; white and black give
    // 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableTextOn(const QColor& background, const QColor& preferred) {
    if (ContrastRatio(preferred, background) >= kReadableContrast) return preferred;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // On grey 128 black reaches about 5.3 and white 3.9, so black wins, as it would a tie.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

}  // namespace brisvane::ui
