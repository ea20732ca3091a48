// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Sends the running program a request as the installer does, with no Qt:
// `brisvane_pipe_request quit` writes "quit\n" to the pipe
// \\.\pipe\org.example.Brisvane-<user name> and closes it. Ends with 0 once
// the request is written, 1 when no program answers.

#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    wchar_t user[256 + 1] = {};
    DWORD size = sizeof user / sizeof user[0];
    if (!GetUserNameW(user, &size)) return 2;
    const std::wstring pipe = std::wstring(L"\\\\.\\pipe\\org.example.Brisvane-") + user;
    if (!WaitNamedPipeW(pipe.c_str(), 5000)) return 1;
    const HANDLE handle =
        CreateFileW(pipe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 1;
    std::string request;
    for (const wchar_t* c = argv[1]; *c != L'\0'; ++c) request += static_cast<char>(*c);
    request += '\n';
    DWORD written = 0;
    const BOOL ok =
        WriteFile(handle, request.data(), static_cast<DWORD>(request.size()), &written, nullptr);
    CloseHandle(handle);
    return ok && written == request.size() ? 0 : 1;
}
