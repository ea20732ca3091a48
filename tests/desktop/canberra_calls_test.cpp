// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/canberra_calls.h"

#include <gtest/gtest.h>

namespace brisvane::desktop {
namespace {

TEST(CanberraCallsTest, TheInstalledLibraryGivesEveryCall) {
    QString error;
    const std::optional<CanberraCalls> calls =
        LoadCanberra(QString::fromLatin1(kCanberraLibrary), &error);
    ASSERT_TRUE(calls) << error.toStdString();
    EXPECT_NE(calls->contextCreate, nullptr);
    EXPECT_NE(calls->contextDestroy, nullptr);
    EXPECT_NE(calls->contextChangeProps, nullptr);
    EXPECT_NE(calls->contextPlayFull, nullptr);
    EXPECT_NE(calls->contextCancel, nullptr);
    EXPECT_NE(calls->proplistCreate, nullptr);
    EXPECT_NE(calls->proplistDestroy, nullptr);
    EXPECT_NE(calls->proplistSets, nullptr);
    ASSERT_NE(calls->strerror, nullptr);
    EXPECT_STREQ(calls->strerror(CA_ERROR_NOTFOUND), "File or data not found");
}

// A missing library, and one by the name that is not libcanberra (zlib,
// which Qt itself needs), give no calls and say why.
TEST(CanberraCallsTest, NoCallsFromALibraryThatIsMissingOrAnother) {
    struct Case {
        const char* fileName;
        const char* reasonNames;
    };
    for (const Case& c : {Case{"libcanberra-not-here.so.0", "libcanberra-not-here"},
                          Case{"libz.so.1", "ca_context_create"}}) {
        QString error;
        EXPECT_FALSE(LoadCanberra(QString::fromLatin1(c.fileName), &error)) << c.fileName;
        EXPECT_TRUE(error.contains(QLatin1String(c.reasonNames)))
            << c.fileName << ": " << error.toStdString();
    }
}

}  // namespace
}  // namespace brisvane::desktop
