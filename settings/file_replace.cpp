#include "settings/file_replace.h"

#include "settings/settings_error.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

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

// Links followed before giving up, as the system's own limit for a path.
constexpr int kMaxLinkHops = 40;
constexpr std::size_t kRandomLetters = 6;

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The file a path finally names, every link on its last part followed; a
// link to a missing file gives that file. The links are read here, byte for
// byte, rather than by QSaveFile through QString.
fs::path Resolved(fs::path file) {
    std::error_code error;
    for (int hop = 0; hop < kMaxLinkHops && fs::is_symlink(file, error); ++hop) {
        const fs::path next = fs::read_symlink(file, error);
        if (error) break;
        file = next.is_absolute() ? next : FolderOf(file) / next;
    }
    return file;
}

// Flushes a folder's entries to disk, so that a rename or a new name in it
// survives a power cut: 0, or an errno value for a failure that matters (a
// file system that cannot flush folders is no failure). Windows gives a
// standard user no such call; NTFS journals the rename, so a power cut still
// leaves the old content or the new.
int FlushFolder(const fs::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != EINVAL && error != ENOTSUP && error != EROFS) return error;
#endif
    (void)folder;
    return 0;
}

// QSaveFile takes names as QString, which Qt turns back into bytes in the
// locale's encoding (UTF-8 in Qt 6): a folder whose name is not valid there,
// such as a Latin-1 home, would come back as other bytes. Such a folder is
// named through a descriptor that holds it instead.
class QtFileName {
public:
    explicit QtFileName(const fs::path& file) {
#ifdef _WIN32
        name_ = QString::fromStdWString(file.wstring());
#else
        name_ = QFile::decodeName(file.c_str());
        if (QFile::encodeName(name_) == file.c_str()) return;
        folder_ = ::open(FolderOf(file).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        name_ = QStringLiteral("/proc/self/fd/%1/").arg(folder_) +
                QFile::decodeName(file.filename().c_str());
#endif
    }
    ~QtFileName() {
#ifndef _WIN32
        if (folder_ >= 0) ::close(folder_);
#endif
    }
    QtFileName(const QtFileName&) = delete;
    QtFileName& operator=(const QtFileName&) = delete;
    const QString& Get() const { return name_; }

private:
    QString name_;
    int folder_ = -1;
};

void RemoveLeftoversBeside(const fs::path& target) {
    const std::string fileName = target.filename().u8string();
    std::error_code error;
    for (fs::directory_iterator entry(FolderOf(target), error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        // On Windows a live save holds its file open for no one else, and
        // this fails; on Linux its file has no name until it is renamed.
        if (IsTemporaryNameFor(entry->path().filename().u8string(), fileName) &&
            !entry->is_symlink(ignored) && entry->is_regular_file(ignored))
            fs::remove(entry->path(), ignored);
    }
}

}  // namespace

std::string TemporaryPrefixFor(const std::string& fileName) { return fileName + "."; }

bool IsTemporaryNameFor(const std::string& name, const std::string& fileName) {
    const std::string prefix = TemporaryPrefixFor(fileName);
    if (name.size() != prefix.size() + kRandomLetters ||
        name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

void ReplaceFileContent(const fs::path& file, const std::string& content) {
    const fs::path target = Resolved(file);
    const std::string shown =
        target == file ? file.string() : file.string() + " (a link to " + target.string() + ")";
    std::error_code error;
    if (fs::is_symlink(target, error)) {
        ThrowWriteError(shown,
                        std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
    }
    RemoveLeftoversBeside(target);

    const QtFileName name(target);
    QSaveFile saver(name.Get());
    if (!saver.open(QIODevice::WriteOnly))
        ThrowWriteError(shown, saver.errorString().toStdString());
    // Qt reports a failed write as an unknown error; the system's reason is
    // what the user can act on (a full disk, a quota).
    errno = 0;
    const auto size = static_cast<qint64>(content.size());
    if (saver.write(content.data(), size) != size || !saver.commit()) {
        ThrowWriteError(shown,
                        errno != 0 ? std::strerror(errno) : saver.errorString().toStdString());
    }
    if (const int failed = FlushFolder(FolderOf(target)))
        ThrowWriteError(shown, std::strerror(failed));
}

void RemoveLeftoverTemporaries(const fs::path& file) { RemoveLeftoversBeside(Resolved(file)); }

void CreateFolderFor(const fs::path& folder, const fs::path& file) {
    std::error_code error;
    // The innermost folder that is there already; those below it are made.
    fs::path existing = folder;
    while (existing.has_parent_path() && existing != existing.parent_path() &&
           !fs::exists(existing, error))
        existing = existing.parent_path();
    if (!fs::create_directories(folder, error) && error) ThrowWriteError(file, error.message());
    for (fs::path made = folder; made != existing && made.has_parent_path();
         made = made.parent_path()) {
        if (const int failed = FlushFolder(FolderOf(made)))
            ThrowWriteError(file, std::strerror(failed));
    }
}

}  // namespace brisvane
