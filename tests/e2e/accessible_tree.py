# SPDX-FileCopyrightText: 2026 The Brisvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's accessibility tree as a screen reader sees it, read through
AT-SPI (pyatspi) in the test process, one connection for the whole scenario.
The tree prints one object a line:

    <indent><role> "<name>"[ = "<text>"] [<states>] @<x>,<y> <w>x<h>

The text part is there for objects that offer their text apart from their
name: entry boxes, and displays named by a caption; plain labels carry their
words in the name. States are those a test cares about: showing, focused,
checked, active. Positions are screen pixels.

pyatspi must be imported once the scenario's session bus is in the
environment, so the reader is made by the `accessible` fixture.
"""

import os
import re

import harness


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


class AccessibleTree:
    def __init__(self, application_name, artifacts):
        import pyatspi
        from gi.repository import GLib

        self.pyatspi = pyatspi
        self.application_name = application_name.lower()
        self.saved = os.path.join(artifacts, "accessible-tree.txt")
        self.text = ""
        self.alive = None  # asked before each read: fails when the program died
        self.states = {
            pyatspi.STATE_SHOWING: "showing",
            pyatspi.STATE_FOCUSED: "focused",
            pyatspi.STATE_CHECKED: "checked",
            pyatspi.STATE_ACTIVE: "active",
        }
        context = GLib.MainContext.default()

        # Events that reached the connection reach libatspi's cache.
        def dispatch():
            while context.pending():
                context.iteration(False)

        harness.before_poll.append(dispatch)

    # reading

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            try:
                each = desktop.getChildAtIndex(index)
                if each is not None and (each.name or "").lower() == self.application_name:
                    return each
            except Exception:  # an application that went away while we looked
                continue
        return None

    def describe(self, node):
        parts = [node.getRoleName(), quoted(node.name or "")]
        try:
            parts.append("= " + quoted(node.queryText().getText(0, -1)))
        except NotImplementedError:
            pass
        states = node.getState()
        parts.append("[" + ",".join(word for state, word in self.states.items()
                                    if states.contains(state)) + "]")
        try:
            box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
            parts.append(f"@{box.x},{box.y} {box.width}x{box.height}")
        except NotImplementedError:
            pass
        return " ".join(parts)

    def walk(self, node, depth, out):
        try:
            out.append("  " * depth + self.describe(node))
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        except Exception as error:  # an object that went away while we looked
            out.append("  " * depth + f"(gone: {error})")
            return
        for child in children:
            if child is not None:
                self.walk(child, depth + 1, out)

    def read(self):
        """The tree as text (empty while the program is not registered); also
        kept in the artifact folder."""
        if self.alive is not None:
            self.alive()
        application = self.application()
        lines = []
        if application is not None:
            # Read afresh: what libatspi keeps may lag behind the program.
            application.clearCache()
            self.walk(application, 0, lines)
        self.text = "\n".join(lines)
        with open(self.saved, "w", encoding="utf-8") as f:
            f.write(self.text + "\n")
        return self.text

    def has(self, text):
        return text in self.read()

    def has_matching(self, pattern):
        return re.search(pattern, self.read(), re.MULTILINE) is not None

    def wait(self, text, what):
        """Waits until a line of the tree holds text, such as
        'label "WAKE UP !!!"'."""
        __tracebackhide__ = True
        harness.wait_for(f"{what} (a line holding '{text}' in the accessibility tree)",
                         lambda: self.has(text))

    def wait_matching(self, pattern, what):
        """The same with a regular expression, searched line by line."""
        __tracebackhide__ = True
        harness.wait_for(f"{what} (a line matching /{pattern}/ in the accessibility tree)",
                         lambda: self.has_matching(pattern))

    def subtree(self, text):
        """The first line of the last read tree holding text, and the lines of
        everything inside that object."""
        out, depth = [], None
        for line in self.text.splitlines():
            indent = len(line) - len(line.lstrip(" "))
            if depth is None:
                if text in line:
                    depth = indent
                    out.append(line)
            elif indent <= depth:
                break
            else:
                out.append(line)
        return "\n".join(out)

    def centre_of(self, text):
        """The screen centre of the first object in the last read tree whose
        line holds text; None when it has no extents."""
        for line in self.text.splitlines():
            if text in line:
                found = re.search(r"@(-?\d+),(-?\d+) (\d+)x(\d+)$", line)
                if not found:
                    return None
                x, y, w, h = map(int, found.groups())
                return x + w // 2, y + h // 2
        return None

    def click(self, desktop, text, what):
        """Waits for the object on screen, then clicks its centre."""
        __tracebackhide__ = True
        centre = harness.wait_for(
            f"{what} on screen (a showing object holding '{text}' in the accessibility tree)",
            lambda: self.has(text) and self.centre_of(text + " [showing"))
        desktop.click_screen(*centre)

    # acting, as a screen reader does for its user

    def find(self, role_and_name, showing=True):
        """The first object, depth first, whose 'ROLE "NAME"' is the one
        given, and which is showing unless showing is False."""
        node = self.search(role_and_name, showing)
        if node is None:
            harness.fail(f"no {'showing ' if showing else ''}{role_and_name} in the accessibility tree")
        return node

    def search(self, role_and_name, showing=True):
        """The same, or None."""
        def search(node):
            try:
                if (f"{node.getRoleName()} {quoted(node.name or '')}" == role_and_name
                        and (not showing or node.getState().contains(self.pyatspi.STATE_SHOWING))):
                    return node
                children = [node.getChildAtIndex(i) for i in range(node.childCount)]
            except Exception:  # an object that went away while we looked
                return None
            for child in children:
                found = search(child) if child is not None else None
                if found is not None:
                    return found
            return None

        if self.alive is not None:
            self.alive()
        application = self.application()
        if application is not None:
            application.clearCache()
        return search(application) if application is not None else None

    def text_of(self, role_and_name):
        """A function that reads the text of that one object as it is now:
        one call to the program, where a whole tree takes hundreds."""
        node = self.find(role_and_name, showing=False)
        text = node.queryText()

        def now():
            if self.alive is not None:
                self.alive()
            return text.getText(0, -1)

        return now

    def actions(self, role_and_name):
        """The action names of the showing object with that role and name."""
        node = self.find(role_and_name)
        try:
            actions = node.queryAction()
        except NotImplementedError:
            return []
        return [actions.getName(i) for i in range(actions.nActions)]

    def do(self, action, role_and_name):
        """Performs the action once the showing object is in the tree: a
        window's objects may come there a moment after the window is on
        screen."""
        harness.wait_for(f"{role_and_name} to be showing in the accessibility tree",
                         lambda: self.search(role_and_name) is not None)
        names = self.actions(role_and_name)
        if action not in names:
            harness.fail(f"{role_and_name} has no action {action}, only {names}")
        if not self.find(role_and_name).queryAction().doAction(names.index(action)):
            harness.fail(f"{action} on {role_and_name} through the accessibility tree failed")

    def press(self, role_and_name):
        """Performs the object's Press action, as a screen reader does when
        its user activates it."""
        self.do("Press", role_and_name)
