// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Stands in for a player: writes the signals it was started with blocked and
// ignored, as the system shows them, into the file its one argument names. A
// shell would not do: it clears its signal mask as it starts.

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string record = argv[1];
    {
        std::ifstream status("/proc/self/status");
        std::ofstream out(record + ".part");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0) out << line << '\n';
        }
    }
    return std::rename((record + ".part").c_str(), record.c_str()) == 0 ? 0 : 1;
}
