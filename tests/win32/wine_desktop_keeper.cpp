// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps wine's desktop open for a whole test run: started once, detached,
// with the wine session (cmake/wine-run.sh --start).
//
// Wine closes the desktop a second after the last program using it has
// ended, and the next program that needs it starts the desktop process
// (explorer.exe) itself, handing it its own standard error. A window test
// that happens to be that program keeps its output open for as long as the
// desktop then lives, so ctest sees it running long after it has ended, up
// to its timeout when other window tests follow one another for longer than
// that. With this program on the desktop from the start, the desktop never
// closes during the run and is never started by a test.
//
//   brisvane_wine_desktop_keeper READY_FILE SECONDS
// Writes READY_FILE once the desktop is up, then keeps it for at most
// SECONDS, in case nothing ends the session. A second copy ends at once.

#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const HANDLE single = CreateMutexA(nullptr, TRUE, "Local\\BrisvaneWineDesktopKeeper");
    if (single == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) return 0;

    // Asking for the desktop window starts the desktop process and waits for it.
    if (GetDesktopWindow() == nullptr) return 3;
    std::FILE* ready = std::fopen(argv[1], "wb");
    if (ready == nullptr) return 3;
    std::fclose(ready);

    Sleep(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)) * 1000);
    return 0;
}
