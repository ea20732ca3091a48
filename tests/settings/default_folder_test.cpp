// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/settings_files.h"

#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>

namespace brisvane {
namespace {

// Checks how the settings folder is chosen, in two layers. The table drives SettingsFolderFrom
// with plain arguments, so every combination can be tried without touching the process
// environment. The DefaultFolder tests then set real variables and check that
// DefaultSettingsFolder follows the same order, down to the home folder in the user database.
struct FolderCase {
    const char* name;
    // In this and the next two fields nullptr means unset, which is a different case from the
    // empty text, though both are passed over.
    const char* configHome;
    const char* home;
    const char* userDatabaseHome;
    std::string folder;  // empty: no folder at all
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class FolderRule : public ::testing::TestWithParam<FolderCase> {};

// XDG_CONFIG_HOME first, then HOME, then the user database; a value that is
// not an absolute path is no folder, and without any the settings have none.
TEST_P(FolderRule, TakesTheFirstAbsoluteFolder) {
    const FolderCase& c = GetParam();
    EXPECT_EQ(SettingsFolderFrom(c.configHome, c.home, c.userDatabaseHome).string(), c.folder);
}

// The configuration folder gets only "/brisvane" added, while a home folder gets
// "/.config/brisvane". In ConfigHomeRelative, "config" is not absolute, so the choice moves on to
// "/home/sleeper" and gives "/home/sleeper/.config/brisvane".
const FolderCase kFolderCases[] = {
    {"ConfigHomeSet", "/srv/config", "/home/sleeper", "/home/db", "/srv/config/brisvane"},
    {"ConfigHomeUnset", nullptr, "/home/sleeper", "/home/db", "/home/sleeper/.config/brisvane"},
    {"ConfigHomeEmpty", "", "/home/sleeper", "/home/db", "/home/sleeper/.config/brisvane"},
    {"ConfigHomeRelative", "config", "/home/sleeper", "/home/db", "/home/sleeper/.config/brisvane"},
    {"ConfigHomeWithoutHome", "/srv/config", nullptr, nullptr, "/srv/config/brisvane"},
    {"HomeUnset", nullptr, nullptr, "/home/db", "/home/db/.config/brisvane"},
    {"HomeEmpty", nullptr, "", "/home/db", "/home/db/.config/brisvane"},
    {"HomeRelative", nullptr, "sleeper", "/home/db", "/home/db/.config/brisvane"},
    {"NoHomeAnywhere", nullptr, nullptr, nullptr, ""},
    {"OnlyEmptyValues", "", "", "", ""},
    {"OnlyRelativeValues", "config", ".", "home", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, FolderRule, ::testing::ValuesIn(kFolderCases),
                         [](const ::testing::TestParamInfo<FolderCase>& info) {
                             return info.param.name;
                         });

TEST(DefaultFolder, FollowsTheEnvironment) {
    testing::ScopedEnvironment environment;
    // HOME is usable from the start, so the first check shows that XDG_CONFIG_HOME wins over it,
    // not merely that it is read.
    environment.Set("HOME", "/home/sleeper");
    environment.Set("XDG_CONFIG_HOME", "/srv/config");
    EXPECT_EQ(DefaultSettingsFolder().string(), "/srv/config/brisvane");
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(DefaultSettingsFolder().string(), "/home/sleeper/.config/brisvane");
}

TEST(DefaultFolder, WithoutAUsableHomeAsksTheUserDatabase) {
    const passwd* user = ::getpwuid(::getuid());
    // The expected text is built from this entry, so without an absolute home folder there is
    // nothing to compare with.
    if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/') {
        GTEST_SKIP() << "the user database has no home folder for this user";
    }
    // Copied into a string now, because a later getpwuid call may overwrite the entry that user
    // points to.
    const std::string expected = std::string(user->pw_dir) + "/.config/brisvane";
    testing::ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    // Unset, empty and relative are the three ways HOME can be unusable; each must lead to the
    // same folder.
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("relative")}) {
        environment.Set("HOME", home);
        EXPECT_EQ(DefaultSettingsFolder().string(), expected) << home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace brisvane
