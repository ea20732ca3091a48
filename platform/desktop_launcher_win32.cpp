#include "platform/desktop_launcher.h"

// windows.h comes after the program's headers: its macros (StartDoc among
// them) would otherwise rename the program's own declarations.
#include <windows.h>

#include <shellapi.h>  // needs windows.h first

namespace brisvane::platform {

std::int32_t DesktopLauncher::Open(const std::string& file, const std::string& parameters,
                                   const std::string& directory) const {
    // The shell finds the bare file name in the working directory. The
    // parameter text goes as it is, unquoted: a short path has no spaces.
    const HINSTANCE result = ShellExecuteA(GetDesktopWindow(), "Open", file.c_str(),
                                           parameters.c_str(), directory.c_str(), SW_SHOWMINIMIZED);
    // Not a real instance handle: the shell's result code, above 32 when started.
    return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(result));
}

}  // namespace brisvane::platform
