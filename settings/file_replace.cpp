#include "settings/file_replace.h"

#include <random>

namespace brisvane {
namespace {

constexpr std::size_t kSuffixLength = 6;
constexpr char kSuffixCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string TemporaryPrefixFor(const std::string& fileName) {
    return "." + fileName + ".brisvane-tmp-";
}

std::string TemporaryNameFor(const std::string& fileName) {
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kSuffixCharacters - 2);
    std::string name = TemporaryPrefixFor(fileName);
    for (std::size_t i = 0; i < kSuffixLength; ++i) name += kSuffixCharacters[pick(random)];
    return name;
}

bool IsTemporaryNameFor(const std::string& name, const std::string& fileName) {
    const std::string prefix = TemporaryPrefixFor(fileName);
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

}  // namespace brisvane
