#include "settings/settings_files.h"

#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace brisvane {
namespace {

struct FolderCase {
    const char* name;
    std::optional<std::string> configHome;
    std::string folder;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class DefaultFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DefaultFolder, FollowsTheXdgConfigHomeRule) {
    testing::ScopedEnvironment environment;
    environment.Set("HOME", "/home/sleeper");
    environment.Set("XDG_CONFIG_HOME", GetParam().configHome);
    EXPECT_EQ(DefaultSettingsFolder().string(), GetParam().folder);
}

// A relative or empty XDG_CONFIG_HOME is invalid and ignored.
const FolderCase kFolderCases[] = {
    {"Set", "/srv/config", "/srv/config/brisvane"},
    {"Unset", std::nullopt, "/home/sleeper/.config/brisvane"},
    {"Empty", "", "/home/sleeper/.config/brisvane"},
    {"Relative", "config", "/home/sleeper/.config/brisvane"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DefaultFolder, ::testing::ValuesIn(kFolderCases),
                         [](const ::testing::TestParamInfo<FolderCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace brisvane
