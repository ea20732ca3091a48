#!/usr/bin/python3
"""Prints the accessibility tree of a running program, as a screen reader
sees it, one object a line:

    <indent><role> "<name>"[ = "<text>"] [<states>] @<x>,<y> <w>x<h>

The text part is there for objects with editable or selectable text (entry
boxes); labels carry their words in the name. States are those a test cares
about: showing, focused, checked, active. Positions are screen pixels.

Usage: accessible_tree.py APPLICATION_NAME
Exits 1 when no application of that name is registered (yet).
"""

import sys

import pyatspi

INTERESTING_STATES = {
    pyatspi.STATE_SHOWING: "showing",
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_CHECKED: "checked",
    pyatspi.STATE_ACTIVE: "active",
}
TEXT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT}


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def describe(node):
    parts = [node.getRoleName(), quoted(node.name or "")]
    if node.getRole() in TEXT_ROLES:
        try:
            parts.append("= " + quoted(node.queryText().getText(0, -1)))
        except NotImplementedError:
            pass
    states = node.getState()
    parts.append("[" + ",".join(word for state, word in INTERESTING_STATES.items()
                                if states.contains(state)) + "]")
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        parts.append(f"@{box.x},{box.y} {box.width}x{box.height}")
    except NotImplementedError:
        pass
    return " ".join(parts)


def walk(node, depth, out):
    try:
        out.append("  " * depth + describe(node))
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception as error:  # an object that went away while we looked
        out.append("  " * depth + f"(gone: {error})")
        return
    for child in children:
        if child is not None:
            walk(child, depth + 1, out)


def main():
    wanted = sys.argv[1]
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and (application.name or "").lower() == wanted.lower():
            lines = []
            walk(application, 0, lines)
            print("\n".join(lines))
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
