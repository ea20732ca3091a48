#include "settings/settings_files.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace brisvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Every byte but CR, which would end the line; LF and NUL included.
std::string AllBytesButCr() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r') bytes += static_cast<char>(b);
    }
    return bytes;
}

// Nothing beside the settings files: no temporary file left behind.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WriteSetting, StoresTheValueThenCrLfAndReadsItBackByteForByte) {
    ScratchFolder folder;
    const SettingsStore store(folder.Path());
    for (const std::string& value : {
             std::string(""),
             std::string("C:\\PROGRA~1\\WINAMP\\"),
             std::string("/home/zoë/Müsik/ça va.mp3"),  // UTF-8
             std::string("caf\xE9 \xFC\xFF\x80\xA0"),   // high Latin-1
             AllBytesButCr(),
         }) {
        store.WriteSetting(kSongFile, value);
        EXPECT_EQ(ReadBytes(folder.Path() / kSongFile), value + "\r\n");
        EXPECT_EQ(store.ReadSetting(kSongFile), value);
    }
    // The last, longest value was replaced by the short one, not overwritten in place.
    store.WriteSetting(kSongFile, "short");
    EXPECT_EQ(ReadBytes(folder.Path() / kSongFile), "short\r\n");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{kSongFile});
}

TEST(WriteSetting, CreatesTheFolder) {
    ScratchFolder folder;
    const fs::path settings = folder.Path() / "config" / "brisvane";
    SettingsStore(settings).WriteSetting(kPlayerFileFile, "player");
    EXPECT_EQ(ReadBytes(settings / "mp3file.txt"), "player\r\n");
}

#ifndef _WIN32
// These failures are made with POSIX means and carry POSIX reasons.

// Lowers the limit on the size of files this process writes, as a full disk
// would; the superuser is bound by it too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // fail with EFBIG instead of dying
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST(WriteSetting, AWriteCutShortKeepsTheOldFileAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    const SettingsStore store(folder.Path());
    store.WriteSetting(kSongFile, "old song");
    try {
        const FileSizeLimit limit(64);
        store.WriteSetting(kSongFile, std::string(100000, 'n'));
        FAIL() << "the write should have failed";
    } catch (const SettingsWriteError& error) {
        EXPECT_NE(std::string(error.what()).find(std::strerror(EFBIG)), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(ReadBytes(folder.Path() / kSongFile), "old song\r\n");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{kSongFile});
}

#endif  // _WIN32

TEST(WriteSetting, AFailedRenameKeepsWhatStoodThereAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    const fs::path inTheWay = folder.Path() / kSongFile;
    fs::create_directory(inTheWay);
    WriteBytes(inTheWay / "keep", "kept");

    EXPECT_THROW(SettingsStore(folder.Path()).WriteSetting(kSongFile, "song"), SettingsWriteError);
    EXPECT_EQ(ReadBytes(inTheWay / "keep"), "kept");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{kSongFile});
}

#ifndef _WIN32
void ExpectWriteErrorNaming(const fs::path& settings, int reason) {
    try {
        SettingsStore(settings).WriteSetting(kPlayerDirFile, "dir");
        ADD_FAILURE() << "the write should have failed";
    } catch (const SettingsWriteError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find((settings / "mp3dir.txt").string()), std::string::npos) << text;
        EXPECT_NE(text.find(std::strerror(reason)), std::string::npos) << text;
    }
}

TEST(WriteSetting, AFolderThatCannotBeWrittenGivesAnErrorNamingTheFileAndTheReason) {
    ScratchFolder folder;
    // A regular file where a folder must go stops the superuser as well.
    WriteBytes(folder.Path() / "plain-file", "");
    ExpectWriteErrorNaming(folder.Path() / "plain-file" / "brisvane", ENOTDIR);

    // Permissions stop everyone else.
    if (::geteuid() != 0) {
        const fs::path readOnly = folder.Path() / "read-only";
        fs::create_directory(readOnly);
        ::chmod(readOnly.c_str(), 0555);
        ExpectWriteErrorNaming(readOnly, EACCES);
        ::chmod(readOnly.c_str(), 0755);
    }
}
#endif  // _WIN32

}  // namespace
}  // namespace brisvane
