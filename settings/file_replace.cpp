// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves go through QSaveFile. By hand beside it: the link resolution (Qt's
// drops ".." without looking, and wrote through a linked folder to the wrong
// file), a name for a folder Qt cannot spell in UTF-8, and the folder flush.

#include "settings/file_replace.h"

#include "settings/settings_files.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>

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

// The file a path finally names, each link on its last part followed from
// its real folder (a link to a missing file gives that file); empty for a loop.
fs::path Resolved(fs::path file) {
    std::error_code error;
    for (int hop = 0; fs::is_symlink(file, error); ++hop) {
        if (hop == 40) return {};  // the system's own limit for a path
        file = fs::weakly_canonical(file.parent_path() / fs::read_symlink(file, error), error);
    }
    return file;
}

// Calls `use` with a name Qt can open for `file`: a folder whose name is not
// valid UTF-8 (a Latin-1 home) is named through a descriptor held meanwhile.
template <typename Use>
void WithQtName(const fs::path& file, Use&& use) {
#ifdef _WIN32
    use(QString::fromStdWString(file.wstring()));
#else
    const QString name = QFile::decodeName(file.c_str());
    if (QFile::encodeName(name) == file.c_str()) return use(name);
    const int folder = ::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    use(QStringLiteral("/proc/self/fd/%1/").arg(folder) +
        QFile::decodeName(file.filename().c_str()));
#endif
}

// Flushes a folder to disk (the empty path: the current one), so that a
// rename or a new name in it survives a power cut. Windows has no such call
// for a standard user; NTFS journals it.
void FlushFolder([[maybe_unused]] const fs::path& folder,
                 [[maybe_unused]] const std::string& shown) {
#ifndef _WIN32
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw SettingsWriteError(shown, std::strerror(errno));
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot flush a folder, and have nothing to flush.
    if (error != 0 && error != EINVAL && error != ENOTSUP && error != EROFS)
        throw SettingsWriteError(shown, std::strerror(error));
#endif
}

// On Windows a live save holds its file open for no one else, and removing
// it fails; on Linux its file has no name until it is renamed.
void RemoveLeftoversBeside(const QString& file) {
    const QFileInfo info(file);
    const QString prefix =
        QString::fromStdString(TemporaryPrefixFor(info.fileName().toStdString()));
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(prefix) + QStringLiteral("[A-Za-z]{6}")));
    QDir folder = info.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (leftover.match(name).hasMatch()) folder.remove(name);
    }
}

// Creates a folder and those above it that are missing, each new one flushed
// into its parent.
void CreateFolder(const fs::path& folder, const std::string& shown) {
    std::error_code error;
    if (!folder.has_relative_path() || fs::is_directory(folder, error)) return;
    if (!fs::exists(folder.parent_path(), error)) CreateFolder(folder.parent_path(), shown);
    if (!fs::create_directory(folder, error) && error)
        throw SettingsWriteError(shown, error.message());
    FlushFolder(folder.parent_path(), shown);
}

}  // namespace

void ReplaceFileContent(const fs::path& file, const std::string& content) {
    CreateFolder(file.parent_path(), file.string());
    const fs::path target = Resolved(file);
    if (target.empty()) throw SettingsWriteError(file.string(), std::strerror(ELOOP));
    const std::string shown =
        target == file ? file.string() : file.string() + " (a link to " + target.string() + ")";
    WithQtName(target, [&](const QString& name) {
        RemoveLeftoversBeside(name);
        QSaveFile saver(name);
        if (!saver.open(QIODevice::WriteOnly))
            throw SettingsWriteError(shown, saver.errorString().toStdString());
        // Qt reports a failed write as an unknown error; the system's reason
        // (a full disk, a quota) is what the user can act on.
        errno = 0;
        const auto size = static_cast<qint64>(content.size());
        if (saver.write(content.data(), size) != size || !saver.commit())
            throw SettingsWriteError(
                shown, errno != 0 ? std::strerror(errno) : saver.errorString().toStdString());
    });
    FlushFolder(target.parent_path(), shown);
}

void RemoveLeftoverTemporaries(const fs::path& file) {
    const fs::path target = Resolved(file);
    if (!target.empty()) WithQtName(target, RemoveLeftoversBeside);
}

}  // namespace brisvane
