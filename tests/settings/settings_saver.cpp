// Saves the song setting in a folder over and over, the two kill-loop values
// in turn, until it is killed. Writes one byte to its output once it begins.
//   settings_saver FOLDER

#include "kill_loop_values.h"
#include "settings/settings_files.h"

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const brisvane::SettingsStore store(argv[1]);
    const std::string* values[] = {&brisvane::testing::kLongSong, &brisvane::testing::kShortSong};
    if (::write(STDOUT_FILENO, "+", 1) != 1) return 1;
    for (unsigned long i = 0;; ++i) store.WriteSetting(brisvane::kSongFile, *values[i % 2]);
}
