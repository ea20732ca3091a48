// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace brisvane::testing {

// The base of a test suite whose tests run Qt's event loop: the application
// object (Application: QCoreApplication, or QGuiApplication where the tests
// need the GUI) lives while the suite's tests run, unless one already exists.
template <typename Application = QCoreApplication>
class ApplicationSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            application_ = std::make_unique<Application>(argc_, argv_);
        }
    }
    static void TearDownTestSuite() { application_.reset(); }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "brisvane_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<Application> application_;
};

}  // namespace brisvane::testing
