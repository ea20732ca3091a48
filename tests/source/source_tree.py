# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's own C++ files in a source tree, for the checks beside this file."""

import os
import re


def cpp_files(root):
    """Every .h and .cpp file under root, as paths relative to it, sorted. Hidden
    folders and build trees (folders holding a CMakeCache.txt) are left out."""
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [
            name for name in subfolders
            if not name.startswith(".")
            and not os.path.exists(os.path.join(folder, name, "CMakeCache.txt"))
        ]
        found += [
            os.path.relpath(os.path.join(folder, name), root)
            for name in files if name.endswith((".h", ".cpp"))
        ]
    return sorted(found)


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as source:
        return source.read()


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def _blank(text):
    return re.sub(r"[^\n]", " ", text)


_RAW_STRING = re.compile(r'R"([^(\s]*)\(')


def code_only(text):
    """The text with its comments and the insides of its string and character
    literals blanked out, so that only code is left where it was."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
        elif text[i] == "R" and _RAW_STRING.match(text, i):
            closing = ")" + _RAW_STRING.match(text, i).group(1) + '"'
            end = text.find(closing, i)
            end = n if end < 0 else end + len(closing)
        elif text[i] in "\"'":
            end = i + 1
            while end < n and text[end] != text[i] and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            end = min(end + 1, n)
            out.append(text[i] + _blank(text[i + 1:end - 1]) + text[end - 1])
            i = end
            continue
        else:
            out.append(text[i])
            i += 1
            continue
        out.append(_blank(text[i:end]))
        i = end
    return "".join(out)
