"""What a planner sees of the running program and how a planner acts on it:
the program's windows and controls as its accessibility tree offers them
(role, text, place on the screen), the X windows it shows, and mouse and
keyboard through xdotool."""

import os
import re
import time

from desktop import SCREEN_HEIGHT, SCREEN_WIDTH

_atspi = None

# A wait ends on what it waits for. One given no bound of its own (timeout
# None) is ended only by the journey's time limit, so that how fast a busy
# machine is never decides it (see limit_waits).
_time_limit = None


def limit_waits(seconds):
    """Ends the waits without a bound of their own after seconds from now."""
    global _time_limit
    _time_limit = time.monotonic() + seconds


def wait_deadline(timeout):
    """When a wait of timeout seconds (None: without a bound of its own)
    that starts now ends."""
    if timeout is not None:
        return time.monotonic() + timeout
    return _time_limit if _time_limit is not None else float("inf")


def bound_text(timeout):
    return f"within {timeout:.0f} s" if timeout is not None else "within the journey's time limit"


def atspi():
    """The accessibility library, loaded once the desktop's bus is known."""
    global _atspi
    if _atspi is None:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        Atspi.init()
        _atspi = Atspi
    return _atspi


class Node:
    """One accessible object: what it says and where it lies."""

    def __init__(self, accessible, depth):
        a = atspi()
        self.accessible = accessible
        self.depth = depth
        self.role = accessible.get_role_name() or ""
        self.name = accessible.get_name() or ""
        self.description = accessible.get_description() or ""
        states = accessible.get_state_set()
        self.showing = states.contains(a.StateType.SHOWING)
        self.enabled = states.contains(a.StateType.ENABLED)
        self.checked = states.contains(a.StateType.CHECKED)
        self.focused = states.contains(a.StateType.FOCUSED)
        self.text = ""
        text = accessible.get_text_iface()
        if text is not None:
            self.text = a.Text.get_text(text, 0, a.Text.get_character_count(text)) or ""
        self.extents = None
        component = accessible.get_component_iface()
        if component is not None:
            rect = a.Component.get_extents(component, a.CoordType.SCREEN)
            self.extents = (rect.x, rect.y, rect.width, rect.height)

    def texts(self):
        return [t for t in (self.name, self.description, self.text) if t.strip()]

    def centre(self):
        x, y, w, h = self.extents
        return x + w // 2, y + h // 2

    def __repr__(self):
        return f"<{self.role} {self.name!r} {self.extents}>"


class ProgramView:
    """The windows of one running program, read through its accessibility
    tree and the X server, and the planner's hands on them."""

    def __init__(self, desktop, pid):
        self.desktop = desktop
        self.pid = pid

    # -- reading ---------------------------------------------------------

    def application(self):
        desktop = atspi().get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:
                continue
        return None

    def nodes(self, showing_only=True):
        """Every accessible object of the program's windows, in tree order."""
        app = self.application()
        if app is None:
            return []
        found = []
        todo = [(app, 0)]
        while todo:
            accessible, depth = todo.pop()
            try:
                node = Node(accessible, depth)
                count = accessible.get_child_count()
                children = [accessible.get_child_at_index(i) for i in range(count)]
            except Exception:
                continue  # the object went away while being read
            # A window inside the main window's area says it is not showing
            # while it and its content are.
            if showing_only and depth > 0 and not node.showing and node.role != "frame":
                continue
            found.append(node)
            todo.extend((c, depth + 1) for c in reversed(children) if c is not None)
        return found

    def find(self, role=None, name=None, text=None, timeout=15.0, window=None):
        """The first showing node with that role whose name (or text)
        matches, in the top-level window of that title when given; waits
        for it a bounded time."""
        deadline = wait_deadline(timeout)
        while True:
            for node in self.window_nodes(window) if window is not None else self.nodes():
                if role is not None and not _matches(role, node.role):
                    continue
                if name is not None and not _matches(name, node.name):
                    continue
                if text is not None and not _matches(text, node.text):
                    continue
                return node
            if time.monotonic() > deadline:
                wanted = ", ".join(f"{k}={v!r}" for k, v in
                                   (("role", role), ("name", name), ("text", text)) if v)
                raise LookupError(f"nothing showing with {wanted} {bound_text(timeout)}")
            time.sleep(0.2)

    def window_nodes(self, title):
        """The nodes of the first window whose title matches: a top-level
        window, or a window inside the main window's area."""
        nodes = self.nodes()
        for i, node in enumerate(nodes):
            window = node.depth == 1 or node.role in ("frame", "internal frame")
            if window and _matches(title, node.name):
                end = next((j for j in range(i + 1, len(nodes)) if nodes[j].depth <= node.depth), len(nodes))
                return nodes[i:end]
        return []

    def windows(self):
        """The program's top-level windows that X shows: (id, title, x, y, w, h)."""
        ids = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)])
        result = []
        for wid in ids.stdout.split():
            info = self.desktop.run(["xwininfo", "-id", wid])
            if info.returncode != 0:
                continue
            values = dict(re.findall(r"^\s*([A-Za-z -]+):\s+(-?\d+)\s*$", info.stdout, re.M))
            if values.get("Map State") == "IsUnMapped" or "IsViewable" not in info.stdout:
                continue
            title = re.search(r'xwininfo: Window id: \S+ "?(.*?)"?$', info.stdout, re.M)
            result.append((wid, title.group(1) if title else "",
                           int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                           int(values["Width"]), int(values["Height"])))
        return result

    def window_titles(self):
        return [w[1] for w in self.windows()]

    def wait_for_window(self, title, timeout=20.0, gone=False):
        """Waits a bounded time until a top-level window whose title matches
        is shown (or, with gone, no longer shown)."""
        deadline = wait_deadline(timeout)
        while True:
            shown = any(_matches(title, t) for t in self.window_titles())
            if shown != gone:
                return
            if time.monotonic() > deadline:
                state = "still shown" if gone else "not shown"
                raise LookupError(f"window {title!r} {state} {bound_text(timeout)}; "
                                  f"windows: {self.window_titles()}")
            time.sleep(0.2)

    def window_id(self, title):
        """The X window of the shown top-level window of that title."""
        for wid, shown, *_ in self.windows():
            if _matches(title, shown):
                return wid
        raise LookupError(f"no window {title!r}; windows: {self.window_titles()}")

    def covered(self, node, title):
        """Whether another of the program's top-level windows lies over the
        centre of node, which belongs to the window of that title."""
        x, y = node.centre()
        return any(not _matches(title, shown) and wx <= x < wx + ww and wy <= y < wy + wh
                   for _, shown, wx, wy, ww, wh in self.windows())

    def activity(self):
        """The CPU the program has used (clock ticks of 1/100 s) and the
        times its threads have woken from a wait, since it started."""
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        wakeups = 0
        for thread in os.listdir(f"/proc/{self.pid}/task"):
            try:
                with open(f"/proc/{self.pid}/task/{thread}/status") as status:
                    wakeups += sum(int(line.split()[1]) for line in status
                                   if line.startswith("voluntary_ctxt_switches"))
            except OSError:
                continue  # the thread ended while being read
        return int(fields[11]) + int(fields[12]), wakeups  # utime + stime

    # -- acting ----------------------------------------------------------

    def click(self, node, double=False):
        self.move_mouse(*node.centre())
        self.desktop.run(["xdotool", "click"] + (["--repeat", "2", "--delay", "80"] if double else []) + ["1"])
        time.sleep(0.3)

    def right_click(self, node):
        self.move_mouse(*node.centre())
        self.desktop.run(["xdotool", "click", "3"])
        time.sleep(0.3)

    def move_mouse(self, x, y):
        """Moves the pointer there and waits until it is there. xdotool's own
        wait would wait for a move that never comes when the pointer is
        there already, until its own time runs out."""
        where = self.desktop.run(["xdotool", "getmouselocation", "--shell"]).stdout
        if f"X={x}\nY={y}\n" not in where:
            self.desktop.run(["xdotool", "mousemove", "--sync", str(x), str(y)], timeout=20)

    def press(self, role, name, timeout=15.0, window=None):
        self.click(self.find(role=role, name=name, timeout=timeout, window=window))

    def activate(self, title):
        """Brings the top-level window of that title forward with the focus."""
        self.desktop.run(["xdotool", "windowactivate", "--sync", self.window_id(title)], timeout=10)
        time.sleep(0.2)

    def maximise(self, title):
        """Gives the top-level window of that title the whole screen, as the
        planner does: a double click on its title bar."""
        wid = self.window_id(title)
        _, _, x, y, w, _ = next(window for window in self.windows() if window[0] == wid)
        extents = self.desktop.run(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"]).stdout
        top = [int(v) for v in re.findall(r"\d+", extents.split("=", 1)[-1])][2:3] or [20]
        self.move_mouse(x + w // 2, y - top[0] // 2)
        self.desktop.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"])
        deadline = time.monotonic() + 10
        while "MAXIMIZED_HORZ" not in self.desktop.run(["xprop", "-id", wid, "_NET_WM_STATE"]).stdout:
            if time.monotonic() > deadline:
                raise LookupError(f"window {title!r} was not maximised within 10 s")
            time.sleep(0.2)
        time.sleep(0.3)

    def keys(self, *keys):
        self.desktop.run(["xdotool", "key", "--delay", "60"] + list(keys))
        time.sleep(0.3)

    def type(self, text):
        self.desktop.run(["xdotool", "type", "--delay", "30", text])
        time.sleep(0.2)

    def screenshots(self, folder):
        """Saves every shown window of the program, and the whole screen, as
        PNG files in folder; answers the files."""
        os.makedirs(folder, exist_ok=True)
        saved = []
        shots = [("bildschirm", "root")] + [(f"fenster-{w[0]}", w[0]) for w in self.windows()]
        for name, wid in shots:
            target = os.path.join(folder, name + ".png")
            if self.desktop.run(["import", "-window", wid, target]).returncode == 0:
                saved.append(target)
        return saved


def _matches(pattern, value):
    if isinstance(pattern, re.Pattern):
        return pattern.search(value) is not None
    return pattern == value


def lies_on_screen(x, y, w, h):
    return x >= 0 and y >= 0 and x + w <= SCREEN_WIDTH and y + h <= SCREEN_HEIGHT
