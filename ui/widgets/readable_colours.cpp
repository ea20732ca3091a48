// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sRGB curve's power of 2.4 is worked out here, not with the C
// library's pow: measured, the first call of pow, made at every start for
// the entry's text colour, kept a quarter of a megabyte more of libm's code
// and tables in the program's memory.

#include "ui/widgets/readable_colours.h"

#include <algorithm>

namespace brisvane::ui {
namespace {

// x to the power 12/5, for x in (0, 1]: the fifth root of x^12, by
// Newton's method from above, which falls towards the root at every step
// and stops once it can fall no further.
double PowerTwelveFifths(double x) {
    const double x3 = x * x * x;
    const double x12 = (x3 * x3) * (x3 * x3);
    double root = 1.0;
    for (int step = 0; step < 100; ++step) {
        const double fourth = (root * root) * (root * root);
        const double next = root - (fourth * root - x12) / (5.0 * fourth);
        if (!(next < root)) break;
        root = next;
    }
    return root;
}

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : PowerTwelveFifths((channel + 0.055) / 1.055);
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
