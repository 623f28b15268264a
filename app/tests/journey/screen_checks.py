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
# A word stands between neither letters nor digits, so that the random
# letters of a temporary folder's name in a path ("tmp.CEA3Of1yyM") are none.
_WORD = re.compile(r"(?<!\w)[A-Za-z]+(?!\w)")

# An idle program wakes for its status-bar clock once a second (its threads
# for the repaint and the accessibility bridge's news of it: about ten times
# a second in all) and uses next to no CPU: over a span of IDLE_SPAN_SECONDS
# its threads wake at most IDLE_WAKEUPS_ALLOWED times and use at most
# IDLE_TICKS_ALLOWED clock ticks (1/100 s); a timer of 10 ms wakes it 200
# times in that span. After a step the program may still be busy with the step's own
# work (and its accessibility bridge with the last check's questions), the
# longer the busier the machine: the check waits up to IDLE_WAIT_SECONDS for
# such a span, and fails only when none comes.
IDLE_SPAN_SECONDS = 2.0
IDLE_WAKEUPS_ALLOWED = 40
IDLE_TICKS_ALLOWED = 6
IDLE_WAIT_SECONDS = 10.0
IDLE_SAMPLE_SECONDS = 0.25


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
        """Waits until the program has been idle over a whole span, sliding
        the span along samples of its activity."""
        samples = [(time.monotonic(), self.view.activity())]
        deadline = samples[0][0] + IDLE_WAIT_SECONDS
        quietest = None
        while True:
            time.sleep(IDLE_SAMPLE_SECONDS)
            now, activity = time.monotonic(), self.view.activity()
            samples.append((now, activity))
            while now - samples[1][0] >= IDLE_SPAN_SECONDS:
                samples.pop(0)
            if now - samples[0][0] >= IDLE_SPAN_SECONDS:
                ticks, wakeups = (a - b for a, b in zip(activity, samples[0][1]))
                if ticks <= IDLE_TICKS_ALLOWED and wakeups <= IDLE_WAKEUPS_ALLOWED:
                    return []
                quietest = min(quietest or (ticks, wakeups), (ticks, wakeups))
            if now >= deadline:
                ticks, wakeups = quietest
                return [Finding(step, "idle", f"never idle for {IDLE_SPAN_SECONDS:.0f} s within "
                                              f"{IDLE_WAIT_SECONDS:.0f} s without input: at best {ticks * 10} ms "
                                              f"CPU and {wakeups} wakeups in {IDLE_SPAN_SECONDS:.0f} s")]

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
