// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

namespace brisvane::ui {

// The contrast ratio of two colours as the web's accessibility guidelines
// define it, from 1 (the same) to 21 (black and white).
double ContrastRatio(const QColor& first, const QColor& second);

// The lowest ratio at which normal-sized text stays readable.
inline constexpr double kReadableContrast = 4.5;

// The text colour to use on a background the program chose: `preferred`,
// usually the desktop's own, when it is readable there, else black or
// white, whichever stands out more.
QColor ReadableTextOn(const QColor& background, const QColor& preferred);

}  // namespace brisvane::ui
