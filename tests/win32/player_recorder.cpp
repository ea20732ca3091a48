// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for the user's MP3 player: records how it was started and ends.
// The record goes to the file named by BRISVANE_RECORD_FILE, one item a line:
//   show=<the show state asked for, or none>
//   directory=<working directory>
//   command=<the whole command line>
//   argument=<each argument after the program's name>
//   time=<the local time of day it started, hh:mm:ss>

#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    char recordFile[MAX_PATH + 1] = {};
    if (GetEnvironmentVariableA("BRISVANE_RECORD_FILE", recordFile, MAX_PATH + 1) == 0) return 2;

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    char directory[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(MAX_PATH + 1, directory);

    std::string record = "show=";
    record += (startup.dwFlags & STARTF_USESHOWWINDOW) ? std::to_string(startup.wShowWindow)
                                                       : std::string("none");
    record += "\ndirectory=";
    record += directory;
    record += "\ncommand=";
    record += GetCommandLineA();
    record += "\n";
    for (int i = 1; i < argc; ++i) {
        record += "argument=";
        record += argv[i];
        record += "\n";
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    record += "time=";
    record += time;
    record += "\n";

    // Written aside and renamed, so the test never reads half a record.
    const std::string part = std::string(recordFile) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) return 3;
    const bool written = std::fwrite(record.data(), 1, record.size(), file) == record.size();
    if (std::fclose(file) != 0 || !written) return 3;
    return MoveFileExA(part.c_str(), recordFile, MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}
