// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves go through QSaveFile. By hand beside it: the link resolution (Qt's
// drops ".." without looking, and wrote through a linked folder to the wrong
// file), a name for a folder Qt cannot spell in UTF-8, the checks of the
// flush and the sync, whose failures Qt 6.4's commit() ignores (it renamed an
// empty file over the old one on a full disk), the folder flush, and the
// match of Qt's temporary names (a regular expression would pull PCRE into
// the program for one pattern).

#include "settings/file_replace.h"

#include "settings/settings_files.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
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

// A name Qt can open for a file: a folder whose name is not valid UTF-8 (a
// Latin-1 home) is named through a descriptor held while this lives.
class QtFileName {
public:
    explicit QtFileName(const fs::path& file) {
#ifdef _WIN32
        name_ = QString::fromStdWString(file.wstring());
#else
        name_ = QFile::decodeName(file.c_str());
        if (QFile::encodeName(name_) == file.c_str()) return;
        folder_ = ::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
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

    const QString& Name() const { return name_; }

private:
    QString name_;
    [[maybe_unused]] int folder_ = -1;
};

// The system's reason for the last call's failure, which Qt gives for some
// failed writes (one cut short) only as an unknown error; else Qt's.
std::string SystemReason(const QFileDevice& file) {
    return errno != 0 ? std::strerror(errno) : file.errorString().toStdString();
}

// Takes one step of a save, unless `hook` fails it first: `run` gives the
// reason it failed, or the empty text. Throws SettingsWriteError naming `shown`.
template <typename Run>
void TakeStep(const SaveStepHook& hook, SaveStep step, const fs::path& file,
              const std::string& shown, Run&& run) {
    std::string failure = hook ? hook(step, file) : std::string();
    if (failure.empty()) {
        errno = 0;
        failure = run();
    }
    if (!failure.empty()) throw SettingsWriteError(shown, failure);
}

// Flushes a folder to disk (the empty path: the current one), so that a
// rename or a new name in it survives a power cut; gives the reason it could
// not. Windows has no such call for a standard user; NTFS journals it.
std::string FlushFolder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot flush a folder, and have nothing to flush.
    if (error != 0 && error != EINVAL && error != ENOTSUP && error != EROFS)
        return std::strerror(error);
#endif
    return {};
}

// Creates a folder and those above it that are missing, each new one flushed
// into its parent.
void CreateFolder(const fs::path& folder, const std::string& shown) {
    std::error_code error;
    if (!folder.has_relative_path() || fs::is_directory(folder, error)) return;
    if (!fs::exists(folder.parent_path(), error)) CreateFolder(folder.parent_path(), shown);
    if (!fs::create_directory(folder, error) && error)
        throw SettingsWriteError(shown, error.message());
    const std::string failure = FlushFolder(folder.parent_path());
    if (!failure.empty()) throw SettingsWriteError(shown, failure);
}

// One file's save from its open to its rename. Destroyed unrenamed, its
// QSaveFile drops what it wrote and the old file stays as it was.
class PendingSave {
public:
    PendingSave(const fs::path& file, const SaveStepHook& hook)
        : target_(Resolved(file)), hook_(hook) {
        if (target_.empty()) throw SettingsWriteError(file.string(), std::strerror(ELOOP));
        shown_ = target_ == file ? file.string()
                                 : file.string() + " (a link to " + target_.string() + ")";
        name_ = std::make_unique<QtFileName>(target_);
        saver_ = std::make_unique<QSaveFile>(name_->Name());
    }

    // Writes the content and has it on disk, still under no name of its own.
    void Write(const std::string& content) {
        Step(SaveStep::Open, [this] { return Open(); });
        Step(SaveStep::Write, [&] { return WriteAll(content); });
        Step(SaveStep::Flush, [this] { return Flush(); });
        Step(SaveStep::Sync, [this] { return Sync(); });
    }

    // Renames the written content over the file.
    void Rename() {
        Step(SaveStep::Rename, [this] {
            return saver_->commit() ? std::string() : saver_->errorString().toStdString();
        });
    }

    const fs::path& Target() const { return target_; }
    const std::string& Shown() const { return shown_; }

private:
    template <typename Run>
    void Step(SaveStep step, Run&& run) {
        TakeStep(hook_, step, target_, shown_, run);
    }

    std::string Open() {
        return saver_->open(QIODevice::WriteOnly) ? std::string()
                                                  : saver_->errorString().toStdString();
    }

    std::string WriteAll(const std::string& content) {
        const auto size = static_cast<qint64>(content.size());
        return saver_->write(content.data(), size) == size ? std::string() : SystemReason(*saver_);
    }

    // Content held in Qt's buffer is written here; commit() would rename the
    // file over the old one even when this failed.
    std::string Flush() { return saver_->flush() ? std::string() : SystemReason(*saver_); }

    // QSaveFile syncs too, but goes on when that fails; the program must not.
    std::string Sync() const {
#ifndef _WIN32
        if (::fsync(saver_->handle()) != 0) return std::strerror(errno);
#endif
        return {};  // on Windows commit() flushes the file's buffers, and NTFS keeps the rest whole
    }

    fs::path target_;
    std::string shown_;
    const SaveStepHook& hook_;
    std::unique_ptr<QtFileName> name_;
    std::unique_ptr<QSaveFile> saver_;
};

// Whether `name` is one QSaveFile gives to a save of the file `fileName`
// while it runs: that name, a dot and six ASCII letters, each of either case
// at random. Letters all of one case, or a capital and five small ones, are
// spelt as a word is, as the user's own "mp3song.txt.backup" is, and kept:
// about one of Qt's names in twenty is left where a save was cut short.
bool IsLeftoverName(const fs::path::string_type& name, const fs::path::string_type& fileName) {
    constexpr std::size_t kLetters = 6;
    const std::size_t dot = fileName.size();
    if (name.size() != dot + 1 + kLetters || name.compare(0, dot, fileName) != 0 ||
        name[dot] != '.')
        return false;
    std::size_t capitals = 0;
    for (std::size_t i = dot + 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z') {
            ++capitals;
        } else if (name[i] < 'a' || name[i] > 'z') {
            return false;
        }
    }
    const bool capitalFirst = name[dot + 1] <= 'Z';
    return capitals != 0 && capitals != kLetters && !(capitals == 1 && capitalFirst);
}

}  // namespace

void ReplaceFilesContent(const std::vector<FileContent>& files, const SaveStepHook& hook) {
    std::vector<std::unique_ptr<PendingSave>> saves;
    for (const FileContent& file : files) {
        CreateFolder(file.file.parent_path(), file.file.string());
        saves.push_back(std::make_unique<PendingSave>(file.file, hook));
        saves.back()->Write(file.content);
    }
    for (const auto& save : saves) save->Rename();
    std::vector<fs::path> flushed;
    for (const auto& save : saves) {
        const fs::path folder = save->Target().parent_path();
        if (std::find(flushed.begin(), flushed.end(), folder) != flushed.end()) continue;
        flushed.push_back(folder);
        TakeStep(hook, SaveStep::FlushFolder, folder, save->Shown(),
                 [&folder] { return FlushFolder(folder); });
    }
}

void RemoveLeftoverTemporaries(const fs::path& folder, const std::vector<std::string>& fileNames) {
    // The folder's own entries only. A save through a link leaves its
    // temporary file beside the link's target, among the user's own files,
    // where nothing is removed; a link, a folder, a read-only file (a save
    // never starts over one) or one longer than a save's content is the
    // user's too.
    constexpr auto kAnyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        const fs::file_status status = entry->symlink_status(ignored);
        if (!fs::is_regular_file(status) || (status.permissions() & kAnyWrite) == fs::perms::none ||
            entry->file_size(ignored) > kMaxSettingLength + 2)
            continue;
        for (const std::string& fileName : fileNames) {
            if (IsLeftoverName(entry->path().filename().native(), fs::path(fileName).native()))
                fs::remove(entry->path(), ignored);
        }
    }
}

}  // namespace brisvane
