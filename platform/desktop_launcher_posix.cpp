// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/desktop_launcher.h"

#include "platform/detached_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace brisvane::platform {
namespace {

using Outcome = LaunchResult::Outcome;

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsProgram(const std::string& path) {
    return IsRegularFile(path) && ::access(path.c_str(), X_OK) == 0;
}

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A path that still names the same file once the child has changed folder.
std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) return path;
    return Joined(here, path);
}

// The shell looks for the file in the working directory first, then, for a
// bare name, along PATH. Gives the program's absolute path, or false and the
// result that says why there is none.
bool FindProgram(const std::string& file, const std::string& directory, std::string& program,
                 Outcome& whyNot) {
    const std::string inDirectory =
        file[0] == '/' ? file : Joined(directory.empty() ? std::string(".") : directory, file);
    if (IsProgram(inDirectory)) {
        program = Absolute(inDirectory);
        return true;
    }
    // A file of that name that is no program: said so, unless PATH has one.
    whyNot = IsRegularFile(inDirectory) ? Outcome::NotExecutable : Outcome::NoSuchProgram;
    if (file.find('/') != std::string::npos) return false;

    const char* path = std::getenv("PATH");
    const std::string searched = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= searched.size()) {
        std::size_t end = searched.find(':', start);
        if (end == std::string::npos) end = searched.size();
        // An empty entry is the current folder.
        const std::string entry = searched.substr(start, end - start);
        const std::string candidate = Joined(entry.empty() ? std::string(".") : entry, file);
        if (IsProgram(candidate)) {
            program = Absolute(candidate);
            return true;
        }
        start = end + 1;
    }
    return false;
}

LaunchResult OutOfResources(int error) {
    return LaunchResult::OtherFailure(error == ENOMEM ? "there is not enough memory"
                                                      : "the system is out of resources");
}

LaunchResult ResultOf(const DetachedEnd& end, const std::string& program) {
    switch (end.failed) {
        case DetachedEnd::Failed::Nothing:
            return LaunchResult();
        case DetachedEnd::Failed::Folder:
            return LaunchResult::Failed(end.error == EACCES ? Outcome::NotExecutable
                                                            : Outcome::NoSuchFolder);
        case DetachedEnd::Failed::Exec:
            break;
    }
    switch (end.error) {
        case ENOENT:
            // The file is there, so its interpreter is not.
            if (!IsRegularFile(program)) return LaunchResult::Failed(Outcome::NoSuchProgram);
            [[fallthrough]];
        case ENOEXEC:
        case ELIBBAD:
            return LaunchResult::OtherFailure("it is not a program this system can run");
        case EACCES:
        case EPERM:
            return LaunchResult::Failed(Outcome::NotExecutable);
        default:
            return OutOfResources(end.error);
    }
}

// Finds the program and starts it; answers at once when it cannot, else
// from the event loop once the system has tried to run it.
void Launch(const std::string& file, const std::string& parameters, const std::string& directory,
            const LaunchDone& done) {
    if (file.empty()) return done(LaunchResult::Failed(Outcome::NoSuchProgram));
    if (!directory.empty()) {
        struct stat info {};
        if (::stat(directory.c_str(), &info) != 0) {
            return done(LaunchResult::Failed(errno == EACCES ? Outcome::NotExecutable
                                                             : Outcome::NoSuchFolder));
        }
        if (!S_ISDIR(info.st_mode)) return done(LaunchResult::Failed(Outcome::NoSuchFolder));
    }
    DetachedProgram program;
    Outcome whyNot = Outcome::NoSuchProgram;
    if (!FindProgram(file, directory, program.path, whyNot)) {
        return done(LaunchResult::Failed(whyNot));
    }
    // One argument, exactly as stored, and none when there is no song.
    if (!parameters.empty()) program.arguments.push_back(parameters);
    program.directory = directory;
    const int error = StartDetached(program, [done, path = program.path](const DetachedEnd& end) {
        done(ResultOf(end, path));
    });
    if (error != 0) done(OutOfResources(error));
}

}  // namespace

void DesktopLauncher::Open(const std::string& file, const std::string& parameters,
                           const std::string& directory, LaunchDone done) const {
    try {
        Launch(file, parameters, directory, done);
    } catch (...) {
        // Only memory can fail before the start is tried.
        done(OutOfResources(ENOMEM));
    }
}

}  // namespace brisvane::platform
