"""The checks made after every step of a journey: every window lies on the
screen (MDI children inside their area), no text in the program's windows
is English, and the program uses no CPU while it waits for the planner."""

import re
import time

from program_view import lies_on_screen

# Words of the user interface that are English and not German. Compared as
# whole words, ignoring case, after the mnemonic "&" is taken out.
ENGLISH_WORDS = {
    "the", "and", "of", "to", "with", "from", "file", "edit", "view", "help", "open",
    "close", "save", "cancel", "yes", "no", "copy", "paste", "cut", "delete", "print",
    "preview", "window", "windows", "tile", "tiled", "cascade", "arrange", "child",
    "settings", "options", "apply", "finish", "next", "back", "search", "find", "exit",
    "quit", "error", "warning", "question", "about", "select", "properties", "page",
    "zoom", "remove", "new", "insert", "minimize", "maximize", "undo", "redo",
    "unknown", "loading", "ready", "show", "hide", "size", "move", "untitled", "retry",
    "ignore", "abort", "discard", "reset", "directory", "folder", "portrait",
    "landscape", "printer", "previous", "first", "last", "ctrl", "shift", "del",
}
_WORD = re.compile(r"[A-Za-z]+")

# An idle program may wake for a timer now and then, but uses next to no CPU:
# at most this many clock ticks (1/100 s) over the measured span.
IDLE_SPAN_SECONDS = 1.5
IDLE_TICKS_ALLOWED = 3


def english_words(text):
    return sorted({w for w in _WORD.findall(text.replace("&", "")) if w.lower() in ENGLISH_WORDS})


class Finding:
    """One thing a check found wrong: which step, which check, what."""

    def __init__(self, step, check, detail):
        self.step, self.check, self.detail = step, check, detail

    def __str__(self):
        return f"[{self.step}] {self.check}: {self.detail}"


class ScreenChecks:
    def __init__(self, view):
        self.view = view

    def all(self, step):
        findings = self.idle(step)  # first, before reading the tree wakes it
        findings += self.placement(step)
        findings += self.language(step)
        return findings

    def idle(self, step):
        time.sleep(0.5)  # let the step's own work settle
        before = self.view.cpu_ticks()
        time.sleep(IDLE_SPAN_SECONDS)
        used = self.view.cpu_ticks() - before
        if used > IDLE_TICKS_ALLOWED:
            return [Finding(step, "idle", f"{used * 10} ms CPU in {IDLE_SPAN_SECONDS} s without input")]
        return []

    def placement(self, step):
        findings = []
        for wid, title, x, y, w, h in self.view.windows():
            if not lies_on_screen(x, y, w, h):
                findings.append(Finding(step, "off-screen", f"window {title!r} at {x},{y} size {w}x{h}"))
        # MDI children lie inside the area of the main window that holds them.
        nodes = self.view.nodes()
        for i, node in enumerate(nodes):
            if node.role not in ("frame", "internal frame") or node.depth < 2 or node.extents is None:
                continue
            area = next((n for n in reversed(nodes[:i]) if n.depth == node.depth - 1), None)
            if area is None or area.role != "layered pane" or area.extents is None:
                continue
            if not _inside(node.extents, area.extents):
                findings.append(Finding(step, "off-screen",
                                        f"child window {node.name!r} at {node.extents} outside its area "
                                        f"{area.extents}"))
        return findings

    def language(self, step):
        findings = []
        seen = set()
        texts = [("window title", t) for t in self.view.window_titles()]
        texts += [(node.role, t) for node in self.view.nodes() for t in node.texts()]
        for where, text in texts:
            words = english_words(text)
            if words and (where, text) not in seen:
                seen.add((where, text))
                findings.append(Finding(step, "english", f"{where} {text!r} ({', '.join(words)})"))
        return findings


def _inside(inner, outer, slack=2):
    ix, iy, iw, ih = inner
    ox, oy, ow, oh = outer
    return (ix >= ox - slack and iy >= oy - slack and ix + iw <= ox + ow + slack
            and iy + ih <= oy + oh + slack)
