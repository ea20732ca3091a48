// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Stands in for a running brisvane.exe where the installer tests need one:
// it holds the user's Brisvane mutex and serves the user's Brisvane pipe as
// the program does, and ends when a client writes "quit\n" to the pipe, as
// the program ends on its Exit.
//
//   brisvane_running_standin RECORD_FILE [--refuse-quit]
// Appends "running" to RECORD_FILE once the mutex and the pipe are there,
// and "quit" as it ends through a quit request. With --refuse-quit it
// records "refused" instead and runs on, as a program that cannot end would
// (the test ends it). It gives up after two minutes in any case, so that a
// test that fails leaves nothing running.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::wstring UserName() {
    wchar_t name[256] = {};
    DWORD size = 256;
    return GetUserNameW(name, &size) ? std::wstring(name) : std::wstring();
}

bool Record(const char* file, const char* line) {
    std::FILE* out = std::fopen(file, "ab");
    if (out == nullptr) return false;
    const bool written = std::fprintf(out, "%s\n", line) > 0;
    return std::fclose(out) == 0 && written;
}

DWORD WINAPI GiveUp(void*) {
    Sleep(120 * 1000);
    ExitProcess(4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* record = argv[1];
    const bool refuseQuit = argc > 2 && std::strcmp(argv[2], "--refuse-quit") == 0;
    const std::wstring name = L"org.example.Brisvane-" + UserName();

    const HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
    if (mutex == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) return 3;
    const std::wstring pipeName = L"\\\\.\\pipe\\" + name;
    HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                   PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return 3;
    CreateThread(nullptr, 0, GiveUp, nullptr, 0, nullptr);
    if (!Record(record, "running")) return 3;

    for (;;) {
        if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return 5;
        std::string request;
        char buffer[64];
        DWORD got = 0;
        while (request.find('\n') == std::string::npos &&
               ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            request.append(buffer, got);
        }
        DisconnectNamedPipe(pipe);
        if (request != "quit\n") continue;
        if (refuseQuit) {
            Record(record, "refused");
            continue;
        }
        Record(record, "quit");
        CloseHandle(pipe);
        CloseHandle(mutex);
        return 0;
    }
}
