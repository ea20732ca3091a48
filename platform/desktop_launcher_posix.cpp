#include "platform/desktop_launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

extern char** environ;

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

// What the child reports through the pipe when it could not go on.
struct ChildFailure {
    enum Step : int { kFork, kFolder, kExec } step;
    int error;
};

[[noreturn]] void ReportAndExit(int pipe, ChildFailure::Step step) {
    const ChildFailure failure{step, errno};
    // Nothing more can be done when even this fails.
    [[maybe_unused]] const ssize_t ignored = ::write(pipe, &failure, sizeof failure);
    ::_exit(127);
}

LaunchResult OutOfResources(int error) {
    return LaunchResult::OtherFailure(error == ENOMEM ? "there is not enough memory"
                                                      : "the system is out of resources");
}

LaunchResult ResultOf(const ChildFailure& failure, const std::string& program) {
    switch (failure.step) {
        case ChildFailure::kFork:
            return OutOfResources(failure.error);
        case ChildFailure::kFolder:
            return LaunchResult::Failed(failure.error == EACCES ? Outcome::NotExecutable
                                                                : Outcome::NoSuchFolder);
        case ChildFailure::kExec:
            break;
    }
    switch (failure.error) {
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
            return OutOfResources(failure.error);
    }
}

// Runs `program` from its bytes, with `arguments` and `directory` as they
// are: no shell, no conversion. A child forks the program and ends at once,
// so the program belongs to no one here (no zombie), runs in a session of its
// own and outlives this one. Its failure to start comes back through a pipe
// that closes by itself when the program starts.
LaunchResult Spawn(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& directory) {
    // Everything the children use is made before the fork: after it they may
    // only make system calls.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const char* folder = directory.empty() ? nullptr : directory.c_str();
    sigset_t none;
    sigemptyset(&none);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return OutOfResources(errno);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) ReportAndExit(fds[1], ChildFailure::kFork);
        if (grandchild == 0) {
            // A fresh start: no blocked signals, and a broken pipe ends the
            // player as it would any program.
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::sigaction(SIGPIPE, &defaultAction, nullptr);
            if (folder != nullptr && ::chdir(folder) != 0)
                ReportAndExit(fds[1], ChildFailure::kFolder);
            ::execve(argv[0], argv.data(), environ);
            ReportAndExit(fds[1], ChildFailure::kExec);
        }
        ::_exit(0);
    }
    const int forkError = errno;
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        return ResultOf({ChildFailure::kFork, forkError}, program);
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Nothing to read once the program has started: the pipe closed with the exec.
    ChildFailure failure{};
    ssize_t got = 0;
    while ((got = ::read(fds[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) return ResultOf(failure, program);
    return got == 0 ? LaunchResult() : OutOfResources(0);
}

LaunchResult Launch(const std::string& file, const std::string& parameters,
                    const std::string& directory) {
    if (file.empty()) return LaunchResult::Failed(Outcome::NoSuchProgram);
    if (!directory.empty()) {
        struct stat info {};
        if (::stat(directory.c_str(), &info) != 0) {
            return LaunchResult::Failed(errno == EACCES ? Outcome::NotExecutable
                                                        : Outcome::NoSuchFolder);
        }
        if (!S_ISDIR(info.st_mode)) return LaunchResult::Failed(Outcome::NoSuchFolder);
    }
    std::string program;
    Outcome whyNot = Outcome::NoSuchProgram;
    if (!FindProgram(file, directory, program, whyNot)) return LaunchResult::Failed(whyNot);

    // One argument, exactly as stored, and none when there is no song.
    std::vector<std::string> arguments;
    if (!parameters.empty()) arguments.push_back(parameters);
    return Spawn(program, arguments, directory);
}

}  // namespace

void DesktopLauncher::Open(const std::string& file, const std::string& parameters,
                           const std::string& directory, LaunchDone done) const {
    LaunchResult result;
    try {
        result = Launch(file, parameters, directory);
    } catch (...) {
        result = OutOfResources(ENOMEM);
    }
    done(result);
}

}  // namespace brisvane::platform
