# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fails on a connect without a context object.

connect(sender, signal, functor) ties the connection to the sender alone: the
functor goes on being called after whatever it uses has been destroyed, and
in the sender's thread. Every connection names its receiver or a context
object, connect(sender, signal, receiver, slot-or-functor). Qt 6.4 has no
switch that refuses the three-argument form, so this check does: a call of
connect with exactly three arguments fails it.

Usage: check_connects.py SOURCE_ROOT
"""

import re
import sys

from source_tree import code_only, cpp_files, line_of, read

# Not the socket call, ::connect(fd, address, length), at the global scope.
CONNECT = re.compile(r"(?<![^\w:]::)\bconnect\s*\(")
OPENING = {"(": ")", "[": "]", "{": "}"}


def template_end(code, start):
    """The index after the '>' that closes the '<' at start, or None when that
    '<' is a comparison or a shift rather than a template's argument list."""
    depth, parens = 0, 0
    for i in range(start, len(code)):
        c = code[i]
        if c == "(":
            parens += 1
        elif c == ")":
            if parens == 0:
                return None
            parens -= 1
        elif c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif c in ";{}" or code.startswith(("&&", "||"), i):
            return None
    return None


def arguments(code, start):
    """The number of arguments of the call whose '(' is at start."""
    closers = []
    count, empty = 1, True
    i = start
    while i < len(code):
        c = code[i]
        if c in OPENING:
            closers.append(OPENING[c])
        elif closers and c == closers[-1]:
            closers.pop()
            if not closers:
                return 0 if empty else count
        elif c == "<" and len(closers) == 1 and re.match(r"\w", code[i - 1]):
            end = template_end(code, i)
            if end is not None:
                i = end
                empty = False
                continue
        elif c == "," and len(closers) == 1:
            count += 1
        if i > start and not c.isspace():
            empty = False
        i += 1
    return count


def main(root):
    failures = []
    for path in cpp_files(root):
        code = code_only(read(root, path))
        for call in CONNECT.finditer(code):
            if arguments(code, call.end() - 1) == 3:
                failures.append(f"{path}:{line_of(code, call.start())}: connect without a "
                                "context object; name the receiver, "
                                "connect(sender, signal, receiver, slot)")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
