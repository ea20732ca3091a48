# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fails when an include climbs out of its folder or names an absolute path.

Each library shows its dependents only its own folder's headers, as
"folder/name.h"; a folder's own files may also name each other bare. A path
such as "../settings/settings_files.h" or "/home/.../settings_files.h" would
reach a header past those include roots, so none may be written.

Usage: check_includes.py SOURCE_ROOT
"""

import re
import sys

from source_tree import cpp_files, line_of, read

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"]([^>"\n]*)[>"]', re.MULTILINE)


def main(root):
    failures = []
    for path in cpp_files(root):
        text = read(root, path)
        for include in INCLUDE.finditer(text):
            target = include.group(1)
            parts = re.split(r"[/\\]", target)
            if target.startswith(("/", "\\")) or ".." in parts or re.match(r"[A-Za-z]:", target):
                failures.append(f'{path}:{line_of(text, include.start())}: #include "{target}" '
                                "reaches past the include roots; write \"folder/name.h\" and "
                                "link that folder's library")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
