/*
 * Replaces a file's content on Windows by writing a new temporary file beside it, flushing and
 * closing that, then renaming it over the target. Until the rename the target keeps its old
 * content, and a failure on the way deletes the temporary and throws an error naming the target.
 * Temporaries that an interrupted save left are swept before each replacement, and callers can
 * also sweep them on their own.
 */
#include "settings/file_replace.h"

#include "settings/settings_error.h"

#include <windows.h>

#include <algorithm>
#include <system_error>

namespace brisvane {
namespace {

namespace fs = std::filesystem;

// Names tried before giving up when each one is taken already.
constexpr int kMaxNameAttempts = 100;

std::string ErrorText(DWORD error) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 ? std::string(text, length) : std::string();
    // The system allocated this buffer, so it is freed here, after the copy into message.
    LocalFree(text);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' ||
                                message.back() == '.' || message.back() == ' '))
        message.pop_back();
    // "Access is denied.\r\n" comes out as "Access is denied"; with no system text, code 5 gives
    // "error 5".
    return message.empty() ? "error " + std::to_string(error) : message;
}

class Handle {
public:
    Handle() = default;
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    void Reset(HANDLE handle) {
        Close();
        handle_ = handle;
    }
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        // Closing twice is harmless: the second call makes no system call and so leaves the last
        // error alone.
        if (handle_ == INVALID_HANDLE_VALUE) return true;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

bool WriteAll(HANDLE file, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        // At most 1 MiB a call, so the size fits a DWORD: 2,500,000 bytes go out as 1,048,576
        // twice, then 402,848.
        const DWORD piece =
            static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, content.data() + done, piece, &written, nullptr)) return false;
        done += written;
    }
    return true;
}

}  // namespace

void ReplaceFileContent(const fs::path& file, const std::string& content) {
    RemoveLeftoverTemporaries(file);

    // Opened for no one else, so no clean-up can delete it while it is written.
    fs::path temporary;
    Handle handle;
    for (int attempt = 0; !handle.Valid(); ++attempt) {
        // In the target's own folder, because the move below is not allowed to copy across
        // volumes.
        temporary = file.parent_path() / TemporaryNameFor(file.filename().string());
        handle.Reset(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (handle.Valid()) break;
        const DWORD error = GetLastError();
        // Only a taken name is worth another try; the hundredth one (attempt 99) throws, as does
        // any other error at once.
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) ||
            attempt + 1 >= kMaxNameAttempts)
            ThrowWriteError(file, ErrorText(error));
    }
    const auto fail = [&](DWORD error) {
        // The handle shares nothing, so the delete would fail while it is open. The error code was
        // taken by the caller before these calls could change it.
        handle.Close();
        DeleteFileW(temporary.c_str());
        ThrowWriteError(file, ErrorText(error));
    };
    if (!WriteAll(handle.Get(), content)) fail(GetLastError());
    // On disk before the rename, so the name never points at a file whose
    // content a power cut could still lose.
    if (!FlushFileBuffers(handle.Get())) fail(GetLastError());
    if (!handle.Close()) fail(GetLastError());
    // Write-through: the move is on disk when it returns.
    if (!MoveFileExW(temporary.c_str(), file.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail(GetLastError());
}

void RemoveLeftoverTemporaries(const fs::path& file) {
    const std::string fileName = file.filename().string();
    const fs::path pattern = file.parent_path() / (TemporaryPrefixFor(fileName) + "*");
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // In a do-while, continue still runs the FindNextFileW condition, so skipping an entry
        // moves on to the next.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const fs::path name(found.cFileName);
        if (!IsTemporaryNameFor(name.u8string(), fileName)) continue;
        // A live writer's file is open for no one else, and this fails.
        DeleteFileW((file.parent_path() / name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void CreateFolderFor(const fs::path& folder, const fs::path& file) {
    std::error_code error;
    fs::create_directories(folder, error);
    // A folder that already exists sets no error.
    if (error) ThrowWriteError(file, error.message());
}

}  // namespace brisvane
