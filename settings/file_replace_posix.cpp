#include "settings/file_replace.h"

#include "settings/settings_error.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// Links followed before giving up, as the system's own limit for a path.
constexpr int kMaxLinkHops = 40;
// Names tried before giving up when each one is taken already.
constexpr int kMaxNameAttempts = 100;

std::string ErrnoText(int error) { return std::strerror(error); }

// A file descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now; the result of close, 0 or an errno value.
    int Close() {
        if (fd_ < 0) return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

fs::path FolderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The file a path finally names, with every symbolic link on its last part
// followed; a link to a missing file gives that file. 0 or an errno value.
int ResolveLinks(const fs::path& file, fs::path& target) {
    target = file;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode)) return 0;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), buffer, sizeof buffer);
        if (length < 0) return errno;
        if (static_cast<std::size_t>(length) == sizeof buffer) return ENAMETOOLONG;
        const fs::path next(std::string(buffer, static_cast<std::size_t>(length)));
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return ELOOP;
}

// Flushes a folder's entries to disk: 0, or an errno value for a failure that
// matters (a file system that cannot flush folders is no failure).
int FlushFolder(const fs::path& folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) return errno;
    if (::fsync(fd.Get()) == 0) return 0;
    const int error = errno;
    return error == EINVAL || error == ENOTSUP || error == EROFS ? 0 : error;
}

void RemoveLeftoversBeside(const fs::path& target) {
    const std::string fileName = target.filename().string();
    DIR* const folder = ::opendir(FolderOf(target).c_str());
    if (folder == nullptr) return;
    const int folderFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        if (!IsTemporaryNameFor(name, fileName)) continue;
        const Descriptor fd(
            ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.Valid()) continue;
        // A writer holds its lock until its rename is done; a killed one holds
        // none, and its file is a leftover.
        struct stat opened {};
        if (::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        struct stat named {};
        if (::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            ::unlinkat(folderFd, name, 0);
        }
    }
    ::closedir(folder);
}

// A temporary file beside the target, created here and locked, so that no
// other writer's clean-up takes it while it is written.
struct Temporary {
    fs::path path;
    Descriptor fd;
};

// 0 or an errno value.
int CreateTemporary(const fs::path& target, Temporary& temporary) {
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const fs::path path = FolderOf(target) / TemporaryNameFor(target.filename().string());
        // 0666 less the umask: the permissions any new file of the user's gets.
        Descriptor fd(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd.Valid()) {
            if (errno == EEXIST) continue;
            return errno;
        }
        const auto failed = [&path] {
            const int error = errno;
            ::unlink(path.c_str());
            return error;
        };
        while (::flock(fd.Get(), LOCK_EX) != 0) {
            if (errno != EINTR) return failed();
        }
        // Another program's clean-up took it between creating and locking.
        struct stat info {};
        if (::fstat(fd.Get(), &info) != 0) return failed();
        if (info.st_nlink == 0) continue;
        temporary.path = path;
        temporary.fd = std::move(fd);
        return 0;
    }
    return EEXIST;
}

// The new file takes the old one's permissions, and its owner when the user
// may give it. 0 or an errno value.
int TakeOverPermissions(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return errno;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        // Only the superuser may give a file away; anyone else keeps it, so a
        // refusal is no failure (a cast to void does not silence the
        // hardened build's unused-result warning).
        [[maybe_unused]] const int given = ::fchown(fd, old.st_uid, old.st_gid);
    }
    if ((now.st_mode & 07777) != (old.st_mode & 07777) && ::fchmod(fd, old.st_mode & 07777) != 0)
        return errno;
    return 0;
}

// 0 or an errno value.
int WriteAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace

void ReplaceFileContent(const fs::path& file, const std::string& content) {
    fs::path target;
    if (const int error = ResolveLinks(file, target)) ThrowWriteError(file, ErrnoText(error));
    const std::string shown =
        target == file ? file.string() : file.string() + " (a link to " + target.string() + ")";

    RemoveLeftoversBeside(target);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    Temporary temporary;
    if (const int error = CreateTemporary(target, temporary))
        ThrowWriteError(shown, ErrnoText(error));
    const auto fail = [&](int error) {
        ::unlink(temporary.path.c_str());
        ThrowWriteError(shown, ErrnoText(error));
    };
    if (replacing) {
        if (const int error = TakeOverPermissions(temporary.fd.Get(), old)) fail(error);
    }
    if (const int error = WriteAll(temporary.fd.Get(), content)) fail(error);
    // On disk before the rename, so the name never points at a file whose
    // content a power cut could still lose.
    if (::fsync(temporary.fd.Get()) != 0) fail(errno);
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) fail(errno);
    // The rename itself is on disk once the folder is.
    const int flushed = FlushFolder(FolderOf(target));
    // Closing ends the lock; the file now bears the target's name.
    const int closed = temporary.fd.Close();
    if (flushed != 0) ThrowWriteError(shown, ErrnoText(flushed));
    if (closed != 0) ThrowWriteError(shown, ErrnoText(closed));
}

void RemoveLeftoverTemporaries(const fs::path& file) {
    fs::path target;
    if (ResolveLinks(file, target) != 0) return;
    RemoveLeftoversBeside(target);
}

void CreateFolderFor(const fs::path& folder, const fs::path& file) {
    // The missing folders, innermost first.
    std::vector<fs::path> missing;
    for (fs::path path = folder; !path.empty(); path = path.parent_path()) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) ThrowWriteError(file, ErrnoText(ENOTDIR));
            break;
        }
        if (errno != ENOENT) ThrowWriteError(file, ErrnoText(errno));
        missing.push_back(path);
        if (path == path.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST)
            ThrowWriteError(file, ErrnoText(errno));
        if (const int error = FlushFolder(FolderOf(*it))) ThrowWriteError(file, ErrnoText(error));
    }
}

}  // namespace brisvane
