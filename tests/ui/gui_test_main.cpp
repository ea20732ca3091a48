// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main of every window test: runs under the offscreen platform unless
// the caller chose another, before the application object exists.

#include "support/scoped_environment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    brisvane::testing::ScopedEnvironment environment;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) environment.Set("QT_QPA_PLATFORM", "offscreen");
    // The windows are measured in unscaled pixels, whatever scale the caller's desktop sets.
    environment.Set("QT_SCALE_FACTOR", std::nullopt);
    environment.Set("QT_SCREEN_SCALE_FACTORS", std::nullopt);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
