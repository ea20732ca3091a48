// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace brisvane::ui {

// The windows are laid out in twips, 1440 to the inch: 15 to a pixel at 96
// dots per inch. Qt's device-independent pixels are those 96-dpi pixels, so
// high-DPI scaling does the rest.
inline constexpr int kTwipsPerPixel = 15;

constexpr int Pixels(int twips) { return twips / kTwipsPerPixel; }

// Left, top, width, height in twips, as the window tables give them.
constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

constexpr QPoint TwipsPoint(int left, int top) { return QPoint(Pixels(left), Pixels(top)); }

constexpr QSize TwipsSize(int width, int height) { return QSize(Pixels(width), Pixels(height)); }

}  // namespace brisvane::ui
