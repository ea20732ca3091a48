#include "platform/desktop_launcher.h"

// windows.h comes after the program's headers: its macros (StartDoc among
// them) would otherwise rename the program's own declarations.
#include <windows.h>

#include <shellapi.h>  // needs windows.h first

namespace brisvane::platform {
namespace {

// The parameter text as one argument of the program's command line. A short
// path has no spaces, but on a volume without 8.3 names (the default on all
// but the system drive) the short form of a path is its long form, spaces and
// all: such a text is quoted, and the backslashes before the closing quote are
// doubled so that they stay backslashes. A text the user quoted already stays.
std::string OneArgument(const std::string& text) {
    if (text.find_first_of(" \t") == std::string::npos) return text;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text;
    const std::size_t end = text.find_last_not_of('\\') + 1;
    return '"' + text + std::string(text.size() - end, '\\') + '"';
}

}  // namespace

std::int32_t DesktopLauncher::Open(const std::string& file, const std::string& parameters,
                                   const std::string& directory) const {
    // The shell finds the bare file name in the working directory.
    const std::string argument = OneArgument(parameters);
    const HINSTANCE result = ShellExecuteA(GetDesktopWindow(), "Open", file.c_str(),
                                           argument.c_str(), directory.c_str(), SW_SHOWMINIMIZED);
    // Not a real instance handle: the shell's result code, above 32 when started.
    return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(result));
}

}  // namespace brisvane::platform
