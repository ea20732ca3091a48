# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fails when a C++ file differs from what clang-format makes of it with the
tree's .clang-format.

Usage: check_format.py SOURCE_ROOT CLANG_FORMAT
"""

import subprocess
import sys

from source_tree import cpp_files


def main(root, clang_format):
    files = cpp_files(root)
    result = subprocess.run([clang_format, "--style=file", "--dry-run", "--Werror", *files],
                            cwd=root, capture_output=True, text=True)
    if result.returncode == 0:
        return 0
    print(result.stderr, end="")
    differing = sorted({line.split(":", 1)[0] for line in result.stderr.splitlines()
                        if ": error: " in line})
    version = subprocess.run([clang_format, "--version"], capture_output=True, text=True)
    print(f"checked with {version.stdout.strip()}; the tree follows Debian 12's version 14")
    if differing:
        print(f"{len(differing)} file(s) differ from .clang-format; to format them:\n"
              f"  (cd {root} && {clang_format} -i {' '.join(differing)})")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
