// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main of the window tests that run on a screen scaled by 2, as a HiDPI desktop scales one;
// the offscreen platform stands in for the screen unless the caller chose another.

#include "support/scoped_environment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    brisvane::testing::ScopedEnvironment environment;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) environment.Set("QT_QPA_PLATFORM", "offscreen");
    environment.Set("QT_SCALE_FACTOR", "2");
    environment.Set("QT_SCREEN_SCALE_FACTORS", std::nullopt);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
