#!/usr/bin/python3
"""What a screen reader sees of a program, through the desktop's
accessibility bus (AT-SPI), and a press on it as a screen reader makes it.

  accessible_tree.py wait APP SECONDS           until APP shows a window
  accessible_tree.py tree APP                   every node of APP's shown windows
  accessible_tree.py do APP ROLE NAME ACTION    runs the action of the first such node
  accessible_tree.py states APP ROLE NAME       the states of the first such node
  accessible_tree.py text APP ROLE NAME         the text the first such node holds
  accessible_tree.py focused APP [BEFORE]       role and name of the showing node with
                                                the keyboard focus, once it is not BEFORE
                                                (waits up to 5 s for the focus to move)
  accessible_tree.py events APP SECONDS         APP's focus, caret and selection events
                                                as they come, for SECONDS (or until ended)

tree prints one node a line, tab-separated: depth, role, name, actions
(comma-separated), place and size as x,y,w,h on the screen, states
(comma-separated). events prints one event a line, tab-separated: its type
(object:state-changed:focused, object:text-caret-moved,
object:text-selection-changed), the source's role and name, and detail1. Roles and states are AT-SPI's names ("push button",
"text", "read only"). A node is matched by its role and exact name, among
the nodes of APP's shown windows in tree order.

Runs with Debian's python3, where python3-pyatspi lives. Exit status: 0
done, 1 no such application, window or node, 2 wrong arguments.
"""

import sys
import threading
import time

import pyatspi


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def shown_windows(app):
    windows = []
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
            windows.append(window)
    return windows


def walk(node, depth=0):
    yield depth, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def extents(node):
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return ""
    return f"{box.x},{box.y},{box.width},{box.height}"


def states(node):
    return [pyatspi.stateToString(s) for s in node.getState().getStates()]


def line(depth, node):
    return "\t".join([str(depth), node.getRoleName(), node.name, ",".join(actions(node)), extents(node),
                      ",".join(states(node))])


def nodes(app):
    for window in shown_windows(app):
        yield from walk(window)


def showing(node, depth=0):
    """The node and its descendants that show (a hidden part's children do not)."""
    if depth > 0 and not node.getState().contains(pyatspi.STATE_SHOWING):
        return
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from showing(child, depth + 1)


def focused(app):
    """Role and name of the showing node with the keyboard focus."""
    for window in shown_windows(app):
        for node in showing(window):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return f"{node.getRoleName()}\t{node.name}"
    return ""


def find(app, role, name):
    for _, node in nodes(app):
        if node.getRoleName() == role and node.name == name:
            return node
    named = sorted({node.name for _, node in nodes(app) if node.getRoleName() == role})
    print(f"no {role} named {name!r}; {role} nodes: {named}", file=sys.stderr)
    return None


def events(app_name, seconds):
    def heard(event):
        try:
            if event.host_application.name != app_name:
                return
            source = event.source
            print("\t".join([event.type, source.getRoleName(), source.name, str(event.detail1)]), flush=True)
        except Exception:  # a source gone meanwhile
            pass

    kinds = ["object:state-changed:focused", "object:text-caret-moved", "object:text-selection-changed"]
    for kind in kinds:
        pyatspi.Registry.registerEventListener(heard, kind)
    print("listening", flush=True)
    threading.Timer(seconds, pyatspi.Registry.stop).start()
    pyatspi.Registry.start()
    return 0


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command, app_name, rest = argv[0], argv[1], argv[2:]
    if command == "events" and len(rest) == 1:
        return events(app_name, float(rest[0]))
    if command == "wait" and len(rest) == 1:
        deadline = time.monotonic() + float(rest[0])
        while time.monotonic() < deadline:
            app = application(app_name)
            if app is not None and shown_windows(app):
                return 0
            time.sleep(0.1)
        print(f"{app_name} showed no window on the accessibility bus", file=sys.stderr)
        return 1
    app = application(app_name)
    if app is None:
        print(f"{app_name} is not on the accessibility bus", file=sys.stderr)
        return 1
    if command == "focused" and len(rest) <= 1:
        deadline = time.monotonic() + 5
        while True:
            now = focused(app)
            if not rest or now != rest[0] or time.monotonic() > deadline:
                print(now)
                return 0
            time.sleep(0.1)
    if command == "tree" and not rest:
        for depth, node in nodes(app):
            print(line(depth, node))
        return 0
    if command in ("do", "states", "text") and len(rest) == (3 if command == "do" else 2):
        node = find(app, rest[0], rest[1])
        if node is None:
            return 1
        if command == "states":
            print("\n".join(states(node)))
            return 0
        if command == "text":
            try:
                text = node.queryText()
            except NotImplementedError:
                print(f"{rest[0]} {rest[1]!r} holds no text", file=sys.stderr)
                return 1
            print(text.getText(0, -1))
            return 0
        names = actions(node)
        if rest[2] not in names:
            print(f"{rest[0]} {rest[1]!r} has no action {rest[2]!r}; it has {names}", file=sys.stderr)
            return 1
        return 0 if node.queryAction().doAction(names.index(rest[2])) else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
