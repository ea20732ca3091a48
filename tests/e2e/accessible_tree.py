#!/usr/bin/python3
"""Prints the accessibility tree of a running program, as a screen reader
sees it, one object a line:

    <indent><role> "<name>"[ = "<text>"] [<states>] @<x>,<y> <w>x<h>

The text part is there for objects that offer their text apart from their
name: entry boxes, and displays named by a caption; plain labels carry their
words in the name. States are those a test cares about: showing, focused,
checked, active. Positions are screen pixels.

Usage:
    accessible_tree.py APPLICATION_NAME
    accessible_tree.py APPLICATION_NAME --actions 'ROLE "NAME"'
    accessible_tree.py APPLICATION_NAME --do ACTION 'ROLE "NAME"'
The second form prints the action names of the first showing object with that
role and name, one a line; the third performs the named action on it, as a
screen reader does when its user activates the object.
Exits 1 when no application of that name is registered (yet), or when no
such object or action is found.
"""

import sys

import pyatspi

INTERESTING_STATES = {
    pyatspi.STATE_SHOWING: "showing",
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_CHECKED: "checked",
    pyatspi.STATE_ACTIVE: "active",
}


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def describe(node):
    parts = [node.getRoleName(), quoted(node.name or "")]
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


def find(node, role_and_name):
    """The first showing object, depth first, whose 'ROLE "NAME"' is the one given."""
    try:
        if (f"{node.getRoleName()} {quoted(node.name or '')}" == role_and_name
                and node.getState().contains(pyatspi.STATE_SHOWING)):
            return node
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # an object that went away while we looked
        return None
    for child in children:
        found = find(child, role_and_name) if child is not None else None
        if found is not None:
            return found
    return None


def action_names(node):
    try:
        actions = node.queryAction()
    except NotImplementedError:
        return []
    return [actions.getName(i) for i in range(actions.nActions)]


def main():
    wanted = sys.argv[1]
    application = next((each for each in pyatspi.Registry.getDesktop(0)
                        if each is not None and (each.name or "").lower() == wanted.lower()), None)
    if application is None:
        return 1
    if len(sys.argv) == 2:
        lines = []
        walk(application, 0, lines)
        print("\n".join(lines))
        return 0
    if len(sys.argv) == 4 and sys.argv[2] == "--actions":
        node = find(application, sys.argv[3])
        if node is None:
            print(f"no showing {sys.argv[3]}", file=sys.stderr)
            return 1
        print("\n".join(action_names(node)))
        return 0
    if len(sys.argv) == 5 and sys.argv[2] == "--do":
        node = find(application, sys.argv[4])
        if node is None:
            print(f"no showing {sys.argv[4]}", file=sys.stderr)
            return 1
        names = action_names(node)
        if sys.argv[3] not in names:
            print(f"{sys.argv[4]} has no action {sys.argv[3]}, only {names}", file=sys.stderr)
            return 1
        return 0 if node.queryAction().doAction(names.index(sys.argv[3])) else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
