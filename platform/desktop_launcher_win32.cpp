// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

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

LaunchResult ShellExecuteResult(std::intptr_t code) {
    using Outcome = LaunchResult::Outcome;
    if (code > 32) return LaunchResult();
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
            return LaunchResult::Failed(Outcome::NoSuchProgram);
        case ERROR_PATH_NOT_FOUND:
            return LaunchResult::Failed(Outcome::NoSuchFolder);
        case SE_ERR_ACCESSDENIED:
            return LaunchResult::Failed(Outcome::NotExecutable);
        case 0:
        case SE_ERR_OOM:
            return LaunchResult::OtherFailure("the system is out of memory or resources");
        case ERROR_BAD_FORMAT:
            return LaunchResult::OtherFailure("it is not a program this system can run");
        case SE_ERR_SHARE:
            return LaunchResult::OtherFailure("it is in use by another program");
        case SE_ERR_ASSOCINCOMPLETE:
        case SE_ERR_NOASSOC:
            return LaunchResult::OtherFailure("no program is set to open files of its kind");
        case SE_ERR_DDETIMEOUT:
        case SE_ERR_DDEFAIL:
        case SE_ERR_DDEBUSY:
            return LaunchResult::OtherFailure("the shell could not hand it over");
        case SE_ERR_DLLNOTFOUND:
            return LaunchResult::OtherFailure("a library it needs was not found");
        default:
            return LaunchResult::OtherFailure("the shell answered " + std::to_string(code));
    }
}

void DesktopLauncher::Open(const std::string& file, const std::string& parameters,
                           const std::string& directory, LaunchDone done) const {
    // The shell finds the bare file name in the working directory.
    const std::string argument = OneArgument(parameters);
    const HINSTANCE result = ShellExecuteA(GetDesktopWindow(), "Open", file.c_str(),
                                           argument.c_str(), directory.c_str(), SW_SHOWMINIMIZED);
    // Not a real instance handle: the shell's result code, above 32 when started.
    done(ShellExecuteResult(reinterpret_cast<INT_PTR>(result)));
}

}  // namespace brisvane::platform
