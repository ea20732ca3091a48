#include "platform/short_path.h"

#include <windows.h>

namespace brisvane::platform {
namespace {

// The locators have always asked with a zero-filled buffer of 165 characters
// and told the call it holds 164.
constexpr DWORD kBufferChars = 165;
constexpr DWORD kBufferSize = 164;

}  // namespace

std::string ShortPathOf(const std::string& path) {
    char buffer[kBufferChars] = {};
    const DWORD length = GetShortPathNameA(path.c_str(), buffer, kBufferSize);
    // 0: the path does not exist. Above the size: the short form did not fit,
    // the call returned the size it needs and the buffer holds no path.
    if (length == 0 || length > kBufferSize) return {};
    return std::string(buffer, length);
}

}  // namespace brisvane::platform
