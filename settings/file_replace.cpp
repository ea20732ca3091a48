#include "settings/file_replace.h"

#include "settings/settings_files.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace brisvane {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinkHops = 40;  // the system's own limit for a path
constexpr std::size_t kRandomLetters = 6;

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The file a path finally names, every link on its last part followed (a
// link to a missing file gives that file), read byte for byte here rather
// than by QSaveFile through QString. Empty for a loop.
fs::path Resolved(fs::path file) {
    std::error_code error;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        if (!fs::is_symlink(file, error)) return file;
        const fs::path next = fs::read_symlink(file, error);
        file = next.is_absolute() ? next : FolderOf(file) / next;
    }
    return {};
}

// Flushes a folder's entries to disk, so that a rename or a new name in it
// survives a power cut: 0, or an errno value for a failure that matters. On
// Windows, which has no such call for a standard user, NTFS journals it.
int FlushFolder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != EINVAL && error != ENOTSUP && error != EROFS) return error;
#endif
    return 0;
}

struct FolderHandle {
    int fd = -1;
    ~FolderHandle() {
#ifndef _WIN32
        if (fd >= 0) ::close(fd);
#endif
    }
};

// QSaveFile takes a QString, which Qt turns back into bytes in the locale's
// encoding (UTF-8 in Qt 6): a folder whose name is not valid there, such as
// a Latin-1 home, would come back as other bytes. Such a folder is named
// through a descriptor that holds it instead.
QString QtNameFor(const fs::path& file, [[maybe_unused]] FolderHandle& folder) {
#ifdef _WIN32
    return QString::fromStdWString(file.wstring());
#else
    const QString name = QFile::decodeName(file.c_str());
    if (QFile::encodeName(name) == file.c_str()) return name;
    folder.fd = ::open(FolderOf(file).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return QStringLiteral("/proc/self/fd/%1/").arg(folder.fd) +
           QFile::decodeName(file.filename().c_str());
#endif
}

bool IsTemporaryNameFor(const std::string& name, const std::string& fileName) {
    const std::string prefix = fileName + ".";
    return name.size() == prefix.size() + kRandomLetters &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

void RemoveLeftoversBeside(const fs::path& target) {
    const std::string fileName = target.filename().u8string();
    std::error_code error, ignored;
    for (fs::directory_iterator entry(FolderOf(target), error), end; !error && entry != end;
         entry.increment(error)) {
        // On Windows a live save holds its file open for no one else, and
        // this fails; on Linux its file has no name until it is renamed.
        if (IsTemporaryNameFor(entry->path().filename().u8string(), fileName) &&
            !entry->is_symlink(ignored) && entry->is_regular_file(ignored))
            fs::remove(entry->path(), ignored);
    }
}

}  // namespace

std::string TemporaryPrefixFor(const std::string& fileName) { return fileName + "."; }

void ReplaceFileContent(const fs::path& file, const std::string& content) {
    const fs::path target = Resolved(file);
    if (target.empty()) {
        ThrowWriteError(file.string(),
                        std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
    }
    const std::string shown =
        target == file ? file.string() : file.string() + " (a link to " + target.string() + ")";
    RemoveLeftoversBeside(target);

    FolderHandle folder;
    QSaveFile saver(QtNameFor(target, folder));
    if (!saver.open(QIODevice::WriteOnly))
        ThrowWriteError(shown, saver.errorString().toStdString());
    // Qt reports a failed write as an unknown error; the system's reason (a
    // full disk, a quota) is what the user can act on.
    errno = 0;
    const auto size = static_cast<qint64>(content.size());
    if (saver.write(content.data(), size) != size || !saver.commit())
        ThrowWriteError(shown,
                        errno != 0 ? std::strerror(errno) : saver.errorString().toStdString());
    if (const int failed = FlushFolder(FolderOf(target)))
        ThrowWriteError(shown, std::strerror(failed));
}

void RemoveLeftoverTemporaries(const fs::path& file) {
    const fs::path target = Resolved(file);
    if (!target.empty()) RemoveLeftoversBeside(target);
}

void CreateFolderFor(const fs::path& folder, const fs::path& file) {
    std::error_code error;
    // The innermost folder that is there already; those below it are made.
    fs::path existing = folder;
    while (existing.has_parent_path() && existing != existing.parent_path() &&
           !fs::exists(existing, error))
        existing = existing.parent_path();
    if (!fs::create_directories(folder, error) && error)
        ThrowWriteError(file.string(), error.message());
    for (fs::path made = folder; made != existing && made.has_parent_path();
         made = made.parent_path()) {
        if (const int failed = FlushFolder(FolderOf(made)))
            ThrowWriteError(file.string(), std::strerror(failed));
    }
}

}  // namespace brisvane
